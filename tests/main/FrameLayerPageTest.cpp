// The vehicle page on the reference screen, drawn over the stage's frame layer while a car moves, is the same pixel
// for pixel as the page drawn whole every frame.

#include "AppHarness.h"

#include "app/Frame.h"
#include "dashboards/VehiclePage.h"
#include "model/Constants.h"
#include "model/HubEvent.h"
#include "model/TelemetryHub.h"

#include <QPainter>

#include <cmath>
#include <string>

namespace velkor {
namespace {

using test::TestApp;

QImage drawStage(platform::Stage& stage, bool throughLayer)
{
    QImage image(960, 640, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::red);
    QPainter painter(&image);
    painter.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform | QPainter::TextAntialiasing);
    if (throughLayer)
        stage.render(&painter, QRectF(0, 0, 960, 640), stage.screenRect());
    else
        stage.graphicsScene().render(&painter, QRectF(0, 0, 960, 640), stage.screenRect(), Qt::KeepAspectRatio);
    return image;
}

TEST(FrameLayerPage, TheVehiclePageOverTheLayerIsTheSameAsDrawnWhole)
{
    TestApp t;
    t.stage.setScreenSize(QSize(960, 640));
    t.skipFirstStartTips();
    t.start({"android", false});
    t.time.advance(300);
    t.app->frame().SetInterface(INTERFACE_F12016);
    t.scenes.gotoScene("vehiclePage");
    t.time.advance(300);
    ASSERT_EQ(t.current(), "vehiclePage");
    Telemetry& m = t.app->core().telemetry();
    m.sessionState = SESSION_RACE;
    m.numLaps = 5;
    m.fuelCap = 105;
    int held = 0;
    for (int i = 0; i < 40; ++i) {
        SCOPED_TRACE(i);
        // Driving values move every update; the lap and the fuel now and then.
        m.rpm = 9000 + (i % 40) * 100;
        m.speed = 200 + i % 100;
        m.gear = 3 + i % 5;
        m.steering = std::sin(i * 0.1) * 40;
        m.throttle = (i * 7) % 100;
        m.brake = (i * 3) % 100;
        m.FLLock = (i / 10) % 2;
        m.lap = 1 + i / 15;
        m.fuelLevel = 60 - i / 8;
        m.flBrakeTemp = 600 + i * 5;
        t.time.advance(50);
        t.app->core().triggerModelEvent(EVENT_DATA_UPDATE);
        const QImage cached = drawStage(t.stage, true);
        const QImage plain = drawStage(t.stage, false);
        ASSERT_EQ(cached, plain) << "update " << i;
        held = t.stage.frameLayer().stats().members;
    }
    const int live = t.stage.frameLayer().stats().live;
    EXPECT_GT(live, 0);
    EXPECT_GE(held, 20) << "the page's unchanged frames, dials and labels are drawn from the layer";
}

} // namespace
} // namespace velkor
