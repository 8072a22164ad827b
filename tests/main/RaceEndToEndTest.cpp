// The race page at the end of the whole road: the assembled app started headless, F1 2018 picked on the menu, a
// short synthetic F1 2018 race sent to the game's port on loopback (two lap changes at 3 L a lap, then a yellow
// flag), and the page written to PNG in its three layouts on the reference screen and on a full-HD one into
// <build>/review/race/layout<n>_<w>x<h>.png.

#include "AppHarness.h"
#include "F12018Race.h"

#include "app/Frame.h"
#include "dashboards/RacePage.h"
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

using test::F12018Race;
using test::RaceTick;
using test::TestApp;
using test::textOf;

/// Tick `i` of the race, 10 ticks a lap: laps 1 to 3 of 5 on 5793 m, the fuel falling 0.3 L a tick from 40 L, so
/// each lap uses 3 L; the player (slot 3) runs third.
RaceTick tickAt(int i)
{
    return {1 + i / 10, (i % 10) / 10.0, 40.0f - 0.3f * float(i), std::uint8_t(i >= 25 ? 3 : 0)};
}

TEST(RacePageEndToEnd, AnF12018RaceOnLoopbackDrivesTheRacePageInEveryLayout)
{
    setenv("TZ", "UTC", 1);
    tzset();
    const std::string dir = test::reviewDir("race");
    for (const QSize size : {QSize(960, 640), QSize(1920, 1080)}) {
        SCOPED_TRACE(size.width());
        TestApp t;
        t.stage.setScreenSize(size);
        const std::uint16_t port = test::freeUdpPort();
        t.skipFirstStartTips();
        t.start({"android", false});
        t.app->config().setValue(keys::portOverride(INTERFACE_F12018), port);
        t.app->config().setToggle(keys::ShowClock, true);
        t.app->config().setToggle(keys::Clock24Hour, true);
        auto* menu = t.sceneAs<menu::MainMenuPage>("mainmenuPage");
        ASSERT_NE(menu, nullptr);
        const platform::DisplayRect* face = menu->screen().tile(INTERFACE_F12018)->face;
        t.tap(face->localToContent(face->boundingRect().center()));
        t.time.advance(2500);
        ASSERT_EQ(t.app->frame().GetInterface(), INTERFACE_F12018);

        F12018Race race(t, port, tickAt);
        race.send(test::buildF12018Participants(test::defaultF12018Participants(), 20,
                                                {.sessionTime = 99.0f, .playerIndex = 2}));
        race.tick(0);
        t.time.advance(200); // the hand-over's page turn
        auto* page = t.sceneAs<dashboards::RacePage>("racePage");
        ASSERT_NE(page, nullptr);
        for (int i = 1; i < 30; ++i)
            race.tick(i, i % 10 == 9 ? 1001 : 50); // a lap's last tick lets the one-second refresh come
        const dashboards::RaceCar& car = page->car();
        EXPECT_EQ(textOf(car.fuel[2]), "3.00 L") << "the last lap's use, seen while the page was hidden";
        EXPECT_DOUBLE_EQ(t.app->core().telemetry().fuelPerLap, 3.0);
        EXPECT_EQ(t.app->core().telemetry().flag, FLAG_COLOUR_YELLOW);
        EXPECT_EQ(page->live().lastFlag(), FLAG_COLOUR_YELLOW);
        EXPECT_EQ(textOf(car.lap), "3");
        EXPECT_EQ(textOf(car.position), "3");
        EXPECT_EQ(textOf(car.nameAhead).empty(), false);

        t.app->frame().processSignalFunc(SIGNAL_RACE_PAGE);
        t.time.advance(300); // the cross-fade and the flag's fade-in
        ASSERT_EQ(t.current(), "racePage");
        EXPECT_TRUE(dashboards::isShown(car.flag));
        for (int layout : {0, 1, 2}) {
            page->setLayout(layout);
            race.tick(29, 1001); // the layout's widgets take the next one-second refresh
            race.tick(29, 300);
            const QImage image = platform::renderToImage(page->view(), size, t.stage.screenRect(), Qt::black);
            const std::string path = dir + "/layout" + std::to_string(layout) + "_" + std::to_string(size.width()) +
                                     "x" + std::to_string(size.height()) + ".png";
            EXPECT_TRUE(platform::savePng(image, path)) << path;
        }
        EXPECT_EQ(textOf(car.fuel[2]), "3.00 L") << "the last use, on the page";
        EXPECT_TRUE(t.fakes.alerts.alerts.empty());
    }
}

} // namespace
} // namespace velkor
