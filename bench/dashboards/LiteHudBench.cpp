// The light heads-up display on screen: handling one "DataUpdate" in layouts 0 and 1, and rendering one frame of
// it offscreen at 1920 x 1080, steady and while the background flashes. Runs in the same executable as the
// vehicle page's, so the frames are measured side by side.

#include "BenchRig.h"
#include "dashboards/LiteHudPage.h"

#include <string>

namespace velkor {
namespace {

using namespace velkor::bench;

/// The light HUD shown for F1 2018 (gaps, DRS strip) on a 16:9 screen of 1920 x 1080 pixels, in the layout given,
/// over the real hub and frame.
struct LiteRig : PageBenchApp
{
    explicit LiteRig(int layout, int flashing = 0) : flashing_(flashing)
    {
        config.setValue(keys::LiteHudLayout, layout);
        scenes.registerScene(std::string(scenes::LiteHudPage), [this] {
            dashboards::DashboardServices s{
                {config, core, frame, scenes, input, time, transitions, sounds, display, globals}};
            return std::make_unique<dashboards::LiteHudPage>(s, dashboards::LiteHudPage::pageTraits());
        });
        hub.setUp();
        frame.SetInterface(INTERFACE_F12018);
        page = static_cast<dashboards::LiteHudPage*>(scenes.loadScene(std::string(scenes::LiteHudPage)));
        frame.processSignalFunc(SIGNAL_LITEHUD_PAGE);
        time.advance(500);
        fillRaceModel(core.telemetry());
    }

    /// One update of a car on the move: the driving fields and the fuel change every time, a lap every 40 updates
    /// (2 s), the clock moves on 50 ms.
    void step(int i)
    {
        Telemetry& t = core.telemetry();
        // 0: well below the shift lights; 1: a steady yellow flash; 2: every update between the yellow and the red
        // stage (the flash's tint and filter change each time).
        t.maxRPM = 12000;
        t.rpm = flashing_ == 0 ? 7000 + (i % 40) * 10 : flashing_ == 1 ? 10000 : (i % 2 == 0 ? 10000 : 10500);
        driveRaceStep(t, i);
        time.advance(50);
        core.triggerModelEvent(EVENT_DATA_UPDATE);
    }

    dashboards::LiteHudPage* page = nullptr;
    int flashing_ = 0;
};

void BM_LiteHudDataUpdate(benchmark::State& state)
{
    LiteRig rig(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    int i = 0;
    for (auto _ : state)
        rig.step(i++);
    state.SetLabel(std::string(rig.page->sceneVisible() ? "visible" : "hidden") + ", layout " +
                   std::to_string(rig.page->lastLayout()) +
                   (state.range(1) == 1   ? ", flashing"
                    : state.range(1) == 2 ? ", flash changing"
                                          : ""));
}
BENCHMARK(BM_LiteHudDataUpdate)
    ->Args({0, 0})
    ->Args({1, 0})
    ->Args({0, 1})
    ->Repetitions(5)
    ->ReportAggregatesOnly(true)
    ->Unit(benchmark::kMicrosecond);

// A frame as the window draws it, an update before each outside the timing (as the vehicle page's frame).
void BM_LiteHudRender1920x1080(benchmark::State& state)
{
    LiteRig rig(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    renderFrames(state, rig.stage, [&rig](int i) { rig.step(i); });
}
BENCHMARK(BM_LiteHudRender1920x1080)
    ->Args({0, 0})
    ->Args({0, 1})
    ->Args({0, 2})
    ->Args({1, 0})
    ->Repetitions(5)
    ->ReportAggregatesOnly(true)
    ->Unit(benchmark::kMillisecond);

} // namespace
} // namespace velkor
