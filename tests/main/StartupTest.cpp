/*
 * Starts the app under varied platforms, settings, screen sizes and assets, then checks the state
 * it is left in: log order, first scene, shared globals, sounds, signal order and stage rectangle.
 * Whatever the start reads, such as stored settings, the asset directory, the screen size or the
 * insets, has to be set on the harness before `start`. Table cases build a new app for each row,
 * so nothing carries over from one row to the next.
 */
#include "AppHarness.h"

#include "app/ConfigManager.h"
#include "app/CursorAutoHide.h"
#include "app/DataProcessor.h"
#include "app/Frame.h"
#include "model/Constants.h"
#include "model/TelemetryHub.h"
#include "platform/DisplayRect.h"

#include <algorithm>

namespace velkor {
namespace {

using test::TestApp;

/// Positions of `lines` in the log, in order; -1 for a line that is missing.
std::vector<long> positions(const test::LogCapture& log, const std::vector<std::string>& lines)
{
    std::vector<long> out;
    for (const std::string& wanted : lines) {
        // Matches part of a line and takes its first occurrence. Each search begins at the top of
        // the log, so this function does not enforce the order; the caller compares the positions.
        const auto it = std::find_if(log.lines.begin(), log.lines.end(),
                                     [&](const std::string& l) { return l.find(wanted) != std::string::npos; });
        out.push_back(it == log.lines.end() ? -1 : it - log.lines.begin());
    }
    return out;
}

TEST(Startup, LogsTheSequenceInOrderAndEndsWithTheUpdateCheck)
{
    TestApp t;
    t.start();
    const std::vector<long> at = positions(t.log, {
                                                      "PLATFORM: linux, Version: test 1.0",
                                                      "[DP] addCallback - new callback registered (1 total)",
                                                      "No Config table found",
                                                      "Velkor.. Booting..",
                                                      "Display Resolution Scale Factor: 1.5",
                                                      "[DP] addSignalCallback - new callback registered",
                                                      "[LOGINPAGE]:create",
                                                      "0 - DONE",
                                                      "Checking for app updates..",
                                                      "VLCloud: no web service address set",
                                                  });
    for (std::size_t i = 0; i < at.size(); ++i) {
        // A missing line stops the test here, since comparing its -1 with the neighbours would
        // only add misleading failures. The positions must rise strictly, so two entries may not
        // match the same line.
        ASSERT_GE(at[i], 0) << i;
        if (i > 0) {
            EXPECT_GT(at[i], at[i - 1]) << i;
        }
    }
    // The version check failed on the no-connection path: nothing more is said or shown.
    EXPECT_TRUE(t.fakes.alerts.alerts.empty());
    EXPECT_FALSE(t.log.contains("onCheckForUpdatesResponse"));
    // A normal window at start, and again when the login page shows.
    EXPECT_EQ(t.window.calls, (std::vector<std::string>{"statusBar hidden", "multiTouch on", "normal", "normal"}));
}

TEST(Startup, FirstSceneByPlatformAndStoredLogin)
{
    struct Case
    {
        const char* platform;
        // A null pointer leaves the setting out of the store altogether, so the rows can cover an
        // absent value too.
        const char* loginEmail; // nullptr: not stored
        const char* first;
    };
    const Case cases[] = {
        {"linux", nullptr, "loginPage"},  {"linux", "", "loginPage"},
        {"win32", "", "loginPage"},       {"android", nullptr, "mainmenuPage"},
        {"android", "", "mainmenuPage"},  {"android", "me@example.com", "loginPage"},
        {"ios", nullptr, "mainmenuPage"}, {"ios", "me@example.com", "loginPage"},
    };
    // The desktop platforms open on the login page in every row, while android and ios go straight
    // to the menu when nothing is stored.
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.platform) + " / " + (c.loginEmail ? c.loginEmail : "(none)"));
        TestApp t;
        if (c.loginEmail)
            t.storeSettings({{"LoginEmail", c.loginEmail}});
        t.start({c.platform, false});
        EXPECT_EQ(t.current(), c.first);
        // One flag stands for the whole state: pages, hub and fonts must all be ready when the
        // menu comes first, and all be untouched while the login page waits.
        const bool straight = std::string(c.first) == "mainmenuPage";
        // Straight to the screens: the six pages are loaded behind the menu, whose show loaded the hub's scene.
        for (std::string_view page : DASHBOARD_SCENES)
            EXPECT_EQ(t.scenes.scene(std::string(page)) != nullptr, straight) << page;
        EXPECT_EQ(t.app->hub().initialised(), straight);
        EXPECT_EQ(t.app->globals().FONT_TEXT.has_value(), straight);
    }
}

