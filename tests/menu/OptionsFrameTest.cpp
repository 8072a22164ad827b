/*
 * Checks the overlay's outer behaviour: the tab it starts on, the arrows between tabs, the ways
 * out of it and what the scene beneath notices. Each test starts the app over a fake parent, lets
 * the relay open the overlay by advancing the fake clock, and then taps real controls. Results are
 * read from the recorded parent calls, the log, the settings store and the current scene. An
 * overlay pointer holds only until the overlay closes, so a test that makes several visits fetches
 * a new one each time.
 */
#include "OptionsFixture.h"
#include "platform/InputEvents.h"
#include <algorithm>

#include "model/Constants.h"
#include "platform/DisplayImage.h"
#include "platform/DisplayRect.h"
#include "widgets/UIControl_Button.h"

namespace velkor::menu {
namespace {

using testing::OptionsTest;

// A page hint and what the overlay must show for it. The tab counts from 1; prev and next are the
// arrows' alphas, 0.3 where the walk ends on that side and 0.7 where it goes on.
struct StartCase
{
    const char* name;
    nlohmann::json params;
    int tab;
    double prev;
    double next;
    bool back;
};

TEST_F(OptionsTest, StartTabFollowsThePageHintWithArrowsAndBackToMenu)
{
    start();
    // The car and graph hints open tab 1 just as no hint does. They differ from it only in the
    // back button, which shows in each case that names a page.
    const StartCase cases[] = {
        {"none", nlohmann::json(), 1, 0.3, 0.7, false},
        {"car", {{"page", PAGE_CAR}}, 1, 0.3, 0.7, true},
        {"graph", {{"page", PAGE_GRAPH}}, 1, 0.3, 0.7, true},
        {"litehud", {{"page", PAGE_LITEHUD}}, 3, 0.7, 0.7, true},
        {"timing", {{"page", PAGE_TIMING}}, 5, 0.7, 0.7, true},
        {"map", {{"page", PAGE_MAP}}, 4, 0.7, 0.7, true},
    };
    for (const StartCase& c : cases) {
        SCOPED_TRACE(c.name);
        OptionsPage* o = open(c.params);
        ASSERT_NE(o, nullptr);
        EXPECT_EQ(o->currentTab(), c.tab);
        // Exactly one layer may be visible. Tabs count from 1 but tabLayers from 0, hence the tab
        // - 1.
        for (int tab = 1; tab <= 6; ++tab)
            EXPECT_EQ(o->tabLayers[static_cast<std::size_t>(tab - 1)]->isVisible(), tab == c.tab);
        EXPECT_DOUBLE_EQ(o->prevArrow->alpha(), c.prev);
        EXPECT_DOUBLE_EQ(o->nextArrow->alpha(), c.next);
        EXPECT_EQ(o->backButton->isVisible(), c.back);
        EXPECT_EQ(o->exitButton, nullptr) << "a phone has no Exit App";
        EXPECT_FALSE(o->captureLayer->isVisible());
        ok();
        EXPECT_EQ(options(), nullptr);
    }
}

TEST_F(OptionsTest, ArrowsWalkTheTabsSkippingTab4AndDoNothingAtTheEnds)
{
    start();
    OptionsPage* o = open();
    struct Step
    {
        bool next;
        int tab;
        double prev;
        double nextAlpha;
    };
    // Going right the tabs are 1, 2, 3, 5, 6 and going left the same in reverse. The repeated rows
    // for 6 and 1 tap the dimmed arrow at an end, where tab and alphas must stay as they are.
    const Step walk[] = {{true, 2, 0.7, 0.7},  {true, 3, 0.7, 0.7},  {true, 5, 0.7, 0.7},  {true, 6, 0.7, 0.3},
                         {true, 6, 0.7, 0.3},  {false, 5, 0.7, 0.7}, {false, 3, 0.7, 0.7}, {false, 2, 0.7, 0.7},
                         {false, 1, 0.3, 0.7}, {false, 1, 0.3, 0.7}};
    for (const Step& s : walk) {
        tap(s.next ? o->nextArrow : o->prevArrow);
        EXPECT_EQ(o->currentTab(), s.tab);
        EXPECT_DOUBLE_EQ(o->prevArrow->alpha(), s.prev);
        EXPECT_DOUBLE_EQ(o->nextArrow->alpha(), s.nextAlpha);
    }
    ok();
    // Tab 4 is left for 5 or 3, and not reached again.
    o = open({{"page", PAGE_MAP}});
    tap(o->nextArrow);
    EXPECT_EQ(o->currentTab(), 5);
    tap(o->prevArrow);
    EXPECT_EQ(o->currentTab(), 3);
    tap(o->nextArrow);
    EXPECT_EQ(o->currentTab(), 5);
    ok();
    o = open({{"page", PAGE_MAP}});
    tap(o->prevArrow);
    EXPECT_EQ(o->currentTab(), 3);
    // A touch that ends on the panel does nothing.
    tap(o->panel);
    EXPECT_EQ(o->currentTab(), 3);
}

TEST_F(OptionsTest, OneVisitGivesTheParentTwoPairsWithTheRefreshBeforeTheSecondEnd)
{
    // One stored keyboard assignment gives the key map one entry, so its emptying and its
    // rebuilding can both be seen in the size.
    start({{"NextPagePadType", "Keyboard"}, {"NextPagePadValue", "n"}});
    ASSERT_EQ(t.app->frame().keyMap().size(), 1u);
    t.log.lines.clear();
    // Shows the relay without advancing the clock, so its own "began" can be checked before the
    // real overlay replaces it.
    showRelay({{"page", PAGE_CAR}});
    EXPECT_EQ(t.scenes.overlayName(), "loadingOptionsPage");
    EXPECT_EQ(calls, (std::vector<std::string>{"began"}));
    t.time.advance(OptionsRelayScene::OPEN_AFTER_MS);
    ASSERT_NE(options(), nullptr);
    EXPECT_EQ(t.scenes.overlay()->params(), (nlohmann::json{{"page", PAGE_CAR}}));
    EXPECT_EQ(calls, (std::vector<std::string>{"began", "ended", "began"}));
    EXPECT_TRUE(t.app->frame().keyMap().empty()) << "keys do nothing while the overlay shows";
    ok();
    EXPECT_EQ(t.scenes.overlayName(), "");
    EXPECT_EQ(calls, (std::vector<std::string>{"began", "ended", "began", "refreshConfig", "ended"}));
    EXPECT_EQ(t.app->frame().keyMap().size(), 1u) << "the hub's refresh rebuilt the key map";
    // The relay has to be destroyed before the options page is created; the two do not overlap.
    const std::vector<std::string> steps = {
        "[loadingOptionsPage]:create",   "[loadingOptionsPage]:willShow", "[loadingOptionsPage]:didShow",
        "[loadingOptionsPage]:willHide", "[loadingOptionsPage]:didHide",  "[loadingOptionsPage]:destroy",
        "[OptionsPage]:create",          "[OptionsPage]:willShow",        "[OptionsPage]:didShow",
        "[OptionsPage]:willHide",        "[OptionsPage]:didHide",         "[OptionsPage]:destroy"};
    std::vector<std::string> seen;
    for (const std::string& line : t.log.lines) {
        // rfind with position 0 matches only at the start of the line, so this keeps the two
        // scenes' lifecycle lines and skips other logging.
        if (line.rfind("[loadingOptionsPage]:", 0) == 0 || line.rfind("[OptionsPage]:", 0) == 0)
            seen.push_back(line);
    }
    EXPECT_EQ(seen, steps);
}

TEST(OptionsNoRefresh, WithoutTheHubsRefreshTheParentHearsTheEndAtOnce)
{
    testing::OptionsRig r;
    // The last argument leaves the refresh hook null. The hide must cope with that and still
    // report the end to the parent.
    r.start({}, {"android", false}, false);
    r.open();
    r.ok();
    EXPECT_EQ(r.calls, (std::vector<std::string>{"began", "ended", "began", "ended"}));
}

TEST_F(OptionsTest, APageChangeWithinTheRelaysWaitLeavesNoOverlay)
{
    start();
    showRelay({{"page", PAGE_CAR}});
    t.time.advance(95); // the relay's removal, 10 ms after its hide, would come after its 100 ms
    t.scenes.gotoScene(OTHER, {platform::SceneEffect::None, 0, {}});
    // Runs well past the relay's 100 ms. An opening still pending after the page change would put
    // the overlay over the new scene here.
    t.time.advance(200);
    EXPECT_EQ(t.current(), OTHER);
    EXPECT_EQ(t.scenes.overlayName(), "");
    EXPECT_EQ(options(), nullptr);
    EXPECT_EQ(t.scenes.scene(std::string(OptionsRelayScene::NAME)), nullptr);
}

// The first OK at 0 ms sets the close for 100 ms. If the second one at 50 ms restarted the wait,
// the overlay would still be there at 100; if it added a close, the parent would hear a second
// end.
TEST_F(OptionsTest, ASecondOkStartsNoSecondCloseAndTouchesActUntilTheHide)
{
    start();
    OptionsPage* o = open();
    tap(o->okButton);
    t.time.advance(50);
    tap(o->okButton);
    tap(o->tabs().speed.second); // still acts after OK
    EXPECT_TRUE(config().isOn(keys::UseMph));
    t.time.advance(50);
    EXPECT_EQ(options(), nullptr);
    EXPECT_EQ(calls, (std::vector<std::string>{"began", "ended", "began", "refreshConfig", "ended"}));
    // The parent is shown again and nothing else follows.
    calls.clear();
    t.time.advance(500);
    EXPECT_TRUE(calls.empty());
}

TEST_F(OptionsTest, BackToMenuStoresNoSliderKeepsTogglesAndGoesToTheMenuAtOnce)
{
    start();
    OptionsPage* o = open({{"page", PAGE_CAR}});
    // Changes only the slider widget. Leaving by the back button must not write the 9, while the
    // clock box tapped next is kept.
    o->tabs().slider("FuelWarningLapsLeft")->setValue(9);
    tap(o->tabs().clockBox);
    t.log.lines.clear();
    tap(o->backButton->background());
    EXPECT_EQ(t.current(), "mainmenuPage") << "no transition";
    EXPECT_EQ(options(), nullptr);
    EXPECT_TRUE(config().getValue("FuelWarningLapsLeft").is_null());
    EXPECT_TRUE(config().isOn(keys::ShowClock));
    EXPECT_NE(
        std::find(t.log.lines.begin(), t.log.lines.end(), "Options [BACK TO MENU Button], returning to main menu page"),
        t.log.lines.end());
}

TEST_F(OptionsTest, ExitAppOnTheDesktopAsksThePlatformToQuit)
{
    start({}, {"linux", false});
    t.scenes.gotoScene(PARENT, {platform::SceneEffect::None, 0, {}});
    OptionsPage* o = open();
    ASSERT_NE(o->exitButton, nullptr);
    EXPECT_TRUE(o->exitButton->isVisible());
    tap(o->exitButton->background());
    // The quit is a fake that counts its calls, so the test goes on after it.
    EXPECT_EQ(t.exits, 1);
}

// The same key press is sent twice. The first finds the map emptied by the open overlay and does
// nothing; closing with OK rebuilds the map through the hub's refresh, and the second opens the
// race page.
TEST_F(OptionsTest, AKeyMappedToAPageDoesNothingWhileTheOverlayShowsAndWorksAfter)
{
    start({{"RacePagePadType", "Keyboard"}, {"RacePagePadValue", "r"}});
    t.app->frame().SetInterface(INTERFACE_F12016);
    open();
    t.input.key({platform::KeyPhase::Down, "r"});
    t.input.key({platform::KeyPhase::Up, "r"});
    EXPECT_EQ(t.current(), PARENT);
    ok();
    t.input.key({platform::KeyPhase::Down, "r"});
    t.input.key({platform::KeyPhase::Up, "r"});
    EXPECT_EQ(t.current(), "racePage");
}

} // namespace
} // namespace velkor::menu
