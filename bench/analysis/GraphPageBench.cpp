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

    /// One update of lap 3 on the move: inputs, engine, tyres, G forces and the lap clock change, 20 a second.
    void step(int i)
    {
        Telemetry& t = core.telemetry();
        t.curTime = 0.05 * (i % 1800);
        t.lapProgress = (i % 1800) / 1800.0;
        t.lap = 3 + i / 1800;
        t.rpm = 9000 + (i % 40) * 100;
        t.speed = t.vlSpeedKPH = 200 + i % 100;
        t.gear = 3 + i % 5;
        t.steering = std::sin(i * 0.1) * 40;
        t.throttle = (i * 7) % 100;
        t.brake = (i * 3) % 100;
        t.gForceLat = std::sin(i * 0.05) * 3;
        t.gForceLong = std::cos(i * 0.05) * 2;
        t.flTemp = t.vlFLTempC = 90 + i % 9;
        t.rrTemp = t.vlRRTempC = 88 + i % 7;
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

void BM_LegacyGraphAcceptedUpdate(benchmark::State& state)
{
    GraphRig rig(true);
    const auto& legacy = static_cast<const analysis::LegacyGraphPage&>(*rig.page);
    int i = 12000;
    const double pen = legacy.rules().pen();
    for (auto _ : state)
        rig.step(i++);
    state.SetLabel(
        std::string(rig.page->sceneVisible() ? "visible" : "hidden") +
        (legacy.rules().pen() - pen == double(state.iterations()) ? ", every update accepted" : ", SKIPPED"));
    state.counters["points_per_trace"] = double(legacy.rules().series(0).size());
}
BENCHMARK(BM_LegacyGraphAcceptedUpdate)->Repetitions(5)->ReportAggregatesOnly(true)->Unit(benchmark::kMicrosecond);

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
