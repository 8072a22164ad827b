// The options overlay at the end of the whole road: the assembled app headless, F1 2016 picked on the menu, one
// datagram on loopback hands over to the vehicle page, whose cog opens the overlay; the race page is hidden and
// mph chosen, OK: the next page turn skips the race page and the vehicle page reads "mph".

#include "AppHarness.h"

#include "app/ConfigManager.h"
#include "app/Frame.h"
#include "dashboards/VehiclePage.h"
#include "menu/OptionsPage.h"
#include "menu/OptionsRelayScene.h"
#include "model/Constants.h"
#include "platform/DisplayImage.h"
#include "platform/DisplaySprite.h"
#include "platform/DisplayText.h"
#include "support/F12016Datagram.h"
#include "support/Loopback.h"

namespace velkor {
namespace {

using test::TestApp;

QPointF centreOf(const platform::DisplayObject* o)
{
    return o->localToContent(o->boundingRect().center());
}

TEST(OptionsEndToEnd, HidingTheRacePageAndChoosingMphReachThePageCycleAndTheVehiclePage)
{
    TestApp t;
    t.skipFirstStartTips();
    t.start();
    const std::uint16_t port = test::freeUdpPort();
    ASSERT_NE(t.skipLoginAndTapTile(INTERFACE_F12016, port), nullptr);
    t.time.advance(2500);
    test::LoopbackPeer game;
    test::F12016Fields f;
    f.speed = 50;
    f.gear = 4;
    f.rpm = 9000;
    f.maxRpm = 13000;
    const std::vector<std::byte> d = test::buildF12016(f);
    ASSERT_TRUE(game.send(port, std::string(reinterpret_cast<const char*>(d.data()), d.size())));
    ASSERT_TRUE(game.settle().empty());
    t.time.advance(250);
    ASSERT_EQ(t.current(), "vehiclePage");
    auto* page = t.sceneAs<dashboards::VehiclePage>("vehiclePage");
    ASSERT_NE(page, nullptr);
    ASSERT_EQ(page->car().speedUnit->text(), "km/h");

    t.tap(centreOf(page->car().config));
    EXPECT_EQ(t.scenes.overlayName(), std::string(menu::OptionsRelayScene::NAME));
    t.time.advance(menu::OptionsRelayScene::OPEN_AFTER_MS);
    auto* options = t.sceneAs<menu::OptionsPage>("optionsPage");
    ASSERT_NE(options, nullptr);
    EXPECT_EQ(options->currentTab(), 1);
    EXPECT_TRUE(options->backButton->isVisible());
    t.tap(centreOf(options->tabs().pages[1].name));
    t.tap(centreOf(options->tabs().speed.second));
    t.tap(centreOf(options->okButton));
    t.time.advance(menu::OptionsPage::HIDE_AFTER_MS);
    EXPECT_EQ(t.scenes.overlayName(), "");
    EXPECT_TRUE(t.app->config().isOn(keys::HidePageRace));
    EXPECT_EQ(page->car().speedUnit->text(), "mph") << "the page re-read its settings when the overlay ended";

    t.app->frame().processSignalFunc(SIGNAL_NEXT_PAGE);
    t.time.advance(500);
    EXPECT_EQ(t.current(), "liteHudPage") << "the hidden race page is skipped";
    EXPECT_TRUE(t.fakes.alerts.alerts.empty());
}

} // namespace
} // namespace velkor
