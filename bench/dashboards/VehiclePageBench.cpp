// The vehicle page on screen: handling one "DataUpdate" (every widget update of the visible page) and rendering
// one frame of it offscreen at 1920 x 1080.

#include "../QtBenchMain.h"
#include "BenchRig.h"
#include "dashboards/VehiclePage.h"
#include "platform/Application.h"
#include "platform/StageWindow.h"

#include <QPaintEvent>

#include <algorithm>
#include <ctime>
#include <vector>

namespace velkor {
namespace {

using namespace velkor::bench;

/// The vehicle page shown for F1 2016 on a 16:9 screen of 1920 x 1080 pixels, over the real hub and frame.
struct VehicleRig : PageBenchApp
{
    VehicleRig()
    {
        scenes.registerScene(std::string(scenes::VehiclePage), [this] {
            return std::make_unique<dashboards::VehiclePage>(dashboards::DashboardServices{config, core, frame, scenes,
                                                                                           input, time, transitions,
                                                                                           sounds, display, globals},
                                                             pageRow(scenes::VehiclePage)->traits);
        });
        hub.setUp();
        frame.SetInterface(INTERFACE_F12016);
        page = static_cast<dashboards::VehiclePage*>(scenes.loadScene(std::string(scenes::VehiclePage)));
        frame.processSignalFunc(SIGNAL_VEHICLE_PAGE);
        Telemetry& t = core.telemetry();
        t.sessionState = SESSION_RACE;
        t.lap = 3;
        t.numLaps = 5;
        t.pos = 3;
        t.numPlayers = 20;
        t.flKPA = t.frKPA = 148;
        t.rlKPA = t.rrKPA = 139;
        t.flBrakeTemp = t.frBrakeTemp = 640;
        t.rlBrakeTemp = t.rrBrakeTemp = 560;
        t.oilTemp = 120;
        t.waterTemp = 98;
        t.fuelLevel = 42;
        t.fuelCap = 105;
        t.brakeBias = 0.56;
    }

    /// One update of a car on the move: the driving fields change every time, the clock moves on 50 ms.
    void step(int i)
    {
        Telemetry& t = core.telemetry();
        t.rpm = 9000 + (i % 40) * 100;
        t.speed = 200 + i % 100;
        t.gear = 3 + i % 5;
        t.steering = std::sin(i * 0.1) * 40;
        t.throttle = (i * 7) % 100;
        t.brake = (i * 3) % 100;
        t.FLLock = (i / 20) % 2;
        t.flBrakeTemp = 600 + i % 250;
        time.advance(50);
        core.triggerModelEvent(EVENT_DATA_UPDATE);
    }

    dashboards::VehiclePage* page = nullptr;
};

void BM_VehiclePageDataUpdate(benchmark::State& state)
{
    VehicleRig rig;
    int i = 0;
    for (auto _ : state)
        rig.step(i++);
    state.SetLabel(rig.page->sceneVisible() ? "visible" : "hidden");
}
BENCHMARK(BM_VehiclePageDataUpdate)->Repetitions(5)->ReportAggregatesOnly(true)->Unit(benchmark::kMicrosecond);

// A frame as the window draws it: the stage (the page on screen) into a reused 1920 x 1080 image. An update comes
// before each frame, outside the timing, so every frame draws changed texts, needles and bars.
void BM_VehiclePageRender1920x1080(benchmark::State& state)
{
    VehicleRig rig;
    renderFrames(state, rig.stage, [&rig](int i) { rig.step(i); });
}
BENCHMARK(BM_VehiclePageRender1920x1080)->Repetitions(5)->ReportAggregatesOnly(true)->Unit(benchmark::kMillisecond);

/// CPU time of the whole process in milliseconds, read from the per-process clock (finer than getrusage).
double processClockMs()
{
    timespec ts{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
    return double(ts.tv_sec) * 1e3 + double(ts.tv_nsec) / 1e6;
}

/// Counts the window's paints and the pixels they cover.
class PaintCounter : public QObject
{
public:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Paint) {
            ++paints;
            const QRegion& region = static_cast<QPaintEvent*>(event)->region();
            rects += int(region.rectCount());
            for (const QRect& r : region)
                pixels += double(r.width()) * r.height();
        }
        return QObject::eventFilter(watched, event);
    }
    int paints = 0;
    int rects = 0;
    double pixels = 0;
};

// 600 updates of a car on the move, each handled by the page and then painted as the window paints: the stage's
// window (offscreen, 1920 x 1080) repaints the region the update changed into its backing image. The figure is the
// process CPU time per update (handling and painting, every thread), as median and mean.
void BM_VehiclePageReplay600(benchmark::State& state)
{
    VehicleRig rig;
    platform::StageWindow window(rig.stage, rig.input);
    window.resize(1920, 1080);
    window.show();
    PaintCounter counter;
    window.viewport()->installEventFilter(&counter);
    const auto settle = [&window] {
        // The scene hands its changed items to the view from a queued call; the view then asks for a repaint.
        for (int k = 0; k < 3; ++k)
            QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::UpdateRequest);
    };
    for (int k = 0; k < 5; ++k) // the first paints make the page's cached images
        settle();
    constexpr int kUpdates = 600;
    std::vector<double> cpu;
    cpu.reserve(kUpdates);
    int i = 0;
    const platform::FrameLayer::Stats& layer = rig.stage.frameLayer().stats();
    const int remadeBefore = layer.fullRebuilds + layer.partialRebuilds;
    for (auto _ : state) {
        counter.paints = counter.rects = 0;
        counter.pixels = 0;
        cpu.clear();
        for (int n = 0; n < kUpdates; ++n) {
            const double start = processClockMs();
            rig.step(i++);
            settle();
            cpu.push_back(processClockMs() - start);
        }
    }
    std::vector<double> sorted = cpu;
    std::sort(sorted.begin(), sorted.end());
    double sum = 0;
    for (double v : cpu)
        sum += v;
    state.counters["cpu_ms_median"] = sorted[sorted.size() / 2];
    state.counters["cpu_ms_mean"] = sum / double(cpu.size());
    state.counters["cpu_ms_p90"] = sorted[sorted.size() * 9 / 10];
    state.counters["paints_per_update"] = double(counter.paints) / kUpdates;
    state.counters["rects_per_paint"] = counter.paints > 0 ? double(counter.rects) / counter.paints : 0;
    state.counters["screen_share"] = counter.pixels / (1920.0 * 1080.0) / kUpdates;
    // Frames that made the static layer again (whole or in part): each costs a redraw of what lies there.
    state.counters["layer_remakes_per_update"] =
        double(layer.fullRebuilds + layer.partialRebuilds - remadeBefore) / kUpdates;
}
BENCHMARK(BM_VehiclePageReplay600)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace velkor

int main(int argc, char** argv)
{
    return velkor::bench::runQtBenchmarks(argc, argv, velkor::bench::QtBenchOptions{.appPaintThreads = true});
}
