// The race page on screen: handling one "DataUpdate" (the fuel step and every widget update of the visible page)
// and rendering one frame of it offscreen at 1920 x 1080. Runs in the same executable as the vehicle page's, so
// the two frames are measured side by side.

#include "BenchRig.h"
#include "dashboards/RacePage.h"
#include "main/PageTable.h"

#include <string>

namespace velkor {
namespace {

using namespace velkor::bench;

/// The race page shown for F1 2018 (gaps, compound, bias, DRS strip) on a 16:9 screen of 1920 x 1080 pixels, in
/// layout 0 (the four corner panels), over the real hub and frame.
struct RaceRig : PageBenchApp
{
    explicit RaceRig(int layout)
    {
        config.setValue(keys::RacePageLayout, layout);
        config.setToggle(keys::ShowClock, true);
        scenes.registerScene(std::string(scenes::RacePage), [this] {
            dashboards::DashboardServices s{
                {config, core, frame, scenes, input, time, transitions, sounds, display, globals}};
            s.wallClockSeconds = [] { return std::int64_t{1700000000}; };
            return std::make_unique<dashboards::RacePage>(s, pageRow(scenes::RacePage)->traits);
        });
        hub.setUp();
        frame.SetInterface(INTERFACE_F12018);
        page = static_cast<dashboards::RacePage*>(scenes.loadScene(std::string(scenes::RacePage)));
        frame.processSignalFunc(SIGNAL_RACE_PAGE);
        fillRaceModel(core.telemetry());
    }

    /// One update of a car on the move: the driving fields and the fuel change every time, a lap every 40 updates
    /// (2 s), the clock moves on 50 ms.
    void step(int i)
    {
        Telemetry& t = core.telemetry();
        t.rpm = 9000 + (i % 40) * 100;
        driveRaceStep(t, i);
        time.advance(50);
        core.triggerModelEvent(EVENT_DATA_UPDATE);
    }

    dashboards::RacePage* page = nullptr;
};

void BM_RacePageDataUpdate(benchmark::State& state)
{
    RaceRig rig(static_cast<int>(state.range(0)));
    int i = 0;
    for (auto _ : state)
        rig.step(i++);
    state.SetLabel(std::string(rig.page->sceneVisible() ? "visible" : "hidden") + ", layout " +
                   std::to_string(rig.page->lastLayout()));
}
BENCHMARK(BM_RacePageDataUpdate)
    ->Arg(0)
    ->Arg(2)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true)
    ->Unit(benchmark::kMicrosecond);

// A frame as the window draws it, an update before each outside the timing (as the vehicle page's frame).
void BM_RacePageRender1920x1080(benchmark::State& state)
{
    RaceRig rig(static_cast<int>(state.range(0)));
    renderFrames(state, rig.stage, [&rig](int i) { rig.step(i); });
}
BENCHMARK(BM_RacePageRender1920x1080)
    ->Arg(0)
    ->Arg(2)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true)
    ->Unit(benchmark::kMillisecond);

} // namespace
} // namespace velkor
