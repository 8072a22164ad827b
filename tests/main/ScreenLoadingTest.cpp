/*
 * Starts the assembled app and moves its time forward by hand to check how the pages are loaded,
 * torn down and built again. The evidence is the current scene, the log lines and the number of
 * registered data callbacks, so a step that is skipped or runs out of order shows up. The timed
 * checks stop one millisecond short of a deadline and then cross it, which pins the delay from
 * both sides. The resize and cursor cases depend on what was advanced before them, so a changed
 * step shifts every later expectation in that test.
 */
#include "AppHarness.h"

#include "app/ConfigManager.h"
#include "app/CursorAutoHide.h"
#include "app/DataProcessor.h"
#include "app/Frame.h"
#include "app/ScreenLoader.h"
#include "app/TapLabel.h"
#include "dashboards/DashboardPageStandIn.h"
#include "dashboards/RacePage.h"
#include "model/Constants.h"
#include "model/TelemetryHub.h"
#include "platform/DisplayText.h"

namespace velkor {
namespace {

using dashboards::DashboardPageStandIn;
using test::TestApp;

/// Whether a text is shown anywhere on the stage.
bool showsText(platform::DisplayGroup& group, const QString& text)
{
    // Depth first, in child order. A hidden child is skipped together with everything below it, so
    // a visible text inside a hidden group does not count. The visibility of the group passed in
    // is not tested.
    for (platform::DisplayObject* child : group.children()) {
        if (!child->isVisible())
            continue;
        if (auto* t = dynamic_cast<platform::DisplayText*>(child); t && t->text() == text)
            return true;
        if (auto* g = dynamic_cast<platform::DisplayGroup*>(child); g && showsText(*g, text))
            return true;
    }
    return false;
}

TEST(ScreenLoading, LoadAppScreensLogsEachPageThenGoesToTheMenu)
{
    TestApp t;
    // Just two of the four fonts are stored, one as a file and one by the system font's name. The
    // text and lap time fonts must then come out as the bold system font.
    t.storeSettings({{"FontNumeric", "fonts/dash2.ttf"}, {"FontGear", "systemFont"}});
    t.start({"android", false});
    const std::vector<std::string> loads = {" - Loading vehicle page..",
                                            " - Loading race page..",
                                            " - Loading lite Hud page..",
                                            " - Loading timing page..",
                                            " - Loading graph page..",
                                            " - Loading map page..",
                                            " - Loading starting scene: mainmenuPage.."};
    // Finds the lines as an ordered subsequence: `next` moves on only when the awaited line comes,
    // so other lines may stand between them. A missing or misplaced line stops it, and the count
    // stays below 7.
    std::size_t next = 0;
    for (const std::string& line : t.log.lines) {
        if (next < loads.size() && line == "0" + loads[next])
            ++next;
    }
    EXPECT_EQ(next, loads.size());
    const FrameContext& g = t.app->globals();
    EXPECT_EQ(g.FONT_TEXT, platform::Font::systemBold());
    EXPECT_EQ(g.FONT_NUMERIC, platform::Font::file("fonts/dash2.ttf"));
    EXPECT_EQ(g.FONT_LAPTIMES, platform::Font::systemBold());
    EXPECT_EQ(g.FONT_GEAR, platform::Font::system());
    EXPECT_FALSE(t.app->screens().reloading());
}

TEST(ScreenLoading, ReloadRebuildsEveryPageThroughTheInterstitial)
{
    TestApp t;
    t.start({"android", false});
    t.time.advance(600); // the menu registers its data callback 500 ms after it shows
    // Kept for the end of the test, where the same total shows that the rebuilt pages registered
    // again and that no callback of a removed page stayed behind.
    const std::size_t callbacks = t.app->core().dataCallbacks().size();
    EXPECT_EQ(callbacks, 7u); // the hub's, five pages' (the light HUD registers while shown) and the menu's
    t.app->frame().SetInterface(INTERFACE_F12016);
    t.app->frame().processSignalFunc(SIGNAL_RACE_PAGE);
    t.time.advance(200);
    auto* race = t.sceneAs<dashboards::RacePage>("racePage");
    ASSERT_NE(race, nullptr);
    EXPECT_EQ(race->lastLayout(), 2) << "the stored default";
    // Moves the layout from the default 2 to 1. Without this change the check after the reload
    // could not tell a stored choice from the default.
    t.app->core().triggerSignalCallbacks(SIGNAL_NEXT_LAYOUT);
    EXPECT_EQ(race->lastLayout(), 1);

    t.log.lines.clear();
    t.app->screens().ReLoadAppScreens();
    t.app->screens().ReLoadAppScreens(true); // a request during a reload is dropped
    EXPECT_TRUE(t.app->screens().reloading());
    // The old page stays up for the whole delay: at 249 ms the race page is still current, at 250
    // ms the interstitial replaces it.
    t.time.advance(249);
    EXPECT_EQ(t.current(), "racePage");
    t.time.advance(1);
    EXPECT_EQ(t.current(), "reloadScenes");
    EXPECT_TRUE(showsText(t.stage.root(), "Loading App Pages.."));
    t.time.advance(100); // the pages go
    for (std::string_view page : DASHBOARD_SCENES)
        EXPECT_EQ(t.scenes.scene(std::string(page)), nullptr) << page;
    EXPECT_EQ(t.app->core().dataCallbacks().size(), 1u); // only the hub's own
    // The screen load comes 500 ms after the pages went, so 499 ms must still show the
    // interstitial. In all, the reload takes 250 + 100 + 500 = 850 ms.
    t.time.advance(499);
    EXPECT_EQ(t.current(), "reloadScenes");
    t.time.advance(1); // LoadAppScreens
    EXPECT_EQ(t.current(), "mainmenuPage");
    EXPECT_FALSE(t.app->screens().reloading());
    t.time.advance(10);
    EXPECT_EQ(t.scenes.scene("reloadScenes"), nullptr);
    // Long enough for the menu's late registration, which comes 500 ms after it shows. Counting
    // earlier would miss one callback.
    t.time.advance(600);
    EXPECT_EQ(t.app->core().dataCallbacks().size(), callbacks);
    EXPECT_FALSE(showsText(t.stage.root(), "Loading App Pages.."));

    const std::vector<std::string> expected = {
        "[RELOADSCENES]:create",   "[RELOADSCENES]:willShow", "[RELOADSCENES]:didShow", "[RACE]:destroy",
        "[RELOADSCENES]:willHide", "[RELOADSCENES]:didHide",  "[RELOADSCENES]:destroy"};
    // The same ordered search as for the load lines. The race page's destroy stands between the
    // interstitial's didShow and willHide, so the old pages must go while the interstitial covers
    // the stage.
    std::size_t next = 0;
    for (const std::string& line : t.log.lines) {
        if (next < expected.size() && line == expected[next])
            ++next;
    }
    EXPECT_EQ(next, expected.size()) << "stopped before " << expected[std::min(next, expected.size() - 1)];

    // The rebuilt page starts from its initial values; the hub kept the interface.
    t.app->frame().processSignalFunc(SIGNAL_RACE_PAGE);
    // The pointer from before the reload belongs to a page that was destroyed, so it has to be
    // looked up again before use.
    race = t.sceneAs<dashboards::RacePage>("racePage");
    ASSERT_NE(race, nullptr);
    EXPECT_EQ(race->lastLayout(), 1) << "the layout chosen before the reload was stored";
    EXPECT_EQ(t.app->hub().currentInterface(), INTERFACE_F12016);
}

TEST(ScreenLoading, ReloadIsDroppedOnTheDesktopLoginPageUnlessForced)
{
    TestApp t;
    t.start();
    ASSERT_EQ(t.current(), "loginPage");
    t.app->screens().ReLoadAppScreens();
    EXPECT_FALSE(t.app->screens().reloading());
    t.app->screens().ReLoadAppScreens(true);
    EXPECT_TRUE(t.app->screens().reloading());
    // The forced reload runs through the same three waits, 850 ms, and ends on the menu although
    // the login was not completed.
    t.time.advance(250 + 100 + 500);
    EXPECT_EQ(t.current(), "mainmenuPage");
}

TEST(ScreenLoading, DesktopWindowModeFollowsTheSetting)
{
    for (const bool windowed : {false, true}) {
        SCOPED_TRACE(windowed);
        TestApp t;
        if (windowed)
            t.storeSettings({{"WindowedMode", true}});
        t.start();
        // Starting the app already sets a window mode for the login page. Clearing the record
        // leaves just what the screen load does once the login is skipped.
        t.window.calls.clear();
        ASSERT_TRUE(t.skipLogin());
        EXPECT_EQ(t.current(), "mainmenuPage");
        EXPECT_EQ(t.window.calls, windowed ? std::vector<std::string>{} : std::vector<std::string>{"fullScreen"});
        EXPECT_EQ(t.log.contains("Win32 - Launching in FULLSCREEN mode"), !windowed);
        EXPECT_EQ(t.log.contains("Win32 - Launching in WINDOWED mode"), windowed);
        // Full screen listens too: a window manager may apply it after the stage was computed.
        EXPECT_TRUE(t.app->screens().listeningForResize());
    }
}

TEST(ScreenLoading, ResizesAreDebounced)
{
    TestApp t;
    t.storeSettings({{"WindowedMode", true}});
    t.start();
    // Loads the screens directly, past the login page, and sets the zero point of the times below.
    // The first resize comes at 500 ms and is put off by 750 ms to 1250 ms. The one at 600 ms adds
    // no second check. At 1250 ms it is put off by 1500 ms, so the re-layout comes at 2750 ms.
    t.app->screens().LoadAppScreens();
    ASSERT_TRUE(t.app->screens().listeningForResize());

    t.time.advance(500);
    t.input.resized();
    EXPECT_TRUE(t.log.contains("trigger resize event in 750 ms"));
    t.time.advance(100);
    t.input.resized();   // absorbed by the pending re-check
    t.time.advance(650); // 1250 ms after the last re-layout: deferred once more
    EXPECT_TRUE(t.log.contains("trigger resize event in 1500 ms"));
    EXPECT_FALSE(t.log.contains("Size has changed"));
    t.time.advance(1499);
    EXPECT_FALSE(t.app->screens().reloading());
    t.time.advance(1);
    EXPECT_TRUE(t.log.contains("Size has changed, re-layout app window"));
    EXPECT_TRUE(t.app->screens().reloading());
    EXPECT_FALSE(t.app->screens().listeningForResize()); // until the reload's screen load

    t.time.advance(250 + 100 + 500);
    ASSERT_TRUE(t.app->screens().listeningForResize());
    // The earlier lines hold both messages tested below, so they must go before the next resize.
    t.log.lines.clear();
    // The quiet time counts from the re-layout, not from the end of the reload it started. The
    // reload has already used 850 ms of it, which leaves 1650 ms.
    t.time.advance(2500 - 850); // 2500 ms after the last re-layout: at once
    t.input.resized();
    EXPECT_TRUE(t.log.contains("Size has changed, re-layout app window"));
    EXPECT_FALSE(t.log.contains("trigger resize event"));
}

TEST(ScreenLoading, CursorHidesAfterFiveQuietSecondsAndComesBackWithTheMouse)
{
    TestApp t;
    t.start();
    int shown = 0;
    int hidden = 0;
    // Both callbacks hold references to the local counters, which are destroyed before `t`. They
    // are taken out again further down.
    t.app->cursor().GLOBALFUNC_setShowMouseCursorCallback([&] { ++shown; });
    t.app->cursor().GLOBALFUNC_setHideMouseCursorCallback([&] { ++hidden; });
    t.time.advance(4999);
    EXPECT_FALSE(t.app->globals().bCursorHidden);
    t.time.advance(1);
    EXPECT_TRUE(t.app->globals().bCursorHidden);
    EXPECT_FALSE(t.window.cursorVisible);
    EXPECT_EQ(hidden, 1);
    EXPECT_FALSE(t.app->cursor().timerRunning());

    t.input.mouse({platform::MouseEventType::Move, 10, 10});
    EXPECT_FALSE(t.app->globals().bCursorHidden);
    EXPECT_TRUE(t.window.cursorVisible);
    EXPECT_EQ(shown, 1);
    t.time.advance(3999);
    EXPECT_FALSE(t.app->globals().bCursorHidden);
    t.time.advance(1); // exactly four seconds after the event that showed it
    EXPECT_TRUE(t.app->globals().bCursorHidden);
    EXPECT_EQ(hidden, 2);

    // Without callbacks it works the same; after a screen load the next tick hides it.
    t.app->cursor().GLOBALFUNC_setShowMouseCursorCallback({});
    t.app->cursor().GLOBALFUNC_setHideMouseCursorCallback({});
    // A button press brings the cursor back just as a move does. The counters must stay at 1 and 2
    // from here on, since the callbacks are gone.
    t.input.mouse({platform::MouseEventType::Down, 10, 10, true});
    EXPECT_FALSE(t.app->globals().bCursorHidden);
    t.app->screens().LoadAppScreens();
    t.time.advance(1000);
    EXPECT_TRUE(t.app->globals().bCursorHidden);
    EXPECT_EQ(shown, 1);
    EXPECT_EQ(hidden, 2);
}

TEST(ScreenLoading, NoCursorHandlingOffTheDesktopOrInTheSimulator)
{
    // The second platform is a desktop by name but runs as the simulator, so the name alone must
    // not switch on the cursor handling or the window mode. Ten seconds is twice the time after
    // which the desktop cursor hides.
    for (const PlatformInfo& platform : {PlatformInfo{"android", false}, PlatformInfo{"linux", true}}) {
        SCOPED_TRACE(platform.name);
        TestApp t;
        t.start(platform);
        t.app->screens().LoadAppScreens();
        t.time.advance(10000);
        t.input.mouse({platform::MouseEventType::Move, 1, 1});
        EXPECT_FALSE(t.app->globals().bCursorHidden);
        EXPECT_TRUE(t.window.cursorVisible);
        EXPECT_FALSE(t.log.contains("Win32 - Launching"));
    }
}

} // namespace
} // namespace velkor
