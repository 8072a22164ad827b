// The graph page on screen: one "DataUpdate" of the visible page (statistics, header, panels, tables, G meter and
// both graphs) in the running lap of a race, and one 1920 x 1080 frame of it; the legacy strip chart: one accepted
// update (fourteen appends) on a full strip, and one 1920 x 1080 frame of it. Built with the vehicle page's
// benchmarks, so BM_VehiclePageRender1920x1080 runs beside them.

#include "../dashboards/BenchRig.h"
#include "analysis/GraphPage.h"
#include "analysis/LegacyGraphPage.h"

#include <cmath>
#include <string>

namespace velkor {
namespace {

using namespace velkor::bench;

/// The graph page, or the legacy strip chart, shown for F1 2018 on a 1920 x 1080 screen over the real hub and frame,
/// in lap 3 of a race.
struct GraphRig : PageBenchApp
{
    explicit GraphRig(bool legacy)
    {
        const auto services = [this] {
            return screens::ScreenServices{config, core,        frame,  scenes,  input,
                                           time,   transitions, sounds, display, globals};
        };
        scenes.registerScene(std::string(scenes::GraphPage), [services] {
            return std::make_unique<analysis::GraphPage>(services(), analysis::GraphPage::pageTraits());
        });
        scenes.registerScene(std::string(scenes::GraphPageOrig), [services] {
            return std::make_unique<analysis::LegacyGraphPage>(services(), analysis::LegacyGraphPage::pageTraits());
        });
        hub.setUp();
        frame.SetInterface(INTERFACE_F12018);
        const std::string name(legacy ? scenes::GraphPageOrig : scenes::GraphPage);
        page = static_cast<screens::ScreenPage*>(scenes.loadScene(name));
        scenes.gotoScene(name);
        time.advance(300);
        Telemetry& t = core.telemetry();
        fillRaceModel(t);
        t.trackLen = 5000;
        t.maxRPM = 12500;
        t.fuelPerLap = 2.4;
        t.fuelPerMin = 1.6;
        t.hp = 700;
        t.torque = 650;
        for (double* grip : {&t.flGrip, &t.frGrip, &t.rlGrip, &t.rrGrip})
            *grip = 80;
        if (legacy) {
            // A full strip: the traces hold their ten stage widths, the newest point at the right edge.
            for (int i = 0; i < 12000; ++i)
                step(i);
        } else {
            for (int i = 0; i < 600; ++i)
                step(i);
        }
    }

    /// One update of a lap on the move at 20 a second, as a driver's inputs run: full throttle on the straights,
    /// a braking zone and a turn of the wheel every 8 s, a gear change every 2 s with the revs climbing in each,
    /// the G forces and the tyres following; the lap clock and progress run on.
    void step(int i)
    {
        Telemetry& t = core.telemetry();
        const double s = 0.05 * i;
        const double corner = std::fmod(s, 8.0); // 0 to 8 s: 5 s straight, 1.5 s braking, 1.5 s cornering
        t.curTime = std::fmod(s, 90.0);
        t.lapProgress = t.curTime / 90.0;
        t.lap = 3 + int(s / 90.0);
        t.throttle = corner < 5 ? 100 : corner < 6.5 ? 0 : 100 * (corner - 6.5) / 1.5;
        t.brake = corner < 5 ? 0 : corner < 6.5 ? 100 - 40 * (corner - 5) : 0;
        t.steering = corner < 5 ? 0 : 60 * std::sin((corner - 5) / 3 * 3.14159);
        t.gear = 3 + (int(s / 2) % 5);
        t.rpm = 8000 + 2000 * std::fmod(s, 2.0);
        t.speed = t.vlSpeedKPH = int(180 + 100 * std::sin(s * 0.4));
        t.gForceLat = 3 * std::sin(s * 0.4);
        t.gForceLong = corner < 5 ? 0.8 : -3.5;
        t.flTemp = t.vlFLTempC = 90 + 5 * std::sin(s * 0.05);
        t.rrTemp = t.vlRRTempC = 88 + 4 * std::sin(s * 0.04);
        time.advance(50);
        core.triggerModelEvent(EVENT_DATA_UPDATE);
    }

    screens::ScreenPage* page = nullptr;
};

void BM_GraphPageDataUpdate(benchmark::State& state)
{
    GraphRig rig(false);
    int i = 600;
    for (auto _ : state)
        rig.step(i++);
    state.SetLabel(rig.page->sceneVisible() ? "visible" : "hidden");
}
BENCHMARK(BM_GraphPageDataUpdate)->Repetitions(5)->ReportAggregatesOnly(true)->Unit(benchmark::kMicrosecond);

void legacyUpdate(benchmark::State& state, bool shown)
{
    GraphRig rig(true);
    if (!shown) {
        rig.scenes.registerScene("blank", [] { return std::make_unique<platform::Scene>(); });
        rig.scenes.gotoScene("blank");
        rig.time.advance(300);
    }
    const auto& legacy = static_cast<const analysis::LegacyGraphPage&>(*rig.page);
    int i = 12000;
    const double pen = legacy.rules().pen();
    for (auto _ : state)
        rig.step(i++);
    const bool accepted = std::abs(legacy.rules().pen() - pen - double(state.iterations())) < 0.5;
    state.SetLabel(std::string(rig.page->sceneVisible() ? "visible" : "hidden") +
                   (accepted ? ", every update accepted" : ", SOME SKIPPED"));
    state.counters["points_per_trace"] = double(legacy.rules().series(0).size());
}

// Shown: fourteen appends, the layer's step and the six legend texts.
void BM_LegacyGraphAcceptedUpdate(benchmark::State& state)
{
    legacyUpdate(state, true);
}
BENCHMARK(BM_LegacyGraphAcceptedUpdate)->Repetitions(5)->ReportAggregatesOnly(true)->Unit(benchmark::kMicrosecond);

// Hidden (the strip is drawn while hidden): the fourteen appends and the layer's step alone.
void BM_LegacyGraphAcceptedUpdateHidden(benchmark::State& state)
{
    legacyUpdate(state, false);
}
BENCHMARK(BM_LegacyGraphAcceptedUpdateHidden)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true)
    ->Unit(benchmark::kMicrosecond);

void BM_GraphPageRender1920x1080(benchmark::State& state)
{
    GraphRig rig(false);
    renderFrames(state, rig.stage, [&rig](int i) { rig.step(600 + i); });
}
BENCHMARK(BM_GraphPageRender1920x1080)->Repetitions(5)->ReportAggregatesOnly(true)->Unit(benchmark::kMillisecond);

void BM_LegacyGraphRender1920x1080(benchmark::State& state)
{
    GraphRig rig(true);
    renderFrames(state, rig.stage, [&rig](int i) { rig.step(12000 + i); });
}
BENCHMARK(BM_LegacyGraphRender1920x1080)->Repetitions(5)->ReportAggregatesOnly(true)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace velkor
