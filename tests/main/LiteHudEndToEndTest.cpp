// The light heads-up display at the end of the whole road: the assembled app started headless, F1 2018 picked on
// the menu, a short synthetic F1 2018 race sent to the game's port on loopback (two lap changes at 3 L a lap, so
// the fuel block warns, then a blue flag), and the page written to PNG in its three layouts on the reference screen
// and on a full-HD one into <build>/review/litehud/layout<n>_<w>x<h>.png.

#include "AppHarness.h"

#include "app/Frame.h"
#include "dashboards/LiteHudPage.h"
#include "dashboards/RaceCar.h"
#include "menu/MainMenuPage.h"
#include "model/Constants.h"
#include "model/TelemetryHub.h"
#include "platform/DisplayRect.h"
#include "platform/DisplaySprite.h"
#include "platform/DisplayText.h"
#include "platform/Snapshot.h"
#include "support/F12018Datagram.h"
#include "support/Loopback.h"

#include <QDir>

#include <cstdlib>
#include <ctime>

namespace velkor {
namespace {

using test::TestApp;

std::string reviewDir()
{
#ifdef VELKOR_REVIEW_DIR
    const std::string dir = std::string(VELKOR_REVIEW_DIR) + "/litehud";
#else
    const std::string dir = "review/litehud";
#endif
    QDir().mkpath(QString::fromStdString(dir));
    return dir;
}

std::string textOf(const platform::DisplayText* t)
{
    return t != nullptr ? t->text().toStdString() : "<none>";
}

/// Tick `i` of the race, 10 ticks a lap: laps 1 to 3 of 5 on 5793 m, the fuel falling 0.3 L a tick from 22 L, so
/// each lap uses 3 L and four laps are left by lap 3; the player (slot 3) runs third; a blue flag from tick 30.
struct RaceTick
{
    int lap;
    double progress;
    float fuel;
    std::uint8_t flag;
};

RaceTick tickAt(int i)
{
    return {1 + i / 10, (i % 10) / 10.0, 22.0f - 0.3f * float(i), std::uint8_t(i >= 30 ? 2 : 0)};
}

class Race
{
public:
    Race(TestApp& t, std::uint16_t port) : t_(t), port_(port) {}

    void send(const std::vector<std::byte>& d)
    {
        ASSERT_TRUE(game_.send(port_, std::string(reinterpret_cast<const char*>(d.data()), d.size())));
        ASSERT_TRUE(game_.settle().empty());
    }

    /// One tick: telemetry, status and session, then the lap data that makes the update.
    void tick(int i, std::int64_t stepMs = 50)
    {
        const RaceTick r = tickAt(i);
        const test::F12018HeaderFields h{.sessionTime = 100.0f + float(i), .playerIndex = 2};
        test::F12018CarTelemetry car;
        car.speed = std::uint16_t(240 + i);
        car.gear = 6;
        car.rpm = std::uint16_t(9800 + 60 * (i % 10));
        car.revLights = revLights_;
        car.throttle = 90;
        car.brake = 10;
        send(test::buildF12018CarTelemetry(3, car, 0, h));
        test::F12018CarStatus status;
        status.fuel = r.fuel;
        status.flag = r.flag;
        status.maxRpm = 12000;
        send(test::buildF12018CarStatus(3, status, compounds(), h));
        send(test::buildF12018Session({}, h));
        send(test::buildF12018Participants(test::defaultF12018Participants(), 20, h));
        std::array<test::F12018Lap, 20> laps = test::defaultF12018Laps();
        for (test::F12018Lap& l : laps) {
            l.lap = std::uint8_t(r.lap);
            l.lapDistance = float(r.progress * 5793.0);
            l.currentLap = float(r.progress * 90.0);
            l.lastLap = r.lap > 1 ? 90.0f : 0.0f;
        }
        for (std::size_t k = 0; k < laps.size(); ++k)
            laps[k].lapDistance -= float(k) * 20.0f;
        send(test::buildF12018LapData(laps, h));
        t_.time.advance(stepMs);
    }

    void setRevLights(std::uint8_t percent) { revLights_ = percent; }

    static std::array<std::uint8_t, 20> compounds()
    {
        std::array<std::uint8_t, 20> c{};
        c.fill(1);
        return c;
    }

private:
    TestApp& t_;
    std::uint16_t port_;
    std::uint8_t revLights_ = 20;
    test::LoopbackPeer game_;
};

TEST(LiteHudPageEndToEnd, AnF12018RaceOnLoopbackDrivesTheLightHudInEveryLayout)
{
    setenv("TZ", "UTC", 1);
    tzset();
    const std::string dir = reviewDir();
    for (const QSize size : {QSize(960, 640), QSize(1920, 1080)}) {
        SCOPED_TRACE(size.width());
        TestApp t;
        t.stage.setScreenSize(size);
        const std::uint16_t port = test::freeUdpPort();
        t.skipFirstStartTips();
        t.start({"android", false});
        t.app->config().setValue(keys::portOverride(INTERFACE_F12018), port);
        auto* menu = t.sceneAs<menu::MainMenuPage>("mainmenuPage");
        ASSERT_NE(menu, nullptr);
        const platform::DisplayRect* face = menu->screen().tile(INTERFACE_F12018)->face;
        t.tap(face->localToContent(face->boundingRect().center()));
        t.time.advance(2500);
        ASSERT_EQ(t.app->frame().GetInterface(), INTERFACE_F12018);

        // The race page measures the fuel use while the light HUD is not yet shown.
        Race race(t, port);
        race.send(test::buildF12018Participants(test::defaultF12018Participants(), 20,
                                                {.sessionTime = 99.0f, .playerIndex = 2}));
        race.tick(0);
        t.time.advance(200);
        for (int i = 1; i < 30; ++i)
            race.tick(i, i % 10 == 9 ? 1001 : 50);
        EXPECT_DOUBLE_EQ(t.app->core().telemetry().fuelPerLap, 3.0);

        t.app->frame().processSignalFunc(SIGNAL_LITEHUD_PAGE);
        t.time.advance(300);
        ASSERT_EQ(t.current(), "liteHudPage");
        auto* page = t.sceneAs<dashboards::LiteHudPage>("liteHudPage");
        ASSERT_NE(page, nullptr);
        const dashboards::LiteHud& hud = page->hud();
        race.setRevLights(50); // the yellow stage: 1 to 6 lit
        race.tick(30, 1001);
        race.tick(30, 300); // the banner's fade-in
        EXPECT_EQ(page->lastFlag(), FLAG_COLOUR_BLUE);
        EXPECT_TRUE(dashboards::isShown(hud.bgFlag));
        EXPECT_EQ(textOf(hud.fuelText), "~4 Laps");
        EXPECT_EQ(textOf(hud.position), "3 / 20");
        EXPECT_TRUE(page->bgIsYellow());
        for (int layout : {0, 1, 2}) {
            page->setLayout(layout);
            race.tick(30, 1001);
            race.tick(30, 300);
            const QImage image = platform::renderToImage(page->view(), size, t.stage.screenRect(), Qt::black);
            const std::string path = dir + "/layout" + std::to_string(layout) + "_" + std::to_string(size.width()) +
                                     "x" + std::to_string(size.height()) + ".png";
            EXPECT_TRUE(platform::savePng(image, path)) << path;
        }
        EXPECT_TRUE(t.fakes.alerts.alerts.empty());
    }
}

} // namespace
} // namespace velkor
