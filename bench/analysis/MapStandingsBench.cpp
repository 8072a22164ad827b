// The map page's standings column: one update of a 20-car race in which nothing changed since the last one (the
// column's share of every "DataUpdate" of the map page), in gap mode and in best-lap mode. Runs in the track maps'
// executable, beside the outline's load.

#include "analysis/MapStandings.h"
#include "charts/rules/TimingChartRules.h"
#include "model/Constants.h"
#include "model/Telemetry.h"
#include "platform/DisplayContext.h"
#include "platform/DisplayGroup.h"
#include "platform/FakeTimeSource.h"
#include "platform/Transitions.h"

#include <benchmark/benchmark.h>

#include <QGraphicsScene>

#include <memory>
#include <string>

namespace velkor {
namespace {

constexpr int kCars = 20;

/// The column on a 1920 x 1080 stage over a 20-car race on lap 6: names, gaps, bests, tyres, one car in the pits.
struct StandingsRig
{
    StandingsRig()
    {
        scene.addItem(stage);
        standings = std::make_unique<analysis::MapStandings>(
            stage, display, analysis::MapStandings::Setup{1920, 1080, {}, {}, {}, [](bool) {}}, subscriptions,
            transitions);
        t.sessionRunning = true;
        t.sessionState = SESSION_RACE;
        t.numPlayers = kCars;
        for (int i = 1; i <= kCars; ++i) {
            PlayerRecord* car = t.player.get(i);
            car->name = "Driver Number " + std::to_string(i);
            car->isPlayer = i == 5;
            car->rp = i;
            car->lap = 6;
            car->sector = 2;
            getPlayerTiming(car, 6);
            car->deltaLeader = 1.7 * (i - 1);
            car->bestLapTime = 92.5 + 0.37 * ((i * 7) % 11);
            car->tyreSymbol = i % 3 == 0 ? "M" : "S";
            car->tyreSymbolR = 1;
            car->inPits = i == 12;
        }
    }

    QGraphicsScene scene;
    platform::DisplayGroup* stage = new platform::DisplayGroup;
    platform::DisplayContext display;
    platform::FakeTimeSource time;
    platform::Transitions transitions{time};
    screens::Subscriptions subscriptions;
    std::unique_ptr<analysis::MapStandings> standings;
    Telemetry t;
};

void BM_MapStandingsUnchangedUpdate(benchmark::State& state)
{
    StandingsRig rig;
    const int mode = state.range(0) == 0 ? charts::DISPLAY_RACE_GAPLEADER : charts::DISPLAY_PRACQUAL;
    rig.standings->update(rig.t, mode); // builds and fills the rows
    for (auto _ : state)
        rig.standings->update(rig.t, mode);
    state.SetLabel(state.range(0) == 0 ? "20 cars, gap mode" : "20 cars, best-lap mode");
}
BENCHMARK(BM_MapStandingsUnchangedUpdate)
    ->Arg(0)
    ->Arg(1)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true)
    ->Unit(benchmark::kMicrosecond);

} // namespace
} // namespace velkor
