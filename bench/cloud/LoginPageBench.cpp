// One 1920 x 1080 frame of the busy login page as the window draws it (the stage through its frame layer), the
// brake disc turning between frames. The assembled app runs over a stepped clock and fake native services; the
// sign-in waits on a loopback address whose reply the benchmark never delivers, so the page stays busy.

#include "../QtBenchMain.h"
#include "app/ConfigManager.h"
#include "app/DeviceWindow.h"
#include "app/VelkorApp.h"
#include "base/Log.h"
#include "cloud/LoginPage.h"
#include "cloud/VLCloudManager.h"
#include "main/AppAssembly.h"
#include "model/ScreenSleepControl.h"
#include "model/SettingsKeys.h"
#include "platform/Application.h"
#include "platform/DisplayContext.h"
#include "platform/FakeTimeSource.h"
#include "platform/Input.h"
#include "platform/NativeServices.h"
#include "platform/QtHttpClient.h"
#include "platform/SceneManager.h"
#include "platform/SecretStore.h"
#include "platform/Stage.h"
#include "platform/Transitions.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QPainter>
#include <QTemporaryDir>

#include <sys/resource.h>

#include <memory>

namespace velkor {
namespace {

class NoSleep : public ScreenSleepControl
{
public:
    void setSleepAllowed(bool) override {}
};

double processCpuMs()
{
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return double(u.ru_utime.tv_sec + u.ru_stime.tv_sec) * 1e3 + double(u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e3;
}

/// The app on desktop Linux at 1920 x 1080, on its login page with a sign-in under way.
struct BusyLogin
{
    BusyLogin()
    {
        stage.setScreenSize(QSize(1920, 1080));
        display.setPixelsPerUnit(stage.devicePixelsPerContentUnit());
        NetworkOptions network;
        network.bindAddress = "127.0.0.1";
        network.keepAliveAddress = "127.0.0.1";
        network.keepAlivePort = 9;
        network.probeAddress = "127.0.0.1";
        AppParts parts = appParts();
        parts.cloud = [](const CloudDeps& deps) {
            return std::make_unique<cloud::VLCloudManager>(deps, std::make_unique<platform::QtHttpClient>(),
                                                           QByteArray("bench-machine"),
                                                           std::make_shared<platform::MemorySecretStore>());
        };
        app = std::make_unique<VelkorApp>(AppPlatform{time, stage, input, transitions, scenes, display,
                                                      fakes.services(), window, screen, PlatformInfo{}, "bench 1.0",
                                                      network, [] { return 1000000; }, [] {}, nullptr},
                                          std::move(parts));
        registerScenes(*app);
        app->start();
        // Loopback only; the event loop never runs, so no reply arrives and the page stays busy.
        app->config().setValue(keys::CloudServiceEndpoint, "http://127.0.0.1:9");
        page = dynamic_cast<cloud::LoginPage*>(scenes.scene("loginPage"));
        if (page == nullptr)
            return;
        page->emailField().setText(QStringLiteral("driver@example.com"));
        page->passwordField().setText(QStringLiteral("bench-password"));
        page->onLoginAccepted();
        for (int i = 0; i < 40; ++i)
            time.advance(16);
    }
    ~BusyLogin() { app.reset(); }

    QTemporaryDir dir;
    platform::FakeTimeSource time;
    platform::Stage stage;
    platform::Input input{stage, time};
    platform::Transitions transitions{time};
    platform::SceneManager scenes{stage, time, transitions};
    platform::DisplayContext display;
    platform::FakeNativeServices fakes{dir.path().toStdString()};
    FakeDeviceWindow window;
    NoSleep screen;
    std::unique_ptr<VelkorApp> app;
    cloud::LoginPage* page = nullptr;
};

void BM_LoginPageBusyRender1920x1080(benchmark::State& state)
{
    BusyLogin rig;
    if (rig.page == nullptr || !rig.page->busy().running()) {
        state.SkipWithError("the login page is not busy");
        return;
    }
    const QRectF screen = rig.stage.screenRect();
    QImage image(1920, 1080, QImage::Format_ARGB32_Premultiplied);
    const double cpuStart = processCpuMs();
    for (auto _ : state) {
        state.PauseTiming();
        rig.time.advance(16); // the disc turns a frame's worth
        state.ResumeTiming();
        image.fill(Qt::black);
        QPainter painter(&image);
        painter.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform | QPainter::TextAntialiasing);
        rig.stage.render(&painter, QRectF(0, 0, 1920, 1080), screen, Qt::KeepAspectRatio);
        painter.end();
        benchmark::DoNotOptimize(image);
    }
    state.counters["process_cpu_ms"] = benchmark::Counter((processCpuMs() - cpuStart) / double(state.iterations()));
    state.counters["still_busy"] = rig.page->busy().running() ? 1 : 0;
}
BENCHMARK(BM_LoginPageBusyRender1920x1080)->Repetitions(5)->ReportAggregatesOnly(true)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace velkor

int main(int argc, char** argv)
{
    return velkor::bench::runQtBenchmarks(argc, argv, velkor::bench::QtBenchOptions{.appPaintThreads = true});
}
