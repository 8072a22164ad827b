// The lap time chart's costs: one update in a running lap (the running time and sector of the lap being driven,
// nothing else changes), and each export of a 64-lap chart with 100 stored personal bests written to a file in the
// caches directory (the desktop delivery, alert included).
#include "../QtBenchMain.h"
#include "analysis/ConfigPersonalBests.h"
#include "analysis/ExportDelivery.h"
#include "app/ConfigManager.h"
#include "base/Log.h"
#include "charts/UIControl_LapTimeChart.h"
#include "model/Telemetry.h"
#include "platform/DisplayContext.h"
#include "platform/FakeTimeSource.h"
#include "platform/NativeServices.h"
#include "platform/Stage.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QTemporaryDir>

#include <memory>
#include <string>

namespace velkor::charts {
namespace {

// Members are built in the order they are declared and destroyed in reverse, so a member may use
// only those above it: the temporary folder comes first because the config and the fake services
// take their paths from it, and it is removed after them.
struct ChartBenchRig
{
    ChartBenchRig()
    {
        page->setPosition(480, 320);
        ChartContext ctx{display, config, bests, time};
        ctx.getInterface = [] { return INTERFACE_F12018; };
        ctx.delivery = &delivery;
        // In page coordinates the chart starts at -320 + 62 = -258 and is 576 high, so it ends at
        // 318, just inside the page's half height of 320.
        chart = UIControl_LapTimeChart::create(page, ctx, -480, -320 + 62, 960, 640 - 64);
        t.sessionState = SESSION_PRACTICE;
        t.raceState = RACESTATE_RACING;
        t.trackName = "Silverstone";
        t.trackVar = "Grand Prix";
        t.carName = "Sport GT";
        t.carClass = "GT3";
        chart->update(&t);
        // The clock moves on by just over a second between the two updates, so whatever waits up
        // to one second is due at the second one.
        time.advance(1001);
        chart->update(&t);
    }

    // Every timing field is written on each call, so an argument left out sets its field to 0
    // instead of keeping the earlier value.
    void at(int lap, int sector, double curTime, double s1 = 0, double s2 = 0, double s3 = 0, double lastLap = 0)
    {
        t.lap = lap;
        t.sector = sector;
        t.curTime = curTime;
        t.curS1 = s1;
        t.curS2 = s2;
        t.curS3 = s3;
        t.lastLap = lastLap;
        chart->update(&t);
    }

    // Drives whole laps, four updates each, and leaves the model in sector 1 of lap count + 1. Lap
    // 1 has d = 0.01: sector times of 28.99 and 28.01, then 28 and a lap time of 85.01.
    void laps(int count)
    {
        for (int lap = 1; lap <= count; ++lap) {
            // The offset repeats every 17 laps, from 0 to 0.16, so neighbouring laps differ; lap
            // 17 gets 0 and a time of 85.
            const double d = 0.01 * (lap % 17);
            at(lap, 1, 1);
            at(lap, 2, 29.1, 29 - d);
            at(lap, 3, 57.1, 29 - d, 28 + d);
            // The last sector and the lap time arrive together with the next lap's number, as the
            // finished lap is only complete once the line is crossed.
            at(lap + 1, 1, 0.1, 0, 0, 28, 85 + d);
        }
    }

    QTemporaryDir dir;
    ConfigManager config{dir.filePath(QStringLiteral("documents")), [] { return INTERFACE_F12018; }};
    analysis::ConfigPersonalBests bests{config};
    platform::FakeNativeServices fakes{dir.filePath(QStringLiteral("native")).toStdString()};
    // The last callable returns the same number at every call, so nothing derived from it varies
    // between repetitions.
    analysis::ExportDelivery delivery{analysis::ExportDeliveryParts{PlatformInfo{}, fakes.directories, fakes.alerts,
                                                                    fakes.opener, [](const std::string&) {},
                                                                    [] { return std::int64_t{1798369920}; }}};
    platform::FakeTimeSource time;
    platform::Stage stage;
    platform::DisplayContext display;
    platform::DisplayGroup* page = new platform::DisplayGroup(&stage.sceneLayer());
    Telemetry t;
    UIControl_LapTimeChart* chart = nullptr;
};

void BM_LapChartUpdateRunningLap(benchmark::State& state)
{
    ChartBenchRig rig;
    rig.laps(4);
    double running = 30;
    for (auto _ : state) {
        // The running time never wraps, so lap 5 stays the current lap however many iterations are
        // run.
        running += 0.016;
        rig.at(5, 2, running, 28.9);
    }
}
BENCHMARK(BM_LapChartUpdateRunningLap)->Repetitions(5)->ReportAggregatesOnly(true)->Unit(benchmark::kMicrosecond);

/// A 64-lap chart and 100 stored bests; state.range(0) picks the export.
void BM_LapChartExport(benchmark::State& state)
{
    ChartBenchRig rig;
    // Dividing and taking the remainder by 4 gives 25 tracks with 4 cars each, 100 different
    // pairs: i = 99 is track 24 with car 3.
    for (int i = 0; i < 100; ++i)
        rig.config.setPB("Track " + std::to_string(i / 4) + "_Layout", "Car " + std::to_string(i % 4), 90 + i, 30, 30,
                         30 + i);
    rig.laps(63);
    // Lap 64 stays unfinished, with only its first sector time set.
    rig.at(64, 2, 40, 28.2);
    for (auto _ : state) {
        switch (state.range(0)) {
        case 0:
            rig.chart->saveStatsToClipboard("csv");
            break;
        case 1:
            rig.chart->saveStatsToClipboard("text");
            break;
        case 2:
            rig.chart->saveAllPBsToClipboard("csv");
            break;
        default:
            rig.chart->saveAllPBsToClipboard("text");
            break;
        }
        if (rig.fakes.alerts.alerts.size() != 1)
            state.SkipWithError("the export was not written");
        // The check above expects exactly one alert per export, so the list must be emptied before
        // the next iteration or it would count two.
        rig.fakes.alerts.alerts.clear();
    }
}
BENCHMARK(BM_LapChartExport)
    ->ArgName("lapCsv_lapText_pbCsv_pbText")
    ->DenseRange(0, 3)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true)
    ->Unit(benchmark::kMillisecond);

} // namespace
} // namespace velkor::charts

int main(int argc, char** argv)
{
    return velkor::bench::runQtBenchmarks(argc, argv);
}
