// The live timing chart's costs: one update of a 20-car race in which nothing changed (every visible line is
// rewritten by its rules, so only the comparison is paid), and each export of a 64-car race written to a file in the
// caches directory (the desktop delivery, alert included).
#include "../QtBenchMain.h"
#include "analysis/ConfigPersonalBests.h"
#include "analysis/ExportDelivery.h"
#include "app/ConfigManager.h"
#include "base/Log.h"
#include "charts/UIControl_TimingChart.h"
#include "model/Telemetry.h"
#include "platform/DisplayContext.h"
#include "platform/FakeTimeSource.h"
#include "platform/NativeServices.h"
#include "platform/Stage.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QTemporaryDir>

#include <string>

namespace velkor::charts {
namespace {

// The same member order rule holds here as in any class: the folder precedes the config and the
// fake services that store files in it, and the chart is created in the constructor body, once all
// of them exist.
struct TimingBenchRig
{
    // Slots run from 1 to cars, and each must exist in the player table because the record is
    // dereferenced at once.
    explicit TimingBenchRig(int cars)
    {
        page->setPosition(480, 320);
        ChartContext ctx{display, config, bests, time};
        ctx.delivery = &delivery;
        chart = UIControl_TimingChart::create(page, ctx, -480, -320 + 62, 960, 640 - 64);
        t.sessionState = SESSION_RACE;
        t.raceState = RACESTATE_RACING;
        t.trackName = "Spa";
        t.trackVar = "GP";
        t.carName = "Sport GT";
        t.carClass = "GT3";
        t.numLaps = 20;
        t.numPlayers = cars;
        for (int i = 1; i <= cars; ++i) {
            PlayerRecord& c = *t.player.get(i);
            c.name = "Driver " + std::to_string(i) + " Longname";
            c.rp = i;
            // Place i is held by slot i, which has to agree with the rp value set just above.
            t.raceOrder.set(i, i);
            c.lap = 12;
            c.sector = 2;
            // Car 5 is the player, so a rig needs at least five cars to have one.
            c.isPlayer = i == 5;
            // All times grow with the slot, so car 1 holds the best lap and every best sector: its
            // lap is 90.1, that of car 20 is 92.
            c.bestLapTime = 90 + 0.1 * i;
            c.bestS1Time = 30 + 0.01 * i;
            c.bestS2Time = 29.5 + 0.02 * i;
            c.bestS3Time = 30.5 + 0.03 * i;
            c.lastLapTime = 91 + 0.1 * i;
            // Cars are 2.5 apart: car 2 is at 2.5, car 20 at 47.5 and car 50 at 122.5. From car 51
            // on the value is -1 instead, a case that only the 64-car rig reaches.
            c.deltaLeader = i == 1 ? 0 : i > 50 ? -1 : 2.5 * (i - 1);
            c.deltaAhead = i == 1 ? 0 : 2.5;
            c.tyreSymbol = i % 2 ? "S" : "M";
            c.tyreSymbolR = 1;
            // Laps 1 to 11 get all three sectors. Lap 12 is the one being driven, in sector 2, so
            // its second and third sectors stay 0.
            for (int lap = 1; lap <= c.lap; ++lap) {
                LapTiming& l = *getPlayerTiming(&c, lap);
                l.curS1 = 30.1 + 0.01 * i;
                l.curS2 = lap < c.lap ? 29.9 : 0;
                l.curS3 = lap < c.lap ? 31 : 0;
            }
        }
        chart->update(&t);
        time.advance(1001);
        chart->update(&t);
        // This third update sees the same model and the same clock as the second, so the chart has
        // settled before anything is measured.
        chart->update(&t);
    }

    QTemporaryDir dir;
    ConfigManager config{dir.filePath(QStringLiteral("documents")), [] { return INTERFACE_F12018; }};
    analysis::ConfigPersonalBests bests{config};
    platform::FakeNativeServices fakes{dir.filePath(QStringLiteral("native")).toStdString()};
    analysis::ExportDelivery delivery{analysis::ExportDeliveryParts{PlatformInfo{}, fakes.directories, fakes.alerts,
                                                                    fakes.opener, [](const std::string&) {},
                                                                    [] { return std::int64_t{1798369920}; }}};
    platform::FakeTimeSource time;
    platform::Stage stage;
    platform::DisplayContext display;
    platform::DisplayGroup* page = new platform::DisplayGroup(&stage.sceneLayer());
    Telemetry t;
    UIControl_TimingChart* chart = nullptr;
};

void BM_TimingChartUpdateNothingChanged(benchmark::State& state)
{
    TimingBenchRig rig(20);
    for (auto _ : state) {
        // At 16 a step, 1000 / 16 = 62.5, so roughly one update in 63 carries the refresh and its
        // cost is spread over the average.
        rig.time.advance(16); // a gap refresh falls due about once a second, as in a race
        rig.chart->update(&rig.t);
    }
}
BENCHMARK(BM_TimingChartUpdateNothingChanged)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true)
    ->Unit(benchmark::kMicrosecond);

/// A 64-car race; state.range(0) picks the form.
void BM_TimingChartExport(benchmark::State& state)
{
    // With 64 cars the rows past slot 50, which have a negative gap to the leader, are exported
    // too.
    TimingBenchRig rig(64);
    for (auto _ : state) {
        rig.chart->saveStatsToClipboard(state.range(0) == 0 ? "csv" : "text");
        if (rig.fakes.alerts.alerts.size() != 1)
            state.SkipWithError("the export was not written");
        // Without this the next iteration would find two alerts and report an error.
        rig.fakes.alerts.alerts.clear();
    }
}
BENCHMARK(BM_TimingChartExport)
    ->ArgName("csv_text")
    ->DenseRange(0, 1)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true)
    ->Unit(benchmark::kMillisecond);

} // namespace
} // namespace velkor::charts

int main(int argc, char** argv)
{
    return velkor::bench::runQtBenchmarks(argc, argv);
}
