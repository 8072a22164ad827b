// The track map page on screen with 20 cars on a 3000-point circuit: handling one "DataUpdate" in the static
// view and in the rotating follow view, and rendering one rotating frame offscreen at 1920 x 1080. Runs in the
// dashboards' executable, so the frame is measured beside the vehicle page's.

#include "BenchRig.h"
#include "analysis/MapPage.h"

#include <QDir>
#include <QFile>

#include <cmath>
#include <numbers>
#include <string>

namespace velkor {
namespace {

using namespace velkor::bench;

constexpr int kPoints = 3000;
constexpr int kCars = 20;

/// A wobbly closed circuit about 2 km across.
std::string circuit()
{
    std::string xs = "[";
    std::string zs = "[";
    for (int i = 0; i < kPoints; ++i) {
        const double a = 2 * std::numbers::pi * i / kPoints;
        const double r = 1 + 0.12 * std::sin(5 * a) + 0.05 * std::cos(11 * a);
        xs += (i ? "," : "") + std::to_string(1000 * r * std::cos(a));
        zs += (i ? "," : "") + std::to_string(600 * r * std::sin(a));
    }
    return "{\"map\":{\"x\":" + xs + "],\"z\":" + zs + "]},\"finishLine\":{\"x\":1120,\"z\":0,\"rotation\":90}}";
}

/// The map page shown for F1 2016 on a 16:9 screen of 1920 x 1080 pixels in view `view` (0 static, 1 follow,
/// 2 follow and rotate), over the real hub and frame.
struct MapRig : PageBenchApp
{
    explicit MapRig(int view)
    {
        QDir(dir.path()).mkpath(QStringLiteral("maps/f12016"));
        QFile file(dir.path() + QStringLiteral("/maps/f12016/bench_ring.vmap"));
        const std::string text = circuit();
        if (file.open(QIODevice::WriteOnly))
            file.write(text.data(), qint64(text.size()));
        file.close();
        config.setToggle(keys::UseAutoTrack, view >= 1);
        config.setToggle(keys::UseAutoOrientation, view == 2);
        scenes.registerScene(std::string(scenes::MapPage), [this] {
            return std::make_unique<analysis::MapPage>(screens::ScreenServices{config, core, frame, scenes, input, time,
                                                                               transitions, sounds, display, globals},
                                                       analysis::MapPage::pageTraits(), analysis::MapPage::Cursor{});
        });
        hub.setUp();
        frame.SetInterface(INTERFACE_F12016);
        Telemetry& t = core.telemetry();
        t.sessionRunning = true;
        t.sessionEnded = false;
        t.sessionState = SESSION_RACE;
        t.trackName = "Bench Ring";
        t.trackLen = 5000;
        t.lap = 3;
        t.numLaps = 20;
        t.numPlayers = kCars;
        for (int slot = 1; slot <= kCars; ++slot) {
            PlayerRecord* car = t.player.get(slot);
            car->name = "Driver " + std::to_string(slot);
            car->isPlayer = slot == 3;
            car->rp = slot;
        }
        page = static_cast<analysis::MapPage*>(scenes.loadScene(std::string(scenes::MapPage)));
        core.triggerModelEvent(EVENT_DATA_INIT);
        frame.processSignalFunc(SIGNAL_MAP_PAGE);
        time.advance(500);
    }

    /// One update: every car moves on along the circuit, the heading and speed change, the clock moves on 50 ms.
    void step(int i)
    {
        Telemetry& t = core.telemetry();
        for (int slot = 1; slot <= kCars; ++slot) {
            PlayerRecord* car = t.player.get(slot);
            const double a = 0.002 * i + 0.05 * slot;
            car->x = 1000 * std::cos(a);
            car->z = 600 * std::sin(a);
        }
        t.speed = 150 + i % 100;
        t.orientation = std::fmod(0.1 * i, 360);
        t.timeLeft = -1;
        time.advance(50);
        core.triggerModelEvent(EVENT_DATA_UPDATE);
    }

    analysis::MapPage* page = nullptr;
};

void BM_MapPageDataUpdate(benchmark::State& state)
{
    MapRig rig(static_cast<int>(state.range(0)));
    int i = 0;
    for (auto _ : state)
        rig.step(i++);
    static const char* const views[] = {"static", "follow", "rotate"};
    state.SetLabel(std::string(rig.page->sceneVisible() ? "visible" : "hidden") + ", " + views[state.range(0)] +
                   (rig.page->mapView().noTrackMap() ? ", NO MAP" : ""));
}
BENCHMARK(BM_MapPageDataUpdate)
    ->Arg(0)
    ->Arg(2)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true)
    ->Unit(benchmark::kMicrosecond);

// A frame as the window draws it (static or rotating view), an update before each frame outside the timing.
void BM_MapPageRender1920x1080(benchmark::State& state)
{
    MapRig rig(static_cast<int>(state.range(0)));
    renderFrames(state, rig.stage, [&rig](int i) { rig.step(i); });
}
BENCHMARK(BM_MapPageRender1920x1080)
    ->Arg(0)
    ->Arg(1)
    ->Arg(2)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true)
    ->Unit(benchmark::kMillisecond);

} // namespace
} // namespace velkor
