// The tachometer's costs: one update at a new rpm (needle, two texts, two LED frames; the cached scale is
// left alone), one scale rebuild (every tick, numeral, dot and zone mark made again and rendered once) and one
// render of the cached layer alone; and the aids strip's update when nothing changed.
#include "../QtBenchMain.h"
#include "model/Telemetry.h"
#include "platform/DisplayContext.h"
#include "platform/DisplayGroup.h"
#include "widgets/UIControl_DRSKers.h"
#include "widgets/UIControl_Tacho.h"
#include "widgets/WidgetContext.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QGraphicsScene>

namespace {

using namespace velkor;
using namespace velkor::widgets;

struct Stage
{
    Stage() { scene.addItem(root); }
    platform::DisplayContext display;
    QGraphicsScene scene;
    platform::DisplayGroup* root = new platform::DisplayGroup;
};

void TachoUpdateNewRpm(benchmark::State& state)
{
    Stage stage;
    UIControl_Tacho* tacho = UIControl_Tacho::create(stage.root, WidgetContext{stage.display}, 0, 0);
    Telemetry t;
    int step = 0;
    for (auto _ : state) {
        t.rpm = 1000 + (step % 7000);
        t.speed = 100 + step % 200;
        t.gear = 1 + step % 7;
        ++step;
        tacho->update(t, step % 3 == 0, step % 5 == 0);
    }
    if (tacho->scaleBuilds() != 1)
        state.SkipWithError("the scale was rebuilt");
}
BENCHMARK(TachoUpdateNewRpm);

void TachoScaleRebuild(benchmark::State& state)
{
    Stage stage;
    UIControl_Tacho* tacho = UIControl_Tacho::create(stage.root, WidgetContext{stage.display}, 0, 0);
    Telemetry t;
    bool high = false;
    for (auto _ : state) {
        high = !high;
        t.maxRPM = high ? double(state.range(0)) : 8000;
        tacho->update(t, false, false);
    }
}
BENCHMARK(TachoScaleRebuild)->Arg(9000)->Arg(18500)->Unit(benchmark::kMicrosecond);

// A colour change re-renders the cached layer without building the scale again.
void TachoScaleRender(benchmark::State& state)
{
    Stage stage;
    UIControl_Tacho* tacho = UIControl_Tacho::create(stage.root, WidgetContext{stage.display}, 0, 0);
    for (auto _ : state)
        tacho->updateOptions();
}
BENCHMARK(TachoScaleRender)->Unit(benchmark::kMicrosecond);

void AidsStripSteadyUpdate(benchmark::State& state)
{
    Stage stage;
    UIControl_DRSKers* strip = UIControl_DRSKers::create(stage.root, WidgetContext{stage.display}, 0, 0, 180, 40);
    strip->setView(11);
    Telemetry t;
    t.boostEquipped = true;
    t.boostAmount = 64;
    for (auto _ : state)
        strip->update(t);
}
BENCHMARK(AidsStripSteadyUpdate);

} // namespace

int main(int argc, char** argv)
{
    return velkor::bench::runQtBenchmarks(argc, argv, velkor::bench::QtBenchOptions{.quietLog = false});
}
