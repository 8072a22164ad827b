// The light heads-up display at the end of the whole road: the assembled app started headless, F1 2018 picked on
// the menu, a short synthetic F1 2018 race sent to the game's port on loopback (two lap changes at 3 L a lap, so
// the fuel block warns, then a blue flag), and the page written to PNG in its three layouts on the reference screen
// and on a full-HD one into <build>/review/litehud/layout<n>_<w>x<h>.png.

#include "AppHarness.h"
#include "F12018Race.h"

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

using test::F12018Race;
using test::RaceTick;
using test::TestApp;
using test::textOf;

/// Tick `i` of the race, 10 ticks a lap: laps 1 to 3 of 5 on 5793 m, the fuel falling 0.3 L a tick from 22 L, so
/// each lap uses 3 L and four laps are left by lap 3; the player (slot 3) runs third; a blue flag from tick 30.
RaceTick tickAt(int i)
{
    return {1 + i / 10, (i % 10) / 10.0, 22.0f - 0.3f * float(i), std::uint8_t(i >= 30 ? 2 : 0)};
}

TEST(LiteHudPageEndToEnd, AnF12018RaceOnLoopbackDrivesTheLightHudInEveryLayout)
{
    setenv("TZ", "UTC", 1);
    tzset();
    const std::string dir = test::reviewDir("litehud");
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
        F12018Race race(t, port, tickAt);
        race.setRevLights(20);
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