TEST(Startup, GlobalsAfterStart)
{
    QTemporaryDir assets; // the fake sound service reads nothing: empty files will do
    for (const char* name : {"beep.wav", "beepfast.wav"}) {
        QFile file(assets.filePath(QString::fromLatin1(name)));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    TestApp t;
    // Replaced before the start because the beeps are looked up in this directory while the app
    // starts.
    t.display = platform::DisplayContext(platform::AssetDirectory({assets.path()}));
    t.storeSettings({{"DefaultPlayerName", "Kimi"}, {"HidePageRace", true}});
    t.start({"android", false});
    const FrameContext& g = t.app->globals();
    EXPECT_EQ(g.DEFAULT_PLAYER_NAME, "Kimi");
    EXPECT_EQ(g.degreeSymbol, "\u00B0");
    EXPECT_FALSE(g.bCursorHidden);
    EXPECT_EQ(g.platform.name, "android");
    EXPECT_EQ(g.platformVersion, "test 1.0");
    ASSERT_NE(g.pageDisabled, nullptr);
    // Compares addresses, not contents: the globals point at the frame's own table, so there is no
    // second copy that could fall behind.
    EXPECT_EQ(g.pageDisabled, &t.app->frame().pageDisabled()); // one table for the whole run
    // The race page is disabled by the setting stored above. The map page is disabled too,
    // although this test stores nothing for it.
    const std::map<std::string, bool, std::less<>> expected = {
        {"vehiclePage", false}, {"racePage", true},   {"liteHudPage", false},
        {"timingPage", false},  {"graphPage", false}, {"mapPage", true},
    };
    EXPECT_EQ(*g.pageDisabled, expected);
    // Both beeps are loaded once, before any page is made.
    EXPECT_NE(g.AUDIO_HANDLES.beepSoundA, 0);
    EXPECT_NE(g.AUDIO_HANDLES.beepSoundB, 0);
    ASSERT_EQ(t.fakes.sounds.loaded.size(), 2u);
    EXPECT_NE(t.fakes.sounds.loaded[0].find("beep.wav"), std::string::npos);
    EXPECT_NE(t.fakes.sounds.loaded[1].find("beepfast.wav"), std::string::npos);
    // Off the desktop: no window mode, no cursor timer.
    EXPECT_EQ(t.window.calls, (std::vector<std::string>{"statusBar hidden", "multiTouch on"}));
    EXPECT_FALSE(t.app->cursor().timerRunning());
}

TEST(Startup, MissingSoundFilesAndAudioDeviceAreTolerated)
{
    QTemporaryDir emptyAssets;
    TestApp t;
    t.display = platform::DisplayContext(platform::AssetDirectory({emptyAssets.path()}));
    // Two things are missing at once, the files and the device. Startup must still reach the menu,
    // with both handles left at 0.
    t.fakes.sounds.audioDevice = false;
    t.start({"android", false});
    EXPECT_EQ(t.app->globals().AUDIO_HANDLES.beepSoundA, 0);
    EXPECT_EQ(t.app->globals().AUDIO_HANDLES.beepSoundB, 0);
    EXPECT_TRUE(t.log.contains("[MAIN] sound beep.wav not found"));
    EXPECT_EQ(t.current(), "mainmenuPage");
    // Playing the empty handle gives 0 back and does not fail.
    EXPECT_EQ(t.fakes.sounds.play(t.app->globals().AUDIO_HANDLES.beepSoundA), 0);
}

TEST(Startup, TheFrameHearsEverySignalFirst)
{
    TestApp t;
    t.start({"android", false});
    EXPECT_EQ(t.app->core().signalCallbacks().size(), 1u); // the frame's, before any page's
    std::vector<std::string> seen;
    // Records the scene that is current at the moment of the call, not after it. Were this
    // callback to run before the frame's, it would note the main menu instead of the race page.
    const auto page = makeSignalCallback([&](int) { seen.push_back(t.current()); });
    t.app->core().addSignalCallback(page);
    t.app->frame().SetInterface(INTERFACE_R3E);
    t.app->core().triggerSignalCallbacks(SIGNAL_RACE_PAGE);
    EXPECT_EQ(seen, std::vector<std::string>{"racePage"}); // the frame had already jumped
}

TEST(Startup, StageRectangle)
{
    struct Case
    {
        const char* platform;
        QSizeF screenPixels;
        SafeAreaInsets insets;
        double left, top, width, height;
    };
    // The canvas is 960 x 640 and its height fills the screen. At 2400 x 1080 the scale is 1080 /
    // 640 = 1.6875, so the width is 2400 / 1.6875 = 1422.2 and the left edge (960 - 1422.2) / 2 =
    // -231.1. On iOS the left inset of 44 moves that edge to -187.1, and both side insets together
    // take 88 off the width, leaving 1334.2. The android row has the same insets, but they change
    // nothing there.
    const Case cases[] = {
        // The canvas shape: the stage is the canvas.
        {"linux", {960, 640}, {}, 0, 0, 960, 640},
        // Wider screens letterbox the canvas: the stage grows sideways, from a negative left.
        {"linux", {1280, 640}, {}, -160, 0, 1280, 640},
        {"android", {2400, 1080}, {47, 44, 21, 44}, -231.1, 0, 1422.2, 640},
        // iOS takes the side insets off and keeps the whole height; top and bottom insets are ignored.
        {"ios", {1280, 640}, {47, 44, 21, 44}, -160 + 44, 0, 1280 - 88, 640},
        {"ios", {2400, 1080}, {47, 44, 21, 44}, -231.1 + 44, 0, 1422.2 - 88, 640},
        {"ios", {960, 640}, {}, 0, 0, 960, 640},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.platform) + " " + std::to_string(c.screenPixels.width()));
        TestApp t;
        // Screen size and insets go in before the start, which computes the stage rectangle from
        // them.
        t.stage.setScreenSize(c.screenPixels);
        t.window.insets = c.insets;
        t.start({c.platform, false});
        const FrameContext& g = t.app->globals();
        // Half a unit of tolerance covers the expected values that are rounded to one decimal.
        EXPECT_NEAR(g.STAGE_LEFT, c.left, 0.5);
        EXPECT_NEAR(g.STAGE_TOP, c.top, 0.5);
        EXPECT_NEAR(g.STAGE_WIDTH, c.width, 0.5);
        EXPECT_NEAR(g.STAGE_HEIGHT, c.height, 0.5);
        EXPECT_DOUBLE_EQ(g.HALF_WIDTH, g.STAGE_WIDTH * 0.5);
        EXPECT_DOUBLE_EQ(g.HALF_HEIGHT, g.STAGE_HEIGHT * 0.5);
        const bool ios = std::string(c.platform) == "ios";
        EXPECT_EQ(t.log.contains("Setting iOS Home Indicator to Auto Hide"), ios);
        // The iOS borders cover everything outside the stage, above every scene.
        const int borders = t.stage.topLayer().numChildren();
        // The four borders are there on iOS even in the row without insets on a screen of the
        // canvas shape, where the stage fills the canvas.
        EXPECT_EQ(borders, ios ? 4 : 0);
        for (int i = 0; i < borders; ++i) {
            auto* rect = dynamic_cast<platform::DisplayRect*>(t.stage.topLayer().child(i));
            ASSERT_NE(rect, nullptr);
            // Brought into scene coordinates first, the space the stage rectangle is given in.
            const QRectF box = rect->mapRectToScene(rect->box());
            const QRectF stageRect(g.STAGE_LEFT, g.STAGE_TOP, g.STAGE_WIDTH, g.STAGE_HEIGHT);
            // Two checks with one unit of slack place the border at the edge: it must miss the
            // stage shrunk by 1, so it hides no content, and meet the stage grown by 1, so no gap
            // is left. For a stage from -116 to 1076, a left border has to end between -117 and
            // -115.
            EXPECT_FALSE(box.intersects(stageRect.adjusted(1, 1, -1, -1))) << i;
            EXPECT_TRUE(box.intersects(stageRect.adjusted(-1, -1, 1, 1))) << i;
        }
    }
}

} // namespace
} // namespace velkor
