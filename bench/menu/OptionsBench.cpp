// The options overlay in the assembled app (fake clock and native services, the receiver on loopback): its build,
// from create to show "did", and one 1920 x 1080 frame of the stage with the overlay over the vehicle page. Runs
// in the dashboards' bench, so the vehicle page's frame is measured in the same run.

#include "BenchRig.h"

#include "app/DeviceWindow.h"
#include "app/VelkorApp.h"
#include "cloud/VLCloudManager.h"
#include "main/AppAssembly.h"
#include "menu/OptionsPage.h"
#include "model/Constants.h"
#include "platform/NativeServices.h"
#include "platform/QtHttpClient.h"
#include "platform/SecretStore.h"

#include <QImage>

namespace velkor {
namespace {

using namespace velkor::bench;

/// The whole app on a 1920 x 1080 screen, F1 2016 chosen and the vehicle page on screen.
struct OptionsRig
{
    OptionsRig()
    {
        stage.setScreenSize(QSizeF(1920, 1080));
        display.setPixelsPerUnit(stage.devicePixelsPerContentUnit());
        AppParts parts = appParts();
        parts.cloud = [](const CloudDeps& deps) {
            return std::make_unique<cloud::VLCloudManager>(deps, std::make_unique<platform::QtHttpClient>(),
                                                           QByteArray("bench-machine"),
                                                           std::make_shared<platform::MemorySecretStore>());
        };
        NetworkOptions network;
        network.bindAddress = "127.0.0.1";
        network.keepAliveAddress = "127.0.0.1";
        network.keepAlivePort = 9;
        network.probeAddress = "127.0.0.1";
        app = std::make_unique<VelkorApp>(AppPlatform{time, stage, input, transitions, scenes, display,
                                                      fakes.services(), window, screen, PlatformInfo{"linux", false},
                                                      "bench 1.0", network, systemWallClockSeconds, [] {}, nullptr},
                                          std::move(parts));
        registerScenes(*app);
        app->start();
        app->frame().SetInterface(INTERFACE_F12016);
        app->frame().processSignalFunc(SIGNAL_VEHICLE_PAGE);
        time.advance(1000);
    }

    void openOptions()
    {
        platform::OverlayOptions o;
        o.modal = true;
        o.params = {{"page", PAGE_CAR}};
        scenes.showOverlay(std::string(scenes::OptionsPage), std::move(o));
    }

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
};

// Create, show "will" (the read-in of every control) and show "did"; the close is outside the timing.
void BM_OptionsOverlayBuild(benchmark::State& state)
{
    OptionsRig rig;
    for (auto _ : state) {
        rig.openOptions();
        benchmark::DoNotOptimize(rig.scenes.overlay());
        state.PauseTiming();
        rig.scenes.hideOverlay();
        state.ResumeTiming();
    }
    state.SetLabel(rig.scenes.currentSceneName());
}
BENCHMARK(BM_OptionsOverlayBuild)->Repetitions(5)->ReportAggregatesOnly(true)->Unit(benchmark::kMillisecond);

// A frame as the window draws it: the stage (the vehicle page under the overlay on its first tab) into a reused
// 1920 x 1080 image.
void BM_OptionsOverlayRender1920x1080(benchmark::State& state)
{
    OptionsRig rig;
    rig.openOptions();
    const QRectF screen = rig.stage.screenRect();
    QImage image(1920, 1080, QImage::Format_ARGB32_Premultiplied);
    const double cpuStart = processCpuMs();
    for (auto _ : state) {
        image.fill(Qt::black);
        QPainter painter(&image);
        painter.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform | QPainter::TextAntialiasing);
        rig.stage.render(&painter, QRectF(0, 0, 1920, 1080), screen, Qt::KeepAspectRatio);
        painter.end();
        benchmark::DoNotOptimize(image);
    }
    state.counters["process_cpu_ms"] = benchmark::Counter((processCpuMs() - cpuStart) / double(state.iterations()));
    state.SetLabel(rig.scenes.overlayName());
}
BENCHMARK(BM_OptionsOverlayRender1920x1080)->Repetitions(5)->ReportAggregatesOnly(true)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace velkor
