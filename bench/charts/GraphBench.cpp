// The graph page's two graphs, one `update` each at 20 updates a second of lap time: the trace graph in a running
// lap (a new column every other update, the previous lap faint behind), and the lap delta graph against a
// reference lap (a new bucket at nearly every update). Both are built at the page's size on a 960 x 640 stage.
// The median of the repetitions is the figure to read.
#include "../QtBenchMain.h"
#include "base/Log.h"
#include "charts/UIControl_Graph.h"
#include "charts/UIControl_LapDeltaGraph.h"
#include "model/Telemetry.h"
#include "platform/DisplayContext.h"
#include "platform/Stage.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QEvent>

#include <cmath>

namespace velkor::charts {
namespace {

constexpr double kPace = 95;
constexpr double kStep = 0.05;

struct GraphBenchRig
{
    GraphBenchRig()
    {
        page->setPosition(480, 320);
        t.trackLen = 4200;
        t.carName = "Sport GT";
        t.carClass = "GT3";
    }

    widgets::WidgetContext context()
    {
        return widgets::WidgetContext{display, widgets::WidgetFonts{}, 960, [] { return INTERFACE_F12018; }, nullptr};
    }

    /// The next sample of a lap of kPace seconds; laps follow each other.
    void advance()
    {
        running += kStep;
        if (running >= kPace) {
            t.lastLap = kPace + 0.01 * (t.lap % 7);
            ++t.lap;
            running = kStep;
        }
        t.curTime = running;
        t.lapProgress = running / kPace;
        t.throttle = 50 + 50 * std::sin(running);
        t.brake = 50 - 50 * std::sin(running);
        t.steering = 80 * std::cos(running / 3);
    }

    platform::Stage stage;
    platform::DisplayContext display;
    platform::DisplayGroup* page = new platform::DisplayGroup(&stage.sceneLayer());
    Telemetry t;
    double running = 0;
};

void BM_TraceGraphUpdate(benchmark::State& state)
{
    GraphBenchRig rig;
    UIControl_Graph* graph = UIControl_Graph::create(rig.page, rig.context(), 0, 100, 656, 221, "TBS");
    rig.t.lap = 1;
    // One lap behind, then into the second.
    for (int i = 0; i < static_cast<int>(kPace / kStep) + 200; ++i) {
        rig.advance();
        graph->update(&rig.t);
    }
    for (auto _ : state) {
        rig.advance();
        graph->update(&rig.t);
        if (rig.t.lap > 20) {
            // A long session: start afresh so the measured laps stay alike.
            state.PauseTiming();
            graph->reset(&rig.t);
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            rig.t.lap = 1;
            state.ResumeTiming();
        }
    }
}
BENCHMARK(BM_TraceGraphUpdate)->Repetitions(9)->ReportAggregatesOnly(true)->Unit(benchmark::kMicrosecond);

void BM_LapDeltaGraphUpdate(benchmark::State& state)
{
    GraphBenchRig rig;
    UIControl_LapDeltaGraph* graph = UIControl_LapDeltaGraph::create(rig.page, rig.context(), 0, -100, 656, 221);
    graph->setView();
    rig.t.lap = 1;
    // The first lap becomes the reference at the line.
    for (int i = 0; i < static_cast<int>(kPace / kStep) + 200; ++i) {
        rig.advance();
        graph->update(&rig.t);
    }
    if (graph->rules().reference() == nullptr)
        state.SkipWithError("no reference lap");
    for (auto _ : state) {
        rig.advance();
        graph->update(&rig.t);
    }
}
BENCHMARK(BM_LapDeltaGraphUpdate)->Repetitions(9)->ReportAggregatesOnly(true)->Unit(benchmark::kMicrosecond);

} // namespace
} // namespace velkor::charts

int main(int argc, char** argv)
{
    return velkor::bench::runQtBenchmarks(argc, argv);
}
