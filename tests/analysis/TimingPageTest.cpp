/*
 * Checks how a timing page moves between the live timing table and the lap chart, and what its
 * banner, header, menu, mail and screenshots do on the way. The tests on a live page take it from
 * the rig, pick a game with SetInterface and then feed sessions, touches, signals or mouse events,
 * reading the result back from the page. Whether the page is shown matters as much as the mode:
 * touch handling, the banner and reports from the live timing chart depend on it. Time moves
 * through time.advance, so a banner or page turn has to be given its milliseconds before it is
 * checked. The mode cycle, banner texts and mail body are checked as plain functions without a
 * page.
 */
#include "TimingPageRig.h"

#include "analysis/TimingMail.h"
#include "platform/DisplaySprite.h"
#include "platform/DisplayText.h"
#include "platform/InputEvents.h"
#include "widgets/UIControl_PopupMenu.h"

#include <QFile>

namespace velkor::analysis::test {
namespace {

using platform::TouchPhase;

TEST(TimingModes, OutsideRacesStepsAlternateBetweenModeZeroAndTheLapChart)
{
    // Outside races the cycle has two members, so both directions must give the same sequence:
    // from the lap chart, step 0 lands on mode 0, step 1 back on the lap chart, and so on.
    for (int offset : {1, -1}) {
        int mode = DISPLAY_LAP_CHART;
        for (int i = 0; i < 6; ++i) {
            mode = TimingPage::stepMode(mode, offset, false);
            EXPECT_EQ(mode, i % 2 == 0 ? DISPLAY_PRACQUAL : DISPLAY_LAP_CHART) << offset << " step " << i;
        }
    }
}

TEST(TimingModes, InRacesStepsRunThroughTheRaceModesAndTheLapChart)
{
    // Each result is fed into the next step, so four steps go once round a cycle of four and end
    // where they began, at 1. Backwards, the first step wraps from 1 to 4, the lap chart.
    std::vector<int> forward, back;
    int f = DISPLAY_RACE_GAPAHEAD, b = DISPLAY_RACE_GAPAHEAD;
    for (int i = 0; i < 4; ++i) {
        forward.push_back(f = TimingPage::stepMode(f, 1, true));
        back.push_back(b = TimingPage::stepMode(b, -1, true));
    }
    EXPECT_EQ(forward, (std::vector<int>{2, 3, 4, 1}));
    EXPECT_EQ(back, (std::vector<int>{4, 3, 2, 1}));
    // Mode 0 is not part of the race cycle, yet a page can still be in it when a race begins. One
    // step must bring it in at 1.
    EXPECT_EQ(TimingPage::stepMode(DISPLAY_PRACQUAL, 1, true), 1) << "mode 0 left on the first step";
}

TEST(TimingModes, BannerTexts)
{
    // The flag matters for mode 2, where it swaps the leader wording for total race time and the
    // gap to the winner. Mode 1 is asked with the flag set and still names the car ahead.
    EXPECT_EQ(TimingPage::modeText(0, false), "Showing Best Lap and Gap to P1");
    EXPECT_EQ(TimingPage::modeText(1, true), "Showing Last Lap and Gap to Car Ahead");
    EXPECT_EQ(TimingPage::modeText(2, false), "Showing Last Lap and Gap to Leader");
    EXPECT_EQ(TimingPage::modeText(2, true), "Showing Total Race Time and Gap to Race Winner");
    EXPECT_EQ(TimingPage::modeText(3, false), "Showing Fastest Lap and Gap to Fastest");
    EXPECT_EQ(TimingPage::modeText(4, false), "Showing Lap Chart");
}

TEST_F(TimingRig, AFormationLapOffersOnlyModeZeroAndTheLapChart)
{
    TimingPage& p = page();
    frame.SetInterface(INTERFACE_F12018);
    show();
    // A formation lap uses the two-mode cycle, not the race one. The page begins in mode 0, so the
    // first step already gives the lap chart, 4.
    session(SESSION_FORMATION_LAP);
    std::vector<int> seen;
    for (int i = 0; i < 4; ++i) {
        p.changeLayout(1);
        seen.push_back(p.displayMode());
    }
    EXPECT_EQ(seen, (std::vector<int>{4, 0, 4, 0}));
}

TEST_F(TimingRig, AStepFromTheLapChartHandsTheModeToLiveTimingAndTheBannerSitsFlush)
{
    TimingPage& p = page();
    frame.SetInterface(INTERFACE_F12018);
    show();
    session(SESSION_RACE);
    tap(180, 28); // the lap chart toggle
    ASSERT_EQ(p.displayMode(), DISPLAY_LAP_CHART);
    EXPECT_FALSE(p.bannerTimerRunning()) << "a toggle tap shows no banner";
    // The touch handlers follow the visible chart. If both were on, a hidden chart would also
    // react to touches meant for the one on screen.
    EXPECT_TRUE(p.lapTimeChart()->touchHandlerOn());
    EXPECT_FALSE(p.liveTimingChart()->touchHandlerOn());

    // The step wraps from 4 to 1. The live timing chart holds a display mode of its own, so the
    // page has to pass the new one on as well as swap the layers.
    p.changeLayout(1);
    EXPECT_EQ(p.displayMode(), DISPLAY_RACE_GAPAHEAD);
    EXPECT_EQ(p.liveTimingChart()->displayMode(), DISPLAY_RACE_GAPAHEAD);
    EXPECT_TRUE(shown(p.leaderboardLayer()));
    EXPECT_FALSE(shown(p.lapChartLayer()));
    EXPECT_TRUE(p.liveTimingChart()->touchHandlerOn());
    EXPECT_EQ(p.bannerText()->text(), "Showing Last Lap and Gap to Car Ahead");
    // The banner slides in over kBannerInMs, so its resting place can be read only after that
    // time. Over live timing it is 0.
    time.advance(TimingPage::kBannerInMs);
    EXPECT_DOUBLE_EQ(p.modeLayer()->y(), 0);

    // Three steps go 1, 2, 3, 4. The last race mode stays at 3, because the lap chart is not a
    // mode that live timing could return to.
    for (int i = 0; i < 3; ++i)
        p.changeLayout(1);
    EXPECT_EQ(p.displayMode(), DISPLAY_LAP_CHART);
    EXPECT_TRUE(shown(p.lapChartLayer()));
    EXPECT_EQ(p.lastRaceDisplayMode(), DISPLAY_RACE_FASTEST);
    time.advance(TimingPage::kBannerInMs);
    EXPECT_DOUBLE_EQ(p.modeLayer()->y(), -88) << "raised above the three pinned best rows";
}

TEST_F(TimingRig, ASecondStepRestartsTheBannerTimeAndHidingPutsItAtRest)
{
    TimingPage& p = page();
    frame.SetInterface(INTERFACE_F12018);
    show();
    session(SESSION_RACE);
    p.changeLayout(1);
    // The second step comes 2000 ms into the first banner's time. At 3499 ms after it, 5499 ms
    // after the first, the timer still runs, so the time counts from the latest step. One more
    // millisecond ends the 3500, and kBannerOutMs covers the slide back to rest.
    time.advance(2000);
    p.changeLayout(1);
    time.advance(3499);
    EXPECT_TRUE(p.bannerTimerRunning());
    EXPECT_DOUBLE_EQ(p.modeLayer()->y(), 0);
    time.advance(1 + TimingPage::kBannerOutMs);
    EXPECT_FALSE(p.bannerTimerRunning());
    EXPECT_DOUBLE_EQ(p.modeLayer()->y(), TimingPage::kBannerHeight);

    p.changeLayout(1);
    // After 100 ms the banner is on its way in. Hiding must stop the timer and put the banner at
    // rest at once, and the later 5000 ms show that no leftover timer or slide moves it again.
    time.advance(100);
    hide();
    EXPECT_FALSE(p.bannerTimerRunning());
    EXPECT_DOUBLE_EQ(p.modeLayer()->y(), TimingPage::kBannerHeight);
    time.advance(5000);
    EXPECT_DOUBLE_EQ(p.modeLayer()->y(), TimingPage::kBannerHeight);
    show();
    EXPECT_TRUE(p.bannerTimerRunning()) << "shown again in a race mode, the banner comes out";
}

TEST_F(TimingRig, ModesReportedByTheChartMapWithoutABannerAndOnlyWhileShown)
{
    TimingPage& p = page();
    frame.SetInterface(INTERFACE_F12018);
    session(SESSION_RACE);
    p.liveTimingChart()->setDisplayMode(DISPLAY_RACE_GAPLEADER);
    EXPECT_EQ(p.displayMode(), DISPLAY_PRACQUAL) << "hidden: the chart's change does not reach the page";
    show();
    // Now that the page is shown, the chart's own change reaches it. The page takes over the mode
    // but starts no banner, unlike a step through changeLayout.
    p.liveTimingChart()->setDisplayMode(DISPLAY_RACE_FASTEST);
    EXPECT_EQ(p.displayMode(), DISPLAY_RACE_FASTEST);
    EXPECT_FALSE(p.bannerTimerRunning());
    p.showLapChart();
    // A report that arrives while the lap chart is up must not pull the page away from it. It is
    // kept as the last race mode, and showLiveTiming then returns to it.
    p.onDisplayModeChanged(DISPLAY_RACE_GAPAHEAD);
    EXPECT_EQ(p.displayMode(), DISPLAY_LAP_CHART);
    EXPECT_EQ(p.lastRaceDisplayMode(), DISPLAY_RACE_GAPAHEAD);
    p.showLiveTiming();
    EXPECT_EQ(p.displayMode(), DISPLAY_RACE_GAPAHEAD);
}

TEST_F(TimingRig, GamesWithoutLiveTimingShowOnlyTheLapChart)
{
    for (int code : {INTERFACE_F12016, INTERFACE_PCARS2_SHAREDMEM}) {
        TimingPage& p = page();
        frame.SetInterface(code);
        show();
        session(SESSION_RACE);
        EXPECT_FALSE(p.leaderboardActive());
        EXPECT_FALSE(shown(p.header().btnLiveTiming()));
        EXPECT_FALSE(shown(p.header().btnLapChart()));
        EXPECT_TRUE(shown(p.lapChartLayer()));
        EXPECT_FALSE(shown(p.leaderboardLayer()));
        // These are the three ways to step the layout: a swipe, signals 202 and 203, and a
        // secondary click. None may leave the lap chart, as there is no other view to go to.
        drag(700, 300, 500, 300);
        core.triggerSignalCallbacks(202);
        core.triggerSignalCallbacks(203);
        input.mouse({platform::MouseEventType::Down, 400, 300, false, true, false});
        input.mouse({platform::MouseEventType::Up, 400, 300, false, false, false});
        EXPECT_EQ(p.displayMode(), DISPLAY_LAP_CHART) << code;
        EXPECT_TRUE(touch(TouchPhase::Began, 110, 28));
        EXPECT_TRUE(touch(TouchPhase::Ended, 110, 28)) << "a tap where the toggles would be is consumed";
        // Time runs on before the scene is read, so that a page turn set off by the tap would have
        // a chance to show.
        time.advance(200);
        EXPECT_EQ(scenes.currentSceneName(), "timingPage");
        EXPECT_TRUE(log.contains("[TIMING PAGE] - live timing is DISABLED, not supported in Shared Memory mode"));
        // Hiding here lets the next interface start from a hidden page, as the first one did.
        hide();
    }
}

TEST_F(TimingRig, LayoutStepsBySwipeSignalAndSecondaryButton)
{
    TimingPage& p = page();
    frame.SetInterface(INTERFACE_F12018);
    show();
    session(SESSION_PRACTICE);
    ASSERT_EQ(p.displayMode(), DISPLAY_PRACQUAL);
    // The swipe goes 100 to the left. Moved already returns true, which keeps the touch from
    // others, but the mode waits for Ended, so one swipe gives one step however many moves it has.
    touch(TouchPhase::Began, 700, 300);
    EXPECT_TRUE(touch(TouchPhase::Moved, 600, 300)) << "a swipe is consumed";
    EXPECT_EQ(p.displayMode(), DISPLAY_PRACQUAL) << "the step comes only on ended";
    EXPECT_TRUE(touch(TouchPhase::Ended, 600, 300));
    EXPECT_EQ(p.displayMode(), DISPLAY_LAP_CHART);
    core.triggerSignalCallbacks(203);
    EXPECT_EQ(p.displayMode(), DISPLAY_PRACQUAL);
    core.triggerSignalCallbacks(202);
    EXPECT_EQ(p.displayMode(), DISPLAY_LAP_CHART);
    // The button flag is set on Down and clear on Up, while the step comes on Up. The page
    // therefore has to remember which button went down.
    input.mouse({platform::MouseEventType::Down, 400, 300, false, true, false});
    EXPECT_EQ(p.displayMode(), DISPLAY_LAP_CHART);
    input.mouse({platform::MouseEventType::Up, 400, 300, false, false, false});
    EXPECT_EQ(p.displayMode(), DISPLAY_PRACQUAL);
    time.advance(200);
    EXPECT_EQ(scenes.currentSceneName(), "timingPage");
}

TEST_F(TimingRig, ATapAfterASwipeTurnsThePageAndStepsNoMode)
{
    TimingPage& p = page();
    frame.SetInterface(INTERFACE_F12018);
    show();
    session(SESSION_PRACTICE);
    drag(700, 300, 560, 300);
    ASSERT_EQ(p.displayMode(), DISPLAY_LAP_CHART);
    // The first swipe starts on live timing and the second on the lap chart, so both charts must
    // let a swipe through to the page.
    drag(700, 300, 560, 300);
    ASSERT_EQ(p.displayMode(), DISPLAY_PRACQUAL) << "the second swipe reached the page too";
    // A touch without movement must not inherit the swipe before it. Ended returns false, which
    // leaves the tap unconsumed and free to turn the page.
    touch(TouchPhase::Began, 480, 300);
    EXPECT_FALSE(touch(TouchPhase::Ended, 480, 300)) << "the chart saw the new touch begin: no swipe is left";
    EXPECT_EQ(p.displayMode(), DISPLAY_PRACQUAL);
}

TEST_F(TimingRig, TouchesInTheHeaderZoneAreConsumedAndTapsElsewhereTurnThePage)
{
    page();
    frame.SetInterface(INTERFACE_F12018);
    show();
    struct Case
    {
        double x, y;
        bool consumed;
    };
    // The points lie close on both sides of the zone's edges: the right edge falls between x 219
    // and 221, the lower one between y 67 and 69. The negative y shows that the zone reaches above
    // 0.
    const Case cases[] = {{219, 67, true}, {1, -11, true}, {219, 69, false}, {221, 30, false}, {480, 400, false}};
    for (const Case& c : cases) {
        touch(TouchPhase::Began, c.x, c.y);
        EXPECT_EQ(touch(TouchPhase::Ended, c.x, c.y), c.consumed) << c.x << "," << c.y;
    }
}

TEST_F(TimingRig, TheScrollingChartsTouchStillReachesThePage)
{
    TimingPage& p = page();
    frame.SetInterface(INTERFACE_F12018);
    show();
    // A vertical move of 100 makes the chart scroll. Its Ended must still come back as consumed,
    // or the end of a scroll would count as a tap.
    touch(TouchPhase::Began, 480, 400);
    touch(TouchPhase::Moved, 480, 300);
    EXPECT_TRUE(p.liveTimingChart()->isScrolling());
    EXPECT_TRUE(touch(TouchPhase::Ended, 480, 300));
    time.advance(200);
    EXPECT_EQ(scenes.currentSceneName(), "timingPage") << "a scroll never turns the page";
}

TEST_F(TimingRig, ADisabledPageFeedsNoChartButASessionChangeStillResetsTheLapChart)
{
    TimingPage& p = page();
    disabledPages["timingPage"] = true;
    // 75 seconds would read 1:15. The dashes after the update show that a disabled page passes
    // nothing on to its header.
    model().timeLeft = 75;
    dataUpdate();
    EXPECT_EQ(p.header().sessionProgress()->text(), "--:--");
    // The session change is handled although the page is disabled. Otherwise laps of the old
    // session would still be in the lap chart once the page is enabled again.
    core.triggerModelEvent(EVENT_SESSION_CHANGE);
    EXPECT_TRUE(log.contains("[Timing] - session change detected, resetting timing"));
    disabledPages["timingPage"] = false;
    dataUpdate();
    EXPECT_EQ(p.header().sessionProgress()->text(), "1:15") << "fed while hidden";
}

TEST_F(TimingRig, AnInterfaceChangeWhileHiddenSwitchesTheViewButNotTheTouchHandling)
{
    TimingPage& p = page();
    frame.SetInterface(INTERFACE_F12018);
    // The layers change as soon as the interface does, while touch handlers wait for show(). A
    // hidden page must not take touches meant for the page on screen.
    EXPECT_TRUE(shown(p.leaderboardLayer()));
    EXPECT_FALSE(p.liveTimingChart()->touchHandlerOn());
    frame.SetInterface(INTERFACE_F12016);
    EXPECT_TRUE(shown(p.lapChartLayer()));
    EXPECT_FALSE(p.lapTimeChart()->touchHandlerOn());
    show();
    EXPECT_TRUE(p.lapTimeChart()->touchHandlerOn());
    hide();
    EXPECT_FALSE(p.lapTimeChart()->touchHandlerOn());
}

// Declared ahead because the definition needs MenuRig, which follows the test that uses it.
std::vector<std::string> menuOf(const std::string& platformName, bool simulator);

TEST(TimingMenu, EntriesByPlatform)
{
    // The phone list differs from the desktop one by EmailScreenshot alone. Order counts too,
    // since whole vectors are compared.
    const std::vector<std::string> phone{"Config",
                                         "Screenshot",
                                         "EmailScreenshot",
                                         "SaveClipboardCSV",
                                         "SaveClipboardText",
                                         "SavePBsClipboardCSV",
                                         "SavePBsClipboardText"};
    const std::vector<std::string> desktop{
        "Config", "Screenshot", "SaveClipboardCSV", "SaveClipboardText", "SavePBsClipboardCSV", "SavePBsClipboardText"};
    EXPECT_EQ(menuOf("linux", false), desktop);
    EXPECT_EQ(menuOf("win32", false), desktop);
    EXPECT_EQ(menuOf("android", false), phone);
    EXPECT_EQ(menuOf("ios", false), phone);
    EXPECT_EQ(menuOf("linux", true), phone) << "the simulator on any platform";
    EXPECT_EQ(menuOf("tvos", false), std::vector<std::string>{"Config"});
}

// Makes the fixture usable outside TEST_F. The empty TestBody fills in the pure virtual one so
// that an object can be created, and the using declaration makes page callable from a free
// function.
class MenuRig : public TimingRig
{
public:
    void TestBody() override {}
    using TimingRig::page;
};

std::vector<std::string> menuOf(const std::string& platformName, bool simulator)
{
    // A new rig for each call gives each platform name a page of its own. GoogleTest does not run
    // this object, so SetUp and TearDown are not called, just the constructor and destructor.
    MenuRig rig;
    return rig.page(platformName, simulator).menuEntries();
}

TEST(TimingMail, BodyEscapesTheSummaryAndLeavesOutLinksWithoutAddress)
{
    // The line end \r\n becomes one br, not two. Two more follow the summary, and they stay even
    // when there are no links.
    EXPECT_EQ(emailBody("Track: A&B <GP>\r\nCar: X", {}),
              "<html><body>Track: A&amp;B &lt;GP&gt;<br>Car: X<br><br></body></html>");
    // The empty second address leaves neither a link nor a br behind, so the breaks stand between
    // links and not after the last. The third link shows a fixed label in place of its address,
    // and the help address gets a mailto.
    EXPECT_EQ(emailBody("S", {"https://v.example", "", "https://a.example", "help@a.example"}),
              "<html><body>S<br><br><a href=\"https://v.example\">https://v.example</a><br>"
              "<a href=\"https://a.example\">Ambergale</a><br>"
              "<a href=\"mailto:help@a.example\">help@a.example</a></body></html>");
}

TEST_F(TimingRig, EmailScreenshotSavesAJpegAndOpensTheDialogOrShowsTheAlert)
{
    TimingPage& p = page("android");
    frame.SetInterface(INTERFACE_F12016);
    model().sessionState = SESSION_RACE;
    model().raceState = RACESTATE_RACING;
    // The name holds characters with a meaning in HTML, so the body checks below can tell whether
    // the summary was escaped on its way from the model into the mail.
    model().trackName = "A&B <GP>";
    model().numLaps = 5;
    dataUpdate();
    time.advance(1001);
    dataUpdate();
    show();
    config.setValue(keys::SupportEmail.name, "help@a.example");
    p.onPopupSelection("EmailScreenshot");
    ASSERT_EQ(mail.messages.size(), 1u);
    const platform::MailMessage& m = mail.messages[0];
    EXPECT_EQ(m.to, std::vector<std::string>{""});
    EXPECT_EQ(m.subject, "Velkor Timing Screenshot");
    EXPECT_NE(m.body.find("A&amp;B &lt;GP&gt;"), std::string::npos) << m.body;
    EXPECT_EQ(m.body.find("<GP>"), std::string::npos);
    EXPECT_NE(m.body.find("mailto:help@a.example"), std::string::npos);
    ASSERT_EQ(m.attachments.size(), 1u);
    EXPECT_EQ(m.attachments[0].mimeType, "image/jpeg");
    EXPECT_EQ(m.attachments[0].path, (fakes.directories.documents() / "lap_chart.jpg").string());
    QFile file(QString::fromStdString(m.attachments[0].path));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // JPEG data begins with FF D8 FF. Reading the bytes proves the format, which the file name and
    // MIME type alone would not. The length 3 is given so that exactly these bytes are compared.
    EXPECT_EQ(file.read(3), QByteArray("\xFF\xD8\xFF", 3));
    EXPECT_TRUE(fakes.alerts.alerts.empty());
    EXPECT_TRUE(!p.header().popupMenu()->isOpen());

    // The same entry without mail support must end in one alert. No alert was raised before, so
    // the count of 1 belongs to this call.
    mail.available = false;
    p.onPopupSelection("EmailScreenshot");
    ASSERT_EQ(fakes.alerts.alerts.size(), 1u);
    EXPECT_EQ(fakes.alerts.alerts[0].title, "Alert!");
    EXPECT_EQ(fakes.alerts.alerts[0].message, "Email is not supported or has not been setup on this device.");
    EXPECT_EQ(fakes.alerts.alerts[0].buttons, std::vector<std::string>{"OK"});
    EXPECT_TRUE(log.contains("Mail Not supported/setup on this device"));
}

TEST_F(TimingRig, SaveScreenshotWritesAPngIntoThePicturesFolderAndExportsGoToFiles)
{
    TimingPage& p = page("linux");
    frame.SetInterface(INTERFACE_F12018);
    show();
    p.onPopupSelection("Screenshot");
    ASSERT_FALSE(p.lastScreenshot().empty());
    EXPECT_EQ(std::filesystem::path(p.lastScreenshot()).parent_path(), fakes.directories.pictures());
    EXPECT_TRUE(std::filesystem::exists(p.lastScreenshot()));
    EXPECT_TRUE(fakes.alerts.alerts.empty()) << "nothing is reported";

    model().sessionState = SESSION_PRACTICE;
    model().raceState = RACESTATE_RACING;
    dataUpdate();
    p.onPopupSelection("SaveClipboardCSV");
    bool timing = false;
    // The rest of the file name is not fixed, so the folder is searched for the prefix. rfind with
    // position 0 can match only at the start of a name, and the or keeps an earlier hit.
    for (const auto& e : std::filesystem::directory_iterator(fakes.directories.caches()))
        timing = timing || e.path().filename().string().rfind("timing_", 0) == 0;
    EXPECT_TRUE(timing);
}

} // namespace
} // namespace velkor::analysis::test
