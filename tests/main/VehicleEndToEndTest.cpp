// The vehicle page at the end of the whole road: the assembled app started headless, F1 2016 picked on the menu,
// a short synthetic F1 2016 run sent to the game's port on loopback, and the page written to PNG at two moments
// (on the straight, and braking with the front-left wheel locked) into <build>/review/vehicle/.

#include "AppHarness.h"

#include "app/Frame.h"
#include "dashboards/VehiclePage.h"
#include "model/Constants.h"
#include "platform/DisplayImage.h"
#include "platform/DisplayText.h"
#include "platform/Snapshot.h"
#include "support/F12016Datagram.h"
#include "support/Loopback.h"
#include "widgets/UIControl_Gauge.h"

#include <QDir>

#include <cmath>

namespace velkor {
namespace {

using test::TestApp;

/// Where the review images go; the build sets it, a run by hand writes beside the test.
std::string reviewDir()
{
#ifdef VELKOR_REVIEW_DIR
    const std::string dir = std::string(VELKOR_REVIEW_DIR) + "/vehicle";
#else
    const std::string dir = "review/vehicle";
#endif
    QDir().mkpath(QString::fromStdString(dir));
    return dir;
}

/// Datagram `i` of a lap-3 race at Monza: 40 datagrams accelerating through the gears on the straight, then 20
/// braking hard into the first chicane with the front-left wheel locked from datagram 44 on.
test::F12016Fields runAt(int i)
{
    test::F12016Fields f;
    f.raceTime = 200.0f + float(i) * 0.05f;
    f.lapTime = 20.0f + float(i) * 0.05f;
    f.lapDistance = 400.0f + float(i) * 4;
    f.lap = 2;      // lap 3
    f.position = 2; // P3
    f.totalLaps = 5;
    f.trackNumber = 11; // Monza
    f.team = 0;
    f.maxRpm = 13000;
    f.numGears = 8;
    f.tyrePressureFL = 21.5f;
    f.tyrePressureFR = 21.6f;
    f.tyrePressureRL = 20.1f;
    f.tyrePressureRR = 20.2f;
    f.brakeTempFL = f.brakeTempFR = 700.0f + float(i) * 6; // kelvin
    f.brakeTempRL = f.brakeTempRR = 650.0f + float(i) * 5;
    f.steering = float(std::sin(i * 0.2) * 0.08);
    if (i < 40) {
        f.speed = 45.0f + float(i) * 1.2f;
        f.gear = float(4 + i / 8); // 3rd to 7th
        f.rpm = 9500.0f + float(i % 8) * 350.0f;
        f.throttle = 1.0f;
        f.brake = 0.0f;
    } else {
        f.speed = 93.0f - float(i - 40) * 2.5f;
        f.gear = float(std::max(3, 8 - (i - 40) / 4));
        f.rpm = 11000.0f - float(i - 40) * 120.0f;
        f.throttle = 0.0f;
        f.brake = 1.0f;
        f.steering = 0.25f;
    }
    f.wheelSpeedFL = f.wheelSpeedFR = f.wheelSpeedRL = f.wheelSpeedRR = f.speed;
    if (i >= 44)
        f.wheelSpeedFL = 0.0f;
    return f;
}

std::string bytesOf(const test::F12016Fields& f)
{
    const std::vector<std::byte> d = test::buildF12016(f);
    return {reinterpret_cast<const char*>(d.data()), d.size()};
}

std::string textOf(const platform::DisplayText* t)
{
    return t != nullptr ? t->text().toStdString() : "<none>";
}

TEST(VehiclePageEndToEnd, AnF12016RunOnLoopbackDrivesTheVehiclePage)
{
    TestApp t;
    t.skipFirstStartTips(); // they would cover the menu
    t.start();
    const std::uint16_t port = test::freeUdpPort();
    ASSERT_NE(t.skipLoginAndTapTile(INTERFACE_F12016, port), nullptr);
    t.time.advance(2500);
    ASSERT_EQ(t.app->frame().GetInterface(), INTERFACE_F12016);

    test::LoopbackPeer game;
    const auto send = [&](int i) {
        ASSERT_TRUE(game.send(port, bytesOf(runAt(i))));
        ASSERT_TRUE(game.settle().empty());
        t.time.advance(50); // the game's 20 Hz
    };
    send(0);
    t.time.advance(200); // the hand-over's page turn
    ASSERT_EQ(t.current(), "vehiclePage");
    auto* page = t.sceneAs<dashboards::VehiclePage>("vehiclePage");
    ASSERT_NE(page, nullptr);
    const dashboards::VehicleCar& car = page->car();

    for (int i = 1; i < 36; ++i)
        send(i);
    EXPECT_EQ(textOf(car.gear), "7");
    EXPECT_EQ(textOf(car.speed), std::to_string(int(std::floor((45.0f + 35 * 1.2f) * 3.6))));
    EXPECT_EQ(textOf(car.laps), "3 / 5");
    EXPECT_EQ(textOf(car.position), "3") << "one car in an F1 2016 session";
    EXPECT_EQ(textOf(car.kpaText[0]), "21 Psi") << "21.5 psi through kPa, rounded down";
    EXPECT_FALSE(car.tempText[0]->isVisibleTo(car.carLayer)) << "F1 2016 sends no tyre temperatures";
    EXPECT_FALSE(car.lock[0]->isVisibleTo(car.carLayer));
    const std::string dir = reviewDir();
    const QSize size(1920, 1280);
    ASSERT_TRUE(platform::savePng(platform::renderScene(*page, t.stage.canvasSize(), size), dir + "/straight.png"));

    for (int i = 36; i < 56; ++i)
        send(i);
    EXPECT_TRUE(car.lock[0]->isVisibleTo(car.carLayer)) << "front left locked under braking";
    EXPECT_FALSE(car.lock[1]->isVisibleTo(car.carLayer));
    EXPECT_EQ(textOf(car.lockText[0]), "Locked 0.550s") << "11 updates 50 ms apart after the first";
    EXPECT_EQ(textOf(car.gear), "4");
    EXPECT_EQ(car.steeringPtr->x(), -44) << "0.25 to the right is -25 in the model";
    ASSERT_TRUE(platform::savePng(platform::renderScene(*page, t.stage.canvasSize(), size), dir + "/braking.png"));
    EXPECT_TRUE(t.fakes.alerts.alerts.empty());
}

/// A text's box in content units, as drawn (its position, anchor, scales and the page's turn).
QRectF contentBox(const platform::DisplayText* t)
{
    const QRectF box = t->anchor().box(t->contentWidth(), t->contentHeight());
    return QRectF(t->localToContent(box.topLeft()), t->localToContent(box.bottomRight())).normalized();
}

QRectF contentBox(const platform::DisplayObject* o)
{
    return o->mapRectToScene(o->boundingRect());
}

// The page on the reference stage and on a 16:9 full-HD screen with the widest speed and the front-left wheel
// locked: <build>/review/vehicle/vehicle_<w>x<h>.png, and turned for portrait, vehicle_portrait_<w>x<h>.png. Texts
// with a named edge stay clear of the side columns.
TEST(VehiclePageEndToEnd, WritesThePageAt960x640And1920x1080)
{
    for (const QSize size : {QSize(960, 640), QSize(1920, 1080)}) {
        SCOPED_TRACE(size.width());
        TestApp t;
        t.stage.setScreenSize(size); // drawn from the 1x artwork at both sizes
        t.skipFirstStartTips();
        t.start();
        const std::uint16_t port = test::freeUdpPort();
        ASSERT_NE(t.skipLoginAndTapTile(INTERFACE_F12016, port), nullptr);
        t.time.advance(2500);
        test::LoopbackPeer game;
        for (int i = 0; i < 50; ++i) {
            test::F12016Fields f = runAt(i);
            f.speed = 83.07f; // 299 km/h
            f.rpm = 12500;
            f.brakeTempFL = f.brakeTempFR = 1300; // kelvin: above 1000 degrees
            ASSERT_TRUE(game.send(port, bytesOf(f)));
            ASSERT_TRUE(game.settle().empty());
            t.time.advance(i == 0 ? 250 : 50);
        }
        ASSERT_EQ(t.current(), "vehiclePage");
        auto* page = t.sceneAs<dashboards::VehiclePage>("vehiclePage");
        ASSERT_NE(page, nullptr);
        const dashboards::VehicleCar& car = page->car();
        ASSERT_EQ(textOf(car.speed), "299");
        EXPECT_EQ(car.speed->xScale(), 1) << "299 fits without shrinking";
        for (const platform::DisplayText* digits : {car.gear, car.speed, car.rpm})
            EXPECT_EQ(digits->color(), platform::Color{}) << "the display's default white, not an alarm red";
        const double column = contentBox(car.dashOWCarbon).right() - 4; // the strip's bevel
        EXPECT_GT(contentBox(car.speed).left(), column);
        EXPECT_GT(contentBox(car.speedUnit).left(), column);
        for (const widgets::UIControl_Gauge* dial : {car.oilGauge, car.waterGauge})
            EXPECT_GT(contentBox(car.speed).left(), dial->x() + 104);
        const double rightColumn = contentBox(car.dashTempCarbon).left();
        EXPECT_LT(contentBox(car.rpm).right(), rightColumn);
        for (std::size_t i = 0; i < 4; ++i) {
            const QRectF brake = contentBox(car.brakeText[i]);
            EXPECT_LT(brake.right(), t.stage.screenRect().right()) << i;
            EXPECT_GT(brake.left(), rightColumn) << i;
        }
        const QString suffix = QStringLiteral("_%1x%2.png").arg(size.width()).arg(size.height());
        const std::string path = reviewDir() + "/vehicle" + suffix.toStdString();
        ASSERT_TRUE(
            platform::savePng(platform::renderToImage(page->view(), size, t.stage.screenRect(), Qt::black), path));

        // Turned for a device held upright: the texts keep clear of the view's edges.
        t.tap(car.orientation->localToContent(car.orientation->boundingRect().center()));
        t.time.advance(300);
        ASSERT_EQ(t.current(), "vehiclePage") << "the rotate icon does not turn the page";
        ASSERT_EQ(car.carLayer->rotation(), 90);
        const QRectF screen = t.stage.screenRect();
        EXPECT_GT(contentBox(car.speed).top(), screen.top());
        const std::string portrait = reviewDir() + "/vehicle_portrait" + suffix.toStdString();
        ASSERT_TRUE(platform::savePng(platform::renderToImage(page->view(), size, screen, Qt::black), portrait));
    }
}

} // namespace
} // namespace velkor
