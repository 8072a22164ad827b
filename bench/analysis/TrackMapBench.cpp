// Track maps: reading, checking and drawing a 3000-point vector map (the whole load the map page runs when the
// track changes), the same with a 960 x 640 frame rendered, and the outline alone moving, zooming and turning.

#include "../QtBenchMain.h"
#include "analysis/TrackMapView.h"
#include "analysis/mapfiles/VectorMap.h"
#include "base/Log.h"
#include "model/Constants.h"
#include "model/Telemetry.h"
#include "platform/DisplayContext.h"
#include "platform/DisplayGroup.h"
#include "platform/DisplayLine.h"
#include "platform/Snapshot.h"
#include "platform/StrokeRaster.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QGraphicsScene>
#include <QPainter>
#include <QTemporaryDir>

#include <cmath>
#include <numbers>
#include <string>
#include <vector>

namespace velkor {
namespace {

constexpr int kPoints = 3000;

/// A wobbly closed circuit of `kPoints` points about 2 km across, with a finish line and (unless told otherwise) a
/// joker lap.
std::string circuitText(bool joker = true)
{
    std::string xs = "[";
    std::string zs = "[";
    for (int i = 0; i < kPoints; ++i) {
        const double a = 2 * std::numbers::pi * i / kPoints;
        const double r = 1 + 0.12 * std::sin(5 * a) + 0.05 * std::cos(11 * a);
        xs += (i ? "," : "") + std::to_string(1000 * r * std::cos(a));
        zs += (i ? "," : "") + std::to_string(600 * r * std::sin(a));
    }
    return "{\"map\":{\"x\":" + xs + "],\"z\":" + zs + "]}," +
           (joker ? "\"joker\":{\"map\":{\"x\":[900,1100,1200,1100,900],\"z\":[0,100,300,500,600]}}," : "") +
           "\"finishLine\":{\"x\":1120,\"z\":0,\"rotation\":90},\"options\":{\"trackWidth\":14}}";
}

struct Rig
{
    explicit Rig(bool joker = true)
    {
        const std::string text = circuitText(joker);
        QDir(dir.path()).mkpath(QStringLiteral("maps/f12016"));
        QFile file(dir.path() + QStringLiteral("/maps/f12016/bench_ring.vmap"));
        if (file.open(QIODevice::WriteOnly))
            file.write(text.data(), qint64(text.size()));
        file.close();
        scene.addItem(stage);
        telemetry.trackName = "Bench Ring";
    }

