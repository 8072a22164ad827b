#pragma once

// What the dashboard page benchmarks share: an idle receiver, decoders and companion under the real hub, the scene
// changes, and the process CPU clock.

#include "app/AppContext.h"
#include "app/ConfigManager.h"
#include "app/DataProcessor.h"
#include "app/Frame.h"
#include "app/PlatformTimers.h"
#include "app/SceneNames.h"
#include "app/SceneNavigator.h"
#include "base/Log.h"
#include "main/PageTable.h"
#include "model/TelemetryHub.h"
#include "platform/AlertService.h"
#include "platform/DisplayContext.h"
#include "platform/FakeTimeSource.h"
#include "platform/Input.h"
#include "platform/NativeServices.h"
#include "platform/SceneManager.h"
#include "platform/SoundService.h"
#include "platform/Stage.h"
#include "platform/Transitions.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QPainter>
#include <QTemporaryDir>

#include <sys/resource.h>

#include <cmath>
#include <memory>

namespace velkor::bench {

class IdleReceiver : public Receiver
{
public:
    void setHandler(NetworkHandler) override {}
    bool startDiscover(int, int) override { return true; }
    bool stopDiscover() override { return true; }
    void setRawMode(bool) override {}
    void setIPAddressFilter(std::string_view) override {}
    void setUDPCompatibilityMode(bool, bool) override {}
    void flushReceiveBuffer() override {}
    NetworkDetails myNetworkDetails() const override { return {"127.0.0.1", "bench"}; }
};

class IdleDecoder : public PacketDecoder
{
public:
    void init() override {}
    void setOptions(const PacketDecoderOptions&) override {}
    void processSystemEvent(std::string_view, Telemetry&) override {}
    DecodeAnswer processStructF12016(std::span<const std::byte>, Telemetry&) override { return {}; }
    DecodeAnswer processStructF12017(std::span<const std::byte>, Telemetry&) override { return {}; }
    DecodeAnswer processStructF12018(std::span<const std::byte>, Telemetry&) override { return {}; }
    DecodeAnswer processStructFM7(std::span<const std::byte>, Telemetry&) override { return {}; }
    DecodeAnswer processStructPCARS(std::span<const std::byte>, Telemetry&) override { return {}; }
    DecodeAnswer processStructPCARS2(std::span<const std::byte>, Telemetry&) override { return {}; }
};

class IdleCompanion : public CompanionDecoders
{
public:
    void process(CompanionMessage, const nlohmann::json&, double) override {}
};

class Navigator : public SceneNavigator
{
public:
    explicit Navigator(platform::SceneManager*& scenes) : scenes_(scenes) {}
    void gotoScene(const std::string& name, int) override { scenes_->gotoScene(name); }
    std::string currentSceneName() const override { return scenes_->currentSceneName(); }

private:
    platform::SceneManager*& scenes_;
};

class NoSleep : public ScreenSleepControl
{
public:
    void setSleepAllowed(bool) override {}
};

/// Process CPU time in milliseconds, every thread included.
inline double processCpuMs()
{
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return double(u.ru_utime.tv_sec + u.ru_stime.tv_sec) * 1e3 + double(u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e3;
}

/// A 20-car race of 20 laps on lap 3, the player third, with warm tyres and brakes, fuel, gaps and a compound.
inline void fillRaceModel(Telemetry& t)
{
    t.sessionRunning = true;
    t.sessionEnded = false;
    t.sessionState = SESSION_RACE;
    t.raceState = RACESTATE_RACING;
    t.lap = 3;
    t.numLaps = 20;
    t.pos = 3;
    t.numPlayers = 20;
    for (int slot = 1; slot <= 20; ++slot)
        t.player.get(slot)->name = "Driver " + std::to_string(slot);
    t.oilKPA = 300;
    t.flTemp = t.frTemp = 95;
    t.rlTemp = t.rrTemp = 92;
    t.flKPA = t.frKPA = 148;
    t.rlKPA = t.rrKPA = 139;
    t.flBrakeTemp = t.frBrakeTemp = 640;
    t.rlBrakeTemp = t.rrBrakeTemp = 560;
    t.oilTemp = 120;
    t.waterTemp = 98;
    t.fuelLevel = 42;
    t.fuelCap = 105;
    t.brakeBias = 0.56;
    t.deltaAhead = 1.2;
    t.deltaBehind = 0.8;
    t.lapProgress = 0;
    t.tyreName = "Soft";
}

/// The asset directory of a rig: `root` before the standard places.
inline platform::AssetDirectory benchAssets(const QString& root)
{
    QStringList roots{root};
    roots << platform::AssetDirectory::standard().roots();
    return platform::AssetDirectory(roots);
}

/// The driving values of race update `i` (speed, gear, pedals, lap and its progress, fuel, brake heat, the gap
/// ahead); the rpm is each page's own.
inline void driveRaceStep(Telemetry& t, int i)
{
    t.speed = 200 + i % 100;
    t.gear = 3 + i % 5;
    t.throttle = (i * 7) % 100;
    t.brake = (i * 3) % 100;
    t.lap = 3 + i / 40;
    t.lapProgress = (i % 40) / 40.0;
    t.curTime = (i % 40) * 0.05;
    t.lastLap = 90;
    t.fuelLevel = 42 - 0.05 * (i % 400);
    t.flBrakeTemp = 600 + i % 250;
    t.deltaAhead = 1 + (i % 10) * 0.01;
}

/// The real hub, frame and scene manager over a fake clock, idle network parts and fake sounds, on a 16:9 screen of
/// 1920 x 1080 pixels; a page rig registers its page and fills the model.
struct PageBenchApp
{
    PageBenchApp()
    {
        stage.setScreenSize(QSizeF(1920, 1080));
        globals.setStage(stage.screenOrigin().x(), stage.screenOrigin().y(), stage.actualContentSize().width(),
                         stage.actualContentSize().height());
        globals.pageDisabled = &frame.pageDisabled();
        scenesPtr = &scenes;
    }

    QTemporaryDir dir;
    ConfigManager config{dir.path(), [this] { return frame.GetInterface(); }};
    /// Folders, alerts and the opener for the pages' exports.
    platform::FakeNativeServices fakes{dir.filePath(QStringLiteral("native")).toStdString()};
    platform::FakeTimeSource time;
    PlatformTimers timers{time};
    platform::FakeAlertService alerts;
    NoSleep screen;
    platform::Stage stage;
    platform::Input input{stage, time};
    platform::Transitions transitions{time};
    platform::SceneManager* scenesPtr = nullptr;
    Navigator navigator{scenesPtr};
    AppContext app{time, timers, alerts, screen, config, navigator, PlatformInfo{}, dir.path(), systemWallClockSeconds,
                   {}};
    TelemetryHub core{timers, screen};
    IdleReceiver receiver;
    IdleDecoder packets;
    IdleCompanion companion;
    DataProcessor hub{app, HubParts{core, receiver, packets, companion, {}}};
    Frame frame{app, hub};
    platform::FakeSoundService sounds;
    /// Assets from the rig's own folder first (a page may put files there), then the standard places.
    platform::DisplayContext display{benchAssets(dir.path()), 1080.0 / 640.0};
    FrameContext globals;
    /// Runs the deferred deletes queued so far when it goes (just before the scenes): a bench has no event loop, so
    /// objects a page removed (a strip's old pieces) and the scenes' display trees are freed here, not in some later
    /// benchmark of the same run.
    struct FlushDeletes
    {
        ~FlushDeletes() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }
    } flushDeletes;
    platform::SceneManager scenes{stage, time, transitions};
};

/// Frames as the window draws them: an update (`step`) before each, outside the timing, then the stage (the page on
/// screen, through the display layer's caches) into a reused 1920 x 1080 image. Counts the process CPU per frame
/// (every thread, the updates too).
template <typename Step> void renderFrames(benchmark::State& state, platform::Stage& stage, Step step)
{
    int i = 0;
    const QRectF screen = stage.screenRect();
    QImage image(1920, 1080, QImage::Format_ARGB32_Premultiplied);
    const double cpuStart = processCpuMs();
    for (auto _ : state) {
        state.PauseTiming();
        step(i++);
        state.ResumeTiming();
        image.fill(Qt::black);
        QPainter painter(&image);
        painter.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform | QPainter::TextAntialiasing);
        stage.render(&painter, QRectF(0, 0, 1920, 1080), screen, Qt::KeepAspectRatio);
        painter.end();
        benchmark::DoNotOptimize(image);
    }
    state.counters["process_cpu_ms"] = benchmark::Counter((processCpuMs() - cpuStart) / double(state.iterations()));
}

} // namespace velkor::bench
