/*
 * Follows a game choice through the running menu: a touch on a tile marks it, the texts come up,
 * the game is applied and the listener opens, and the first telemetry hands over to the vehicle
 * page. The clock is stepped to one millisecond before a deadline and then onto it, which pins the
 * delays exactly. Touches, hub events and the back key are fed in by the tests, and the results
 * are read from the widgets, the frame, the network and the log. Later tests cover return visits,
 * where the last game is selected without a touch.
 */
#include "MenuFixture.h"

#include "model/SettingsKeys.h"
#include "model/TelemetryHub.h"
#include "platform/DisplayRect.h"

namespace velkor::menu {
namespace {

using platform::TouchPhase;
using testing::centreOf;
using testing::MenuTest;

constexpr std::int64_t kTexts = MainMenuPage::TEXTS_AFTER_MS;
constexpr std::int64_t kApply = MainMenuPage::APPLY_AFTER_MS;

TEST_F(MenuTest, ATileSelectsOnBeganWithTextsAfter500MsAndTheGameApplied2000MsLater)
{
    start();
    const MainMenuView& v = menu()->screen();
    EXPECT_TRUE(menu()->hintShown());
    EXPECT_FALSE(v.waitingLine->isVisible());

    const TileView* ac = v.tile(INTERFACE_AC);
    // No Ended follows until the game has been applied, which shows that the selection starts with
    // the touch and does not wait for the release.
    touch(TouchPhase::Began, centreOf(ac->face)); // the finger stays down
    EXPECT_FALSE(menu()->hintShown()) << "a selection hides the hint";
    EXPECT_EQ(ac->face->fillColor(), colours::TILE_SELECTED);
    EXPECT_EQ(v.tile(INTERFACE_AMS)->face->fillColor(), colours::TILE);

    t.time.advance(kTexts - 1);
    EXPECT_FALSE(v.waitingLine->isVisible());
    t.time.advance(1);
    EXPECT_EQ(waiting(), "Waiting for VL Transmitter Signal...");
    for (const platform::DisplayObject* o : std::initializer_list<const platform::DisplayObject*>{
             v.waitingLine, v.addressLine, v.noticeLine, v.deviceGroupLine, v.setupButton, v.uploadLabel})
        EXPECT_TRUE(o->isVisible());
    EXPECT_EQ(v.uploadValue->text(), "DISABLED");
    // The second delay starts when the texts appear, so the game is applied 500 + 2000 = 2500 ms
    // after the touch.
    t.time.advance(kApply - 1);
    EXPECT_EQ(frame().GetInterface(), INTERFACE_NONE);
    EXPECT_FALSE(t.app->net().isListening());
    t.time.advance(1);
    EXPECT_EQ(frame().GetInterface(), INTERFACE_AC);
    EXPECT_TRUE(t.app->net().isListening());
    EXPECT_EQ(t.app->net().connectedPort(), 20015);
    EXPECT_EQ(address(), "Device IP: 127.0.0.1") << "the listener's address replaces the offline text";
    EXPECT_EQ(t.log.count("[DP] UpdateInterface - No interface change detected"), 1) << "resetView after SetInterface";
    // The late release must not count as a tap on the page: the menu is still there afterwards.
    touch(TouchPhase::Ended, centreOf(ac->face));
    t.time.advance(10);
    EXPECT_EQ(t.current(), "mainmenuPage");
}

TEST_F(MenuTest, OnlyTheLastTileTouchedWithinTheSelectionIsApplied)
{
    start();
    tapTile(INTERFACE_AC);
    t.time.advance(1000);
    tapTile(INTERFACE_F12016);
    // The second touch starts the whole wait again. The first tile would have been applied at 2500
    // ms, which is 1500 ms after the second touch and so within this wait; the interface still
    // being unset shows that it was dropped.
    t.time.advance(kTexts + kApply - 1);
    EXPECT_EQ(frame().GetInterface(), INTERFACE_NONE);
    t.time.advance(1);
    EXPECT_EQ(frame().GetInterface(), INTERFACE_F12016);
    EXPECT_EQ(waiting(), "Waiting for F1 2016 session to Start...");
    // A faded line may stay visible with an alpha of 0, so either state counts as gone.
    EXPECT_FALSE(menu()->screen().deviceGroupLine->isVisible() && menu()->screen().deviceGroupLine->alpha() > 0)
        << "the F1 games fade the device-group line out";
    // Five more seconds give a left-over selection time to show up as a second change in the log.
    t.time.advance(5000);
    EXPECT_EQ(t.log.count("CHANGING GAME INTERFACE TO"), 1);
}

TEST_F(MenuTest, TheHandOverHappensOnceOnTheFirstTelemetryOfTheChosenGame)
{
    start();
    TelemetryHub& hub = t.app->core();
    hub.triggerModelEvent(EVENT_DATA_UPDATE); // nothing selected yet
    // The count rises with a hand-over and not with the launch of the app, so telemetry before any
    // choice leaves it at 0.
    EXPECT_EQ(config().getValue(keys::AppStartCount), 0);

    selectGame(INTERFACE_F12016);
    hub.triggerCallback(EVENT_DATA_UPDATE); // without the model: ignored
    EXPECT_FALSE(menu()->handedOver());
    // Emptied so that the flush found below must have happened during the hand-over.
    t.log.lines.clear();
    hub.triggerModelEvent(EVENT_DATA_INIT);
    EXPECT_EQ(config().getValue(keys::AppStartCount), 1);
    EXPECT_TRUE(t.log.contains("flushReceiveBuffer"));
    // Further telemetry arrives while the page change is still under way and must not count a
    // second start.
    hub.triggerModelEvent(EVENT_DATA_UPDATE);
    EXPECT_EQ(config().getValue(keys::AppStartCount), 1);
    t.time.advance(100);
    EXPECT_EQ(t.current(), "vehiclePage");
    t.time.advance(100);
    EXPECT_EQ(t.scenes.scene("mainmenuPage"), nullptr) << "removed 100 ms after it was hidden";
}

TEST_F(MenuTest, TheDataCallbackIsRegistered500MsAfterTheShow)
{
    start();
    TelemetryHub& hub = t.app->core();
    // Other parts may have callbacks registered already, so the test looks at the growth by one
    // and not at a total.
    const std::size_t before = hub.dataCallbacks().size();
    t.time.advance(MainMenuPage::REGISTER_AFTER_MS - 1);
    // Sent one millisecond too early, the event finds no callback and the address line stays as it
    // was.
    hub.triggerCallback(EVENT_START_UDP_LISTENER, std::string("Device IP: 127.1.1.1"));
    EXPECT_NE(address(), "Device IP: 127.1.1.1");
    t.time.advance(1);
    EXPECT_EQ(hub.dataCallbacks().size(), before + 1);
    EXPECT_TRUE(t.log.contains("[MAINMENU]:didShow"));

    struct Case
    {
        int current;
        std::string_view event;
        const char* waitingText;
    };
    const Case cases[] = {
        {INTERFACE_FM7, EVENT_WAITING_TELEMETRY, "Waiting for Forza Motorsport 7 session to Start..."},
        {INTERFACE_PCARS2_SHAREDMEM, EVENT_WAITING_TELEMETRY,
         "Waiting for Project CARS 2 (Shared Memory) session to Start..."},
        {INTERFACE_R3E, EVENT_WAITING_TELEMETRY, "Waiting for Transmitter Signal..."},
        {INTERFACE_PCARS2, EVENT_WAITING_PCARS_START, "Waiting for game to start..."},
    };
    for (const Case& c : cases) {
        // The interface is set on the frame directly, without a tile, so no selection text can be
        // mistaken for the one the event brings.
        frame().SetInterface(c.current);
        hub.triggerCallback(c.event);
        EXPECT_EQ(waiting(), c.waitingText) << c.current;
    }
    EXPECT_TRUE(t.log.contains("Waiting for Transmitter Signal..."));
    EXPECT_TRUE(t.log.contains("Waiting for game to start..."));
    hub.triggerCallback(EVENT_START_UDP_LISTENER, std::string("Device IP: 127.1.1.1"));
    EXPECT_EQ(address(), "Device IP: 127.1.1.1");
}

TEST_F(MenuTest, TapsNeverTurnPagesOnTheMenu)
{
    start();
    // With a game set, a page that stays put is not merely the result of having no game to show.
    frame().SetInterface(INTERFACE_F12016);
    for (const QPointF at : {QPointF(10, 10), QPointF(480, 600), QPointF(900, 320)}) {
        t.tap(at);
        t.time.advance(5);
    }
    // A swipe across most of the width, in three phases, has to leave the page alone just as the
    // taps do.
    touch(TouchPhase::Began, {100, 100});
    touch(TouchPhase::Moved, {400, 100});
    touch(TouchPhase::Ended, {800, 100});
    t.time.advance(50);
    EXPECT_EQ(t.current(), "mainmenuPage");
    EXPECT_EQ(frame().pageIndex(), 0);
}

TEST_F(MenuTest, TheMenuStopsTheListenerWhileShownAndIsBuiltAnewOnEveryVisit)
{
    start();
    EXPECT_EQ(t.log.count("[MAINMENU]:create"), 1);
    selectGame(INTERFACE_F12017);
    ASSERT_TRUE(t.app->net().isListening());
    t.app->core().triggerModelEvent(EVENT_DATA_UPDATE);
    t.time.advance(300);
    ASSERT_EQ(t.current(), "vehiclePage");
    EXPECT_EQ(t.scenes.scene("mainmenuPage"), nullptr);

    // Emptied after the first visit, so the single create line counted below belongs to the second
    // menu.
    t.log.lines.clear();
    t.input.key({platform::KeyPhase::Down, "back"}); // Android's back key returns to the menu
    ASSERT_EQ(t.current(), "mainmenuPage");
    EXPECT_EQ(t.log.count("[MAINMENU]:create"), 1);
    EXPECT_FALSE(t.app->net().isListening());
    EXPECT_FALSE(menu()->handedOver());
    EXPECT_FALSE(menu()->screen().waitingLine->isVisible()) << "nothing of the last visit is left";
    EXPECT_TRUE(menu()->hintShown());

    // The same game is selected again 500 ms after the show, and applied 2.5 s after that.
    t.time.advance(MainMenuPage::AUTO_SELECT_AFTER_MS);
    EXPECT_TRUE(t.log.contains("[MainMenuPage] auto selecting last interface id 7"));
    EXPECT_FALSE(menu()->hintShown());
    EXPECT_EQ(menu()->screen().tile(INTERFACE_F12017)->face->fillColor(), colours::TILE_SELECTED);
    // The automatic choice goes through the same two delays as a touch, so the listener stays
    // closed until the last of the 2500 ms.
    t.time.advance(kTexts + kApply - 1);
    EXPECT_FALSE(t.app->net().isListening());
    t.time.advance(1);
    EXPECT_TRUE(t.app->net().isListening());
    t.app->core().triggerModelEvent(EVENT_DATA_UPDATE);
    t.time.advance(200);
    EXPECT_EQ(t.current(), "vehiclePage");
    // One hand-over in each of the two visits.
    EXPECT_EQ(config().getValue(keys::AppStartCount), 2);
}

TEST_F(MenuTest, SharedMemoryIsShownAsTheTransmitterAndStillHandsOverThroughProjectCars2)
{
    start();
    // Shared memory has no tile to touch, so it is set on the frame and the menu is visited again
    // to let the automatic selection pick it up.
    frame().SetInterface(INTERFACE_PCARS2_SHAREDMEM);
    t.scenes.gotoScene("vehiclePage");
    t.time.advance(200);
    t.scenes.gotoScene("mainmenuPage");
    t.time.advance(MainMenuPage::AUTO_SELECT_AFTER_MS + kTexts);
    const MainMenuView& v = menu()->screen();
    EXPECT_EQ(waiting(), "Waiting for VL Transmitter Signal...");
    EXPECT_TRUE(v.deviceGroupLine->isVisible());
    for (const TileView& tile : v.tiles)
        EXPECT_EQ(tile.face->fillColor(), colours::TILE) << tile.tile->interfaceCode;
    EXPECT_EQ(menu()->setupPage(), std::nullopt);
    t.time.advance(kApply);
    t.app->core().triggerModelEvent(EVENT_DATA_UPDATE);
    EXPECT_TRUE(menu()->handedOver());
}

TEST_F(MenuTest, PortOverrideAndSenderFilterNotices)
{
    nlohmann::json settings = testing::tipsConfirmed();
    settings["PortOverride_Interface11"] = 1999; // announced, though the receiver ignores it
    settings["PortOverride_Interface8"] = 30000;
    settings["IPFilter"] = "127.1.1.50";
    start({"android", false}, settings);
    selectGame(INTERFACE_F12018);
    EXPECT_EQ(notice(), "Using Alternate Port 1999");
    // 1999 is below the accepted range, so the receiver stays on the game's default port while the
    // notice still names the stored one.
    EXPECT_EQ(t.app->net().connectedPort(), 20777);

    tapTile(INTERFACE_PCARS2);
    // The notice arrives with the texts, so the apply delay need not pass before it is read.
    t.time.advance(kTexts);
    EXPECT_EQ(notice(), "Using IP Filter: 127.1.1.50") << "the filter's notice replaces the port's";
    EXPECT_TRUE(t.log.contains("127.1.1.50"));
}

} // namespace
} // namespace velkor::menu
