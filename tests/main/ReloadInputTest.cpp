// A screen reload whatever input arrives while it runs: it ends on the main menu with every page made anew, the
// reload flag cleared and the resize listener back. Also the full-screen re-layout once the window has settled, and
// the resume rule on the login page.

#include "AppHarness.h"

#include "app/DataProcessor.h"
#include "app/Frame.h"
#include "app/NetworkManager.h"
#include "dashboards/VehiclePage.h"
#include "model/Constants.h"
#include "platform/DisplayText.h"

#include <functional>

namespace velkor {
namespace {

using test::TestApp;

constexpr const char* kOldMark = "velkorTestOldScene";
constexpr const char* kIgnored = "[MAIN] screens are reloading, ignoring";

/// The main menu and the six pages.
std::vector<std::string> reloadedScenes()
{
    std::vector<std::string> names = {std::string(scenes::MainMenuPage)};
    for (std::string_view page : DASHBOARD_SCENES)
        names.emplace_back(page);
    return names;
}

/// Marks every loaded scene of the reload, so a scene that survives it can be told from one made anew.
void markOldScenes(TestApp& t)
{
    for (const std::string& name : reloadedScenes())
        if (platform::Scene* scene = t.scenes.scene(name))
            scene->view().setProperty(kOldMark, true);
}

/// The scenes that are missing or not made anew since markOldScenes.
std::vector<std::string> notMadeAnew(TestApp& t)
{
    std::vector<std::string> out;
    for (const std::string& name : reloadedScenes()) {
        platform::Scene* scene = t.scenes.scene(name);
        if (scene == nullptr || scene->view().property(kOldMark).isValid())
            out.push_back(name);
    }
    return out;
}

/// The desktop app in a window on the main menu, F1 2016 selected, "f9" mapped to the race page, on the vehicle
/// page; 2.5 s after start, so that a resize re-lays out at once.
void startOnTheVehiclePage(TestApp& t, PlatformInfo platform)
{
    t.storeSettings({{"WindowedMode", true}});
    t.start(platform);
    if (t.current() == scenes::LoginPage) {
        ASSERT_TRUE(t.skipLogin());
    }
    ASSERT_EQ(t.current(), scenes::MainMenuPage);
    t.time.advance(600); // the menu sets up the hub
    t.app->frame().SetInterface(INTERFACE_R3E);
    t.app->frame().addKeyToKeyMap("f9", SIGNAL_RACE_PAGE);
    t.app->frame().processSignalFunc(SIGNAL_VEHICLE_PAGE);
    t.time.advance(1900);
    ASSERT_EQ(t.current(), scenes::VehiclePage);
}

void key(TestApp& t, const char* name)
{
    t.input.key({platform::KeyPhase::Down, name});
    t.input.key({platform::KeyPhase::Up, name});
}

TEST(ReloadInput, EveryInputDuringTheInterstitialStillEndsOnTheMenuWithEveryPageMadeAnew)
{
    struct Input
    {
        const char* name;
        PlatformInfo platform;
        std::function<void(TestApp&)> send;
        long ignoredLines; // the interstitial consumes taps: no turn to ignore
    };
    const Input inputs[] = {
        {"tap",
         {"linux", false},
         [](TestApp& t) {
             t.tap({480, 320});
         },
         0},
        {"mapped key", {"linux", false}, [](TestApp& t) { key(t, "f9"); }, 1},
        {"btnFunc 200",
         {"linux", false},
         [](TestApp& t) {
             t.app->hub().onTCPClientReceive({"UDP_ClientReceive", nlohmann::json{{"net", {"btnFunc", 0, 200}}}});
         },
         1},
        {"back key", {"android", false}, [](TestApp& t) { key(t, "back"); }, 1},
    };
    for (const Input& input : inputs) {
        for (const std::int64_t at : {10, 150, 450}) {
            SCOPED_TRACE(std::string(input.name) + " at " + std::to_string(at) + " ms");
            TestApp t;
            startOnTheVehiclePage(t, input.platform);
            const bool desktop = input.platform.isDesktop();
            if (desktop)
                t.input.resized();
            else
                t.app->screens().ReLoadAppScreens();
            ASSERT_TRUE(t.app->screens().reloading());
            t.time.advance(ScreenLoader::RELOAD_DELAY_MS);
            ASSERT_EQ(t.current(), RELOAD_SCENE);
            markOldScenes(t);
            t.time.advance(at);
            t.log.lines.clear();
            input.send(t);
            t.time.advance(1);
            EXPECT_EQ(t.current(), RELOAD_SCENE) << "the interstitial stays";
            EXPECT_EQ(t.log.count(kIgnored), input.ignoredLines);

            t.time.advance(1000);
            EXPECT_EQ(t.current(), scenes::MainMenuPage);
            EXPECT_EQ(notMadeAnew(t), std::vector<std::string>{});
            EXPECT_TRUE(t.log.contains(" - Loading vehicle page.."));
            EXPECT_TRUE(t.log.contains("[RELOADSCENES]:destroy"));
            EXPECT_EQ(t.scenes.scene(std::string(RELOAD_SCENE)), nullptr);
            EXPECT_FALSE(t.app->screens().reloading());
            EXPECT_EQ(t.app->hub().currentInterface(), INTERFACE_R3E);

            // Nothing is left half done: input turns pages again, a later resize reloads again.
            t.app->frame().processSignalFunc(SIGNAL_RACE_PAGE);
            EXPECT_EQ(t.current(), scenes::RacePage);
            if (desktop) {
                EXPECT_TRUE(t.app->screens().listeningForResize());
                t.time.advance(ScreenLoader::RESIZE_QUIET_MS);
                t.input.resized();
                EXPECT_TRUE(t.app->screens().reloading());
            }
        }
    }
}

TEST(ReloadInput, TapOnAPageJustBeforeTheInterstitialIsIgnoredOnce)
{
    TestApp t;
    startOnTheVehiclePage(t, {"linux", false});
    t.input.resized();
    t.time.advance(100);
    t.log.lines.clear();
    t.tap({480, 320}); // the vehicle page lets every tap through to the frame
    t.time.advance(1);
    EXPECT_EQ(t.current(), scenes::VehiclePage);
    EXPECT_EQ(t.log.count(kIgnored), 1);
    t.time.advance(1000);
    EXPECT_EQ(t.current(), scenes::MainMenuPage);
    EXPECT_FALSE(t.app->screens().reloading());
}

TEST(ReloadInput, InterstitialLeftByAnyOtherSceneChangeIsShownAgain)
{
    for (const std::int64_t at : {10, 150}) { // before and after the pages were removed
        SCOPED_TRACE(at);
        TestApp t;
        startOnTheVehiclePage(t, {"linux", false});
        t.input.resized();
        t.time.advance(ScreenLoader::RELOAD_DELAY_MS);
        markOldScenes(t);
        t.time.advance(at);
        t.scenes.gotoScene(std::string(scenes::VehiclePage)); // a path the reload does not know of
        EXPECT_EQ(t.current(), scenes::VehiclePage);
        EXPECT_TRUE(t.log.contains("[MAIN] reload interrupted before the screens were loaded"));
        t.time.advance(1);
        EXPECT_EQ(t.current(), RELOAD_SCENE);
        t.time.advance(1000);
        EXPECT_EQ(t.current(), scenes::MainMenuPage);
        EXPECT_EQ(notMadeAnew(t), std::vector<std::string>{});
        EXPECT_FALSE(t.app->screens().reloading());
        EXPECT_TRUE(t.app->screens().listeningForResize());
    }
}

TEST(ReloadInput, FullScreenAppliedLateReLaysOutOnceForTheSettledSize)
{
    TestApp t;
    t.start(); // desktop, full screen (no "WindowedMode")
    ASSERT_TRUE(t.skipLogin());
    ASSERT_EQ(t.current(), scenes::MainMenuPage);
    EXPECT_EQ(t.app->globals().STAGE_WIDTH, 960) << "laid out before the window went full screen";
    t.time.advance(50);
    t.log.lines.clear();

    // The window manager applies full screen: the window grows to 1920 x 1080, in two steps.
    t.stage.setScreenSize({1920, 1000});
    t.input.resized();
    t.time.advance(30);
    t.stage.setScreenSize({1920, 1080});
    t.input.resized();
    const double width = t.stage.actualContentSize().width();
    ASSERT_GT(width, 1100);
    t.time.advance(ScreenLoader::RESIZE_QUIET_MS + ScreenLoader::RESIZE_RECHECK_EXTRA_MS);
    EXPECT_EQ(t.log.count("Size has changed, re-layout app window"), 1);
    t.time.advance(ScreenLoader::RELOAD_DELAY_MS + 600);
    ASSERT_EQ(t.current(), scenes::MainMenuPage);
    EXPECT_FALSE(t.app->screens().reloading());
    const FrameContext& g = t.app->globals();
    EXPECT_NEAR(g.STAGE_WIDTH, width, 1e-9);
    EXPECT_NEAR(g.STAGE_LEFT, t.stage.screenOrigin().x(), 1e-9);

    // The pages made anew for that stage: the vehicle page's names start at the left edge of the screen.
    t.app->frame().SetInterface(INTERFACE_F12016);
    t.app->frame().processSignalFunc(SIGNAL_VEHICLE_PAGE);
    auto* vehicle = t.sceneAs<dashboards::VehiclePage>("vehiclePage");
    ASSERT_NE(vehicle, nullptr);
    EXPECT_NEAR(vehicle->car().carName->x(), -g.HALF_WIDTH + 4, 1e-9);

    // The size stays: no further reload, however many resize events come.
    t.log.lines.clear();
    for (int i = 0; i < 3; ++i) {
        t.input.resized();
        t.time.advance(ScreenLoader::RESIZE_QUIET_MS + 500);
    }
    EXPECT_FALSE(t.log.contains("Size has changed"));
    EXPECT_FALSE(t.log.contains("trigger resize event"));
    EXPECT_FALSE(t.app->screens().reloading());
    EXPECT_EQ(t.current(), scenes::VehiclePage);
}

TEST(ReloadInput, ResumeAfterALongAbsenceKeepsTheLoginPage)
{
    TestApp t;
    t.start();
    ASSERT_EQ(t.current(), scenes::LoginPage);
    t.input.system(platform::SystemEventType::ApplicationSuspend);
    t.wallClock += 901;
    t.input.system(platform::SystemEventType::ApplicationResume);
    EXPECT_EQ(t.current(), scenes::LoginPage);
    EXPECT_FALSE(t.log.contains("Application Resuming, returning to main menu page"));
    // The way on is still through the screen load.
    ASSERT_TRUE(t.skipLogin());
    EXPECT_EQ(t.current(), scenes::MainMenuPage);
    EXPECT_TRUE(t.log.contains(" - Loading vehicle page.."));
}

} // namespace
} // namespace velkor
