#include "AppHarness.h"

#include "app/ConfigManager.h"
#include "app/DataProcessor.h"
#include "app/Frame.h"
#include "app/TapLabel.h"
#include "dashboards/VehiclePage.h"
#include "menu/MainMenuPage.h"
#include "model/Constants.h"
#include "platform/DisplayText.h"
#include "support/Loopback.h"
#include "support/R3eMessages.h"

namespace velkor {
namespace {

using test::TestApp;

// The whole road on loopback: the app starts on the desktop's login page, the user skips to the menu and picks
// RaceRoom; a RaceRoom update from the companion sent to the game's port hands over to the first page, and a button
// message from the companion turns to the next one.
TEST(EndToEnd, ALoopbackMessageHandsOverAndAButtonMessageTurnsThePage)
{
    TestApp t;
    t.skipFirstStartTips(); // they would cover the menu
    t.start();
    const std::uint16_t port = test::freeUdpPort();
    menu::MainMenuPage* menu = t.skipLoginAndTapTile(INTERFACE_R3E, port);
    ASSERT_NE(menu, nullptr);
    t.time.advance(500);
    EXPECT_EQ(menu->screen().waitingLine->text(), "Waiting for VL Transmitter Signal...");
    EXPECT_EQ(t.app->frame().GetInterface(), INTERFACE_NONE);
    t.time.advance(2000);
    ASSERT_EQ(t.app->frame().GetInterface(), INTERFACE_R3E);
    ASSERT_EQ(t.app->net().connectedPort(), port);
    EXPECT_EQ(menu->screen().addressLine->text(), "Device IP: 127.0.0.1");

    test::LoopbackPeer companion;
    ASSERT_TRUE(companion.send(port, test::r3eUpdate().dump()));
    ASSERT_TRUE(companion.settle().empty());
    t.time.advance(25);
    EXPECT_TRUE(menu->handedOver());
    EXPECT_EQ(t.app->config().getValue("AppStartCount"), 1);
    EXPECT_TRUE(t.log.contains("net:flushReceiveBuffer flushed"));
    t.time.advance(200);
    ASSERT_EQ(t.current(), "vehiclePage");
    ASSERT_NE(t.sceneAs<dashboards::VehiclePage>("vehiclePage"), nullptr);
    EXPECT_TRUE(t.sceneAs<dashboards::VehiclePage>("vehiclePage")->sceneVisible());

    ASSERT_TRUE(companion.send(port, R"({"net":["btnFunc",0,200]})"));
    ASSERT_TRUE(companion.settle().empty());
    t.time.advance(25);
    t.time.advance(200);
    EXPECT_EQ(t.current(), "racePage");
    EXPECT_EQ(t.app->frame().pageIndex(), 2);
    EXPECT_TRUE(t.fakes.alerts.alerts.empty());
}

} // namespace
} // namespace velkor