    /// A new identity every call (the length alternates), so every call loads.
    void load()
    {
        telemetry.trackLen = telemetry.trackLen == 5000 ? 5001 : 5000;
        view.loadMapIfRequired(telemetry);
        // The replaced polylines go at the next turn of the event loop; here, now.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    static platform::AssetDirectory assets(const QString& root)
    {
        QStringList roots{root};
        roots << platform::AssetDirectory::standard().roots();
        return platform::AssetDirectory(roots);
    }

    QTemporaryDir dir;
    platform::DisplayContext display{assets(dir.path())};
    QGraphicsScene scene;
    platform::DisplayGroup* stage = new platform::DisplayGroup;
    platform::DisplayGroup* mapParent = new platform::DisplayGroup(stage);
    platform::DisplayGroup* fixedLayer = new platform::DisplayGroup(stage);
    analysis::TrackMapView view{mapParent, fixedLayer, display,
                                analysis::TrackMapView::Setup{960, 640, [] { return INTERFACE_F12016; }, {}}};
    Telemetry telemetry;
};

void BM_VectorMapParse3000(benchmark::State& state)
{
    const std::string text = circuitText();
    for (auto _ : state) {
        auto map = mapfiles::parseVectorMap(text, "bench");
        benchmark::DoNotOptimize(map);
    }
}
BENCHMARK(BM_VectorMapParse3000)->Unit(benchmark::kMillisecond);

void BM_TrackMapLoad3000(benchmark::State& state)
{
    Rig rig;
    for (auto _ : state)
        rig.load();
    if (rig.view.noTrackMap())
        state.SkipWithError("the map did not load");
}
BENCHMARK(BM_TrackMapLoad3000)->Unit(benchmark::kMillisecond);

void BM_TrackMapLoadAndRender3000(benchmark::State& state)
{
    Rig rig;
    for (auto _ : state) {
        rig.load();
        QImage image = platform::renderToImage(*rig.stage, QSize(960, 640), QRectF(-480, -320, 960, 640), Qt::black);
        benchmark::DoNotOptimize(image);
    }
    if (rig.view.noTrackMap())
        state.SkipWithError("the map did not load");
}
BENCHMARK(BM_TrackMapLoadAndRender3000)->Unit(benchmark::kMillisecond);

void BM_TrackMapRender3000(benchmark::State& state)
{
    Rig rig;
    rig.load();
    for (auto _ : state) {
        QImage image = platform::renderToImage(*rig.stage, QSize(960, 640), QRectF(-480, -320, 960, 640), Qt::black);
        benchmark::DoNotOptimize(image);
    }
}
BENCHMARK(BM_TrackMapRender3000)->Unit(benchmark::kMillisecond);

// The outline alone in a follow view on a 16:9 screen of 1920 x 1080 pixels: before every frame the map layer moves
// along the circuit and zooms (2 to 4, as the auto zoom does with speed), and with argument 1 also turns. With a
// joker lap the outline is three lines (border, joker lap, centre); without one it is one line.
void followFrames(benchmark::State& state, bool joker)
{
    Rig rig(joker);
    rig.load();
    const bool turning = state.range(0) == 1;
    QImage image(1920, 1080, QImage::Format_ARGB32_Premultiplied);
    const QRectF screen(-640.0 * 16 / 9 / 2, -320, 640.0 * 16 / 9, 640);
    int i = 0;
    for (auto _ : state) {
        const double zoom = 3 + std::sin(0.05 * i);
        const double a = 0.002 * i;
        rig.view.mapLayer()->setScales(zoom, zoom);
        rig.view.mapLayer()->setPosition(-1000 * std::cos(a) * zoom, -600 * std::sin(a) * zoom);
        rig.view.mapTopLayer()->setRotation(turning ? std::fmod(0.7 * i, 360) : 0);
        ++i;
        image.fill(Qt::black);
        QPainter painter(&image);
        painter.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform);
        rig.scene.render(&painter, QRectF(0, 0, 1920, 1080), screen, Qt::KeepAspectRatio);
        painter.end();
        benchmark::DoNotOptimize(image);
    }
    if (rig.view.noTrackMap()) {
        state.SkipWithError("the map did not load");
        return;
    }
    const platform::DisplayLine* centre = rig.view.outlineCentre();
    state.counters["outline_kb"] =
        double(rig.view.outlineBorder()->rasterBytes() + (centre != nullptr ? centre->rasterBytes() : 0)) / 1024;
}
void BM_TrackMapFollowFrame1920x1080(benchmark::State& state)
{
    followFrames(state, true);
}
BENCHMARK(BM_TrackMapFollowFrame1920x1080)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
void BM_TrackMapFollowFrameNoJoker1920x1080(benchmark::State& state)
{
    followFrames(state, false);
}
BENCHMARK(BM_TrackMapFollowFrameNoJoker1920x1080)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// The rasterizer alone: the outline's border at the follow view's zoom (3, on a screen of ratio 1.6875) covered into
// a 1920 x 1080 area around a point of the circuit that moves on by a few pixels each time.
void BM_StrokeRasterFollow1920x1080(benchmark::State& state)
{
    std::vector<QPointF> circuit;
    for (int i = 0; i <= kPoints; ++i) {
        const double a = 2 * std::numbers::pi * i / kPoints;
        const double r = 1 + 0.12 * std::sin(5 * a) + 0.05 * std::cos(11 * a);
        circuit.emplace_back(1000 * r * std::cos(a), 600 * r * std::sin(a));
    }
    constexpr double kPixels = 3 * 1.6875;
    platform::StrokeRaster raster;
    std::vector<QPointF> onDevice(circuit.size());
    int i = 0;
    for (auto _ : state) {
        const double a = 0.002 * i++;
        const QPointF centre(1000 * std::cos(a), 600 * std::sin(a));
        for (std::size_t k = 0; k < circuit.size(); ++k)
            onDevice[k] = (circuit[k] - centre) * kPixels + QPointF(960, 540);
        raster.rasterize(onDevice, 22 * kPixels, QSize(1920, 1080));
        benchmark::DoNotOptimize(raster.areas().data());
    }
}
BENCHMARK(BM_StrokeRasterFollow1920x1080)->Unit(benchmark::kMicrosecond);

} // namespace
} // namespace velkor

int main(int argc, char** argv)
{
    return velkor::bench::runQtBenchmarks(argc, argv);
}
