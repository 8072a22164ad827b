// The timing page on screen: one "DataUpdate" of the visible page (header, lap chart and, for a game with live
// timing, the live timing chart) in the lap chart and in a 20-car race's live timing, and one 1920 x 1080 frame of
// each. Built with the vehicle page's benchmarks, so BM_VehiclePageRender1920x1080 runs beside them.

#include "../dashboards/BenchRig.h"
#include "analysis/ExportDelivery.h"
#include "analysis/TimingPage.h"

#include <string>

namespace velkor {
namespace {

using namespace velkor::bench;

/// The timing page shown for F1 2018 on a 1920 x 1080 screen over the real hub and frame, in a 20-car race.
struct TimingRig : PageBenchApp
{
    explicit TimingRig(bool lapChart)
    {
        scenes.registerScene(std::string(scenes::TimingPage), [this] {
            analysis::TimingPageServices s{
                screens::ScreenServices{config, core, frame, scenes, input, time, transitions, sounds, display,
                                        globals},
                analysis::ExportDeliveryParts{PlatformInfo{}, fakes.directories, fakes.alerts, fakes.opener,
                                              [](const std::string&) {}, [] { return std::int64_t{1798369920}; }},
                stage, nullptr};
            return std::make_unique<analysis::TimingPage>(s, analysis::TimingPage::pageTraits());
        });
        hub.setUp();
        frame.SetInterface(INTERFACE_F12018);
        page = static_cast<analysis::TimingPage*>(scenes.loadScene(std::string(scenes::TimingPage)));
        frame.processSignalFunc(SIGNAL_TIMING_PAGE);
        Telemetry& t = core.telemetry();
        t.sessionState = SESSION_RACE;
        t.raceState = RACESTATE_RACING;
        t.trackName = "Spa";
        t.carName = "Sport GT";
        t.numLaps = 20;
        t.numPlayers = 20;
        t.carID = 5;
        t.lap = 12;
        t.sector = 2;
        for (int i = 1; i <= 20; ++i) {
            PlayerRecord& c = *t.player.get(i);
            c.name = "Driver " + std::to_string(i) + " Longname";
            c.rp = i;
            t.raceOrder.set(i, i);
            c.lap = 12;
            c.sector = 2;
            c.isPlayer = i == 5;
            c.bestLapTime = 90 + 0.1 * i;
            c.lastLapTime = 91 + 0.1 * i;
            c.deltaLeader = 2.5 * (i - 1);
            c.deltaAhead = i == 1 ? 0 : 2.5;
            c.tyreSymbol = i % 2 ? "S" : "M";
            for (int lap = 1; lap <= c.lap; ++lap) {
                LapTiming& l = *getPlayerTiming(&c, lap);
                l.curS1 = 30.1 + 0.01 * i;
                l.curS2 = lap < c.lap ? 29.9 : 0;
                l.curS3 = lap < c.lap ? 31 : 0;
                l.curLapTime = lap < c.lap ? 91 + 0.1 * i : 0;
            }
        }
        core.triggerModelEvent(EVENT_DATA_INIT);
        step(0);
        time.advance(1001);
        step(1);
        if (lapChart)
            page->showLapChart();
        time.advance(5000); // the banner is back at rest
    }

    /// One update in the running lap: the lap time and the cars' distances move on, the clock 50 ms.
    void step(int i)
    {
        Telemetry& t = core.telemetry();
        t.curTime = 40 + 0.05 * (i % 600);
        t.timeLeft = 1800 - 0.05 * i;
        for (int k = 1; k <= 20; ++k)
            t.player.get(k)->lapDist = 2000 + (i % 1000) - 20 * k;
        time.advance(50);
        core.triggerModelEvent(EVENT_DATA_UPDATE);
    }

    analysis::TimingPage* page = nullptr;
};

void dataUpdate(benchmark::State& state, bool lapChart)
{
    TimingRig rig(lapChart);
    int i = 2;
    for (auto _ : state)
        rig.step(i++);
    state.SetLabel(std::string(rig.page->sceneVisible() ? "visible" : "hidden") + " mode " +
                   std::to_string(rig.page->displayMode()));
}

void BM_TimingPageDataUpdateLapChart(benchmark::State& state)
{
    dataUpdate(state, true);
}
BENCHMARK(BM_TimingPageDataUpdateLapChart)->Repetitions(5)->ReportAggregatesOnly(true)->Unit(benchmark::kMicrosecond);

void BM_TimingPageDataUpdateLiveTiming20Cars(benchmark::State& state)
{
    dataUpdate(state, false);
}
BENCHMARK(BM_TimingPageDataUpdateLiveTiming20Cars)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true)
    ->Unit(benchmark::kMicrosecond);

// A frame as the window draws it: the stage into a reused 1920 x 1080 image, an update before each frame outside
// the timing.
void render(benchmark::State& state, bool lapChart)
{
    TimingRig rig(lapChart);
    int i = 2;
    const QRectF screen = rig.stage.screenRect();
    QImage image(1920, 1080, QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        state.PauseTiming();
        rig.step(i++);
        state.ResumeTiming();
        image.fill(Qt::black);
        QPainter painter(&image);
        painter.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform | QPainter::TextAntialiasing);
        rig.stage.render(&painter, QRectF(0, 0, 1920, 1080), screen, Qt::KeepAspectRatio);
        painter.end();
        benchmark::DoNotOptimize(image);
    }
}

void BM_TimingPageRender1920x1080LapChart(benchmark::State& state)
{
    render(state, true);
}
BENCHMARK(BM_TimingPageRender1920x1080LapChart)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true)
    ->Unit(benchmark::kMillisecond);

void BM_TimingPageRender1920x1080LiveTiming(benchmark::State& state)
{
    render(state, false);
}
BENCHMARK(BM_TimingPageRender1920x1080LiveTiming)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true)
    ->Unit(benchmark::kMillisecond);

} // namespace
} // namespace velkor
