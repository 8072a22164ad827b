// The page frame on a small test page: the frame's mechanics that the race page and the light heads-up display
// build on (layouts by swipe, signal functions and the secondary mouse button; registration variants; dispatch,
// gates, options overlay and the shift beep).

#include "DashboardRig.h"

#include "dashboards/PageRules.h"
#include "platform/DisplayRect.h"
#include "support/LogCapture.h"

#include <QDir>
#include <QFile>

namespace velkor::dashboards {
namespace {

using platform::TouchPhase;

/// A page with layouts and an options icon that records what the frame asks of it.
class TestPage : public DashboardPage
{
public:
    TestPage(DashboardServices s, PageTraits t) : DashboardPage(std::move(s), std::move(t)) {}

    void buildPage() override
    {
        // Measured from the middle of the 960 by 640 stage, (-400, 280) is (80, 600), the point
        // the options test taps; moving the icon means moving that tap too.
        auto* icon = new platform::DisplayRect(&view(), -400, 280, 64, 64);
        setOptionsIcon(icon);
    }
    // Recording the call before the beep check lets a test tell an update that arrived from a beep
    // that was held back. The limit uses the rpm offset stored by the last setView.
    void processUpdate(Telemetry& t) override
    {
        calls.push_back("update");
        shiftBeep(t, liteRedShift(t, maxRPMOffset()));
    }
    void processInit(Telemetry&) override { calls.push_back("init"); }
    void processSessionChange(Telemetry&) override { calls.push_back("session"); }
    void setView() override
    {
        calls.push_back("view");
        setMaxRPMOffset(maxRpmOffset(interfaceCode()));
    }
    void applyOptions() override { calls.push_back("options"); }
    void showLayout(int layout) override { layouts.push_back(layout); }

    std::vector<std::string> calls;
    std::vector<int> layouts;
};

// The variant that works from create: `hub` keeps its default, so the page stays registered while
// hidden. It asks for no update at show, so a test must send one before it expects telemetry work.
PageTraits raceLike()
{
    PageTraits t;
    t.sceneName = "racePage";
    t.logTag = "[TEST]";
    t.viewTiming = ViewTiming::AtCreate;
    t.updateAtShow = false;
    t.readsHalfTyreWear = true;
    t.layoutKey = keys::RacePageLayout;
    return t;
}

// The variant that works only while shown: it joins the hub at show, leaves at hide and sets its
// view after the first redraw.
PageTraits liteLike()
{
    PageTraits t;
    t.sceneName = "liteHudPage";
    t.logTag = "[TESTLITE]";
    t.optionsPageHint = PAGE_LITEHUD;
    t.logsConfigPressed = false;
    t.hub = HubRegistration::WhileShown;
    t.viewTiming = ViewTiming::ShowAfterRedraw;
    t.layoutKey = keys::LiteHudLayout;
    return t;
}

class FramePageTest : public test::DashboardRig
{
protected:
    void SetUp() override
    {
        // Both names must be registered before page() loads them, as it casts to TestPage without
        // a check. The game must also be selected before a load, because the race-like page works
        // out its rpm offset at create.
        scenes.registerScene("racePage", [this] { return std::make_unique<TestPage>(services(), raceLike()); });
        scenes.registerScene("liteHudPage", [this] { return std::make_unique<TestPage>(services(), liteLike()); });
        selectGame(INTERFACE_F12016);
    }

    TestPage& page(const char* name = "racePage") { return *static_cast<TestPage*>(scenes.loadScene(name)); }
    /// Jumps to the page as its signal function does.
    void show(const char* name = "racePage")
    {
        page(name);
        frame.processSignalFunc(std::string_view(name) == "racePage" ? SIGNAL_RACE_PAGE : SIGNAL_LITEHUD_PAGE);
    }
    bool onScreen(const char* name) const { return scenes.currentSceneName() == name; }
    int storedLayout(const keys::Value& key) { return config.getValue(key).get<int>(); }
};

TEST_F(FramePageTest, SwipesStepTheLayoutAndTapsTurnThePage)
{
    show();
    TestPage& p = page();
    EXPECT_EQ(p.lastLayout(), 2) << "the stored default";
    drag(500, 300, 470, 300); // left: next, 2 -> 1
    // The page turn is deferred, so time has to run before the check that the swipe left the page
    // alone; without this the check would pass too early.
    settle();
    EXPECT_EQ(p.lastLayout(), 1);
    EXPECT_EQ(storedLayout(keys::RacePageLayout), 1) << "stored at once";
    EXPECT_TRUE(onScreen("racePage")) << "a swipe never turns the page";
    drag(500, 300, 470, 300);
    drag(500, 300, 470, 300);
    EXPECT_EQ(p.lastLayout(), 2) << "next runs 2 -> 1 -> 0 -> 2";
    drag(300, 300, 330, 300); // right: previous, 2 -> 0
    EXPECT_EQ(p.lastLayout(), 0);
    drag(300, 300, 300, 340); // vertical: a tap
    settle();
    EXPECT_TRUE(onScreen("liteHudPage")) << "a tap turns to the next page";
}

// Finger 1 moves 100 units to the left, more than the 30 that make a swipe in the test above, so
// it is the second finger that stops the layout step.
TEST_F(FramePageTest, SecondFingerEndsTracking)
{
    show();
    touch(TouchPhase::Began, 500, 300, 1);
    touch(TouchPhase::Began, 200, 300, 2);
    touch(TouchPhase::Moved, 400, 300, 1);
    touch(TouchPhase::Ended, 400, 300, 1);
    EXPECT_EQ(page().lastLayout(), 2) << "no swipe after tracking stopped";
    settle();
    EXPECT_FALSE(onScreen("racePage")) << "the ending was not consumed: the page turned";
}

TEST_F(FramePageTest, SignalFunctionsStepLayoutsOnlyWhileShown)
{
    TestPage& p = page();
    core.triggerSignalCallbacks(SIGNAL_NEXT_LAYOUT);
    EXPECT_TRUE(p.layouts.empty()) << "hidden: not registered";
    show();
    // Showing the page can itself show a layout, so counting starts after it. The three signals
    // then run 2 -> 1, 1 -> 2 and 2 -> 0, with one showLayout call each.
    const std::size_t shownAtShow = p.layouts.size();
    core.triggerSignalCallbacks(SIGNAL_NEXT_LAYOUT);
    EXPECT_EQ(p.lastLayout(), 1);
    core.triggerSignalCallbacks(SIGNAL_PREV_LAYOUT);
    core.triggerSignalCallbacks(SIGNAL_PREV_LAYOUT);
    EXPECT_EQ(p.lastLayout(), 0);
    EXPECT_EQ(p.layouts.size(), shownAtShow + 3);
    EXPECT_TRUE(onScreen("racePage")) << "202 and 203 are the page's";
    showVehicle();
    core.triggerSignalCallbacks(SIGNAL_NEXT_LAYOUT);
    EXPECT_EQ(p.lastLayout(), 0);
    EXPECT_FALSE(core.signalCallbacks().contains(p.signalCallback()));
}

TEST_F(FramePageTest, SecondaryMouseButtonOnDesktopOnly)
{
    show();
    // The fifth value is the secondary button's state. The layout steps on the release: the press
    // leaves it at 2, and the event with the button up again gives 1.
    input.mouse({platform::MouseEventType::Down, 0, 0, false, true, false});
    EXPECT_EQ(page().lastLayout(), 2) << "held: nothing yet";
    input.mouse({platform::MouseEventType::Up, 0, 0, false, false, false});
    EXPECT_EQ(page().lastLayout(), 1);

    globals.platform.name = "android";
    // The platform name has to change before the page is created. Removing the scene makes the
    // next show build a new page, which then sees "android".
    scenes.removeScene("liteHudPage");
    show("liteHudPage");
    TestPage& phone = page("liteHudPage");
    const int before = phone.lastLayout();
    input.mouse({platform::MouseEventType::Down, 0, 0, false, true, false});
    input.mouse({platform::MouseEventType::Up, 0, 0, false, false, false});
    EXPECT_EQ(phone.lastLayout(), before) << "no mouse listener on a phone";
}

TEST_F(FramePageTest, StoredLayoutIsShownAndBadValuesFallBack)
{
    show();
    EXPECT_EQ(page().lastLayout(), 2) << "unset: the race page's default";
    struct Case
    {
        nlohmann::json stored;
        int shown;
    };
    // The values 0, 1 and 2 are kept; out of range, fractional and non-numeric ones fall back to
    // 0. An unset key differs: it gives the race page's default of 2.
    const Case cases[] = {{0, 0}, {1, 1}, {2, 2}, {7, 0}, {-1, 0}, {1.5, 0}, {"wide", 0}};
    for (const Case& c : cases) {
        showVehicle();
        config.setValue(keys::RacePageLayout, c.stored);
        velkor::test::LogCapture log;
        show();
        EXPECT_EQ(page().lastLayout(), c.shown) << c.stored.dump();
        EXPECT_EQ(config.getValue(keys::RacePageLayout), nlohmann::json(c.shown)) << "stored again: " << c.stored;
        // A message is due just for a replaced value: 7 shown as 0 logs "stored layout 7", while a
        // stored 0 is also shown as 0 but logs nothing.
        EXPECT_EQ(log.contains("stored layout " + c.stored.dump()), c.shown == 0 && c.stored != 0) << c.stored.dump();
    }
    showVehicle();
    config.setValue(keys::LiteHudLayout, 9);
    show("liteHudPage");
    EXPECT_EQ(page("liteHudPage").lastLayout(), 0) << "the light HUD follows the same rule";
    EXPECT_EQ(storedLayout(keys::LiteHudLayout), 0);
}

TEST_F(FramePageTest, EveryLayoutChangeWritesTheSettingAgain)
{
    show();
    const QString file = QDir(dir.path()).filePath(QString::fromLatin1(ConfigManager::SettingsFileName));
    // The page already shows 2, so the first two passes set the current layout and the third
    // changes it. As the file is deleted before each pass, its return proves that setLayout saved
    // at once.
    for (int layout : {2, 2, 1}) {
        QFile::remove(file);
        page().setLayout(layout);
        EXPECT_TRUE(QFile::exists(file)) << "rewritten for " << layout << ", also when unchanged";
    }
}

TEST_F(FramePageTest, RegistrationFollowsThePage)
{
    TestPage& race = page("racePage");
    TestPage& lite = page("liteHudPage");
    EXPECT_TRUE(core.dataCallbacks().contains(race.dataCallback())) << "from create";
    EXPECT_FALSE(core.dataCallbacks().contains(lite.dataCallback())) << "only while shown";
    EXPECT_EQ(race.calls, std::vector<std::string>{"view"}) << "the race page's view comes at create";

    dataUpdate();
    EXPECT_EQ(race.calls.back(), "update") << "works while hidden";
    EXPECT_TRUE(lite.calls.empty());

    core.triggerCallback(EVENT_INTERFACE_CHANGE, INTERFACE_PCARS);
    EXPECT_EQ(race.calls.back(), "view");
    EXPECT_TRUE(lite.calls.empty()) << "a hidden lite page hears nothing";

    show("liteHudPage");
    EXPECT_EQ(lite.calls, (std::vector<std::string>{"options", "update", "view"})) << "view after the first redraw";
    EXPECT_TRUE(core.dataCallbacks().contains(lite.dataCallback()));
    show("racePage");
    EXPECT_FALSE(core.dataCallbacks().contains(lite.dataCallback()));
    EXPECT_EQ(race.calls.back(), "options") << "the race page asks for no update at show";

    scenes.gotoScene("mainmenuPage");
    scenes.removeScene("racePage");
    EXPECT_FALSE(core.dataCallbacks().contains(race.dataCallback())) << "destroy unregisters";
}

TEST_F(FramePageTest, DispatchAndDisabledGate)
{
    TestPage& p = page();
    p.calls.clear();
    core.triggerModelEvent(EVENT_DATA_INIT);
    core.triggerModelEvent(EVENT_SESSION_CHANGE);
    core.triggerModelEvent(EVENT_SESSION_CHANGE_PENDING);
    core.triggerCallback(EVENT_WAITING_TELEMETRY);
    core.triggerCallback(EVENT_DATA_UPDATE); // without data
    // Five events leave two entries: the pending session change and the wait for telemetry call
    // none of the recorded methods, and an update sent with triggerCallback carries no model to
    // work on.
    EXPECT_EQ(p.calls, (std::vector<std::string>{"init", "session"}));

    config.setToggle(keys::HidePageRace, true);
    // Setting the toggle only stores it; this call makes the frame work out its disabled pages
    // again, which the rig shares with the pages through globals.pageDisabled.
    frame.updateDisabledPages();
    p.calls.clear();
    dataUpdate();
    dataInit();
    core.triggerModelEvent(EVENT_SESSION_CHANGE);
    EXPECT_EQ(p.calls, std::vector<std::string>{"session"}) << "a disabled page does no telemetry work";
}

TEST_F(FramePageTest, OptionsIconOpensTheRelayAndEveryEndReReadsSettings)
{
    show();
    TestPage& p = page();
    EXPECT_FALSE(p.options().useDegF);
    velkor::test::LogCapture log;
    tap(80, 600); // the icon, 40 from the left and bottom edges
    settle();
    ASSERT_EQ(optionsOpened.size(), 1u);
    EXPECT_EQ(optionsOpened[0], (nlohmann::json{{"page", PAGE_CAR}}));
    EXPECT_TRUE(onScreen("racePage")) << "a tap on the icon never turns the page";
    EXPECT_TRUE(log.contains("config pressed"));

    config.setToggle(keys::UseDegF, true);
    // Closing the overlay makes the relay call its parent's overlayEnded, and that is when the
    // page reads the new toggle. The limits are then in Fahrenheit: 230 equals 110 °C and 1472
    // equals 800 °C.
    scenes.hideOverlay();
    EXPECT_TRUE(p.options().useDegF);
    EXPECT_EQ(p.options().tyreBand.high, 230);
    EXPECT_EQ(p.options().brakeBand.high, 1472) << "the F1 band while an F1 game is selected";
    EXPECT_EQ(p.options().tempSymbol, "\u00B0F");
}

TEST_F(FramePageTest, ShiftBeepGates)
{
    config.setToggle(keys::EnableShiftBeep, true);
    TestPage& p = page();
    Telemetry& t = model();
    t.speed = 200;
    t.gear = 5;
    t.numGears = 8;
    t.raceState = RACESTATE_RACING;
    t.maxRPM = 12000;
    t.rpm = 10100; // F1 2016: 12000 - 1500 - 400
    // The rpm stands exactly on the limit, so the beep expected later also shows that the limit
    // itself counts. The hidden page does receive this update, but must stay silent.
    dataUpdate();
    EXPECT_TRUE(sounds.played.empty()) << "hidden";
    show();
    ASSERT_EQ(sounds.played.size(), 0u) << "the race-like page asks for no update at show";
    dataUpdate();
    ASSERT_EQ(sounds.played.size(), 1u);
    EXPECT_EQ(sounds.played[0], globals.AUDIO_HANDLES.beepSoundA);
    const int channel = p.beepChannel();
    EXPECT_NE(channel, 0);
    dataUpdate();
    EXPECT_EQ(sounds.played.size(), 1u) << "a beep still playing blocks the next";
    sounds.finish(channel);
    EXPECT_EQ(p.beepChannel(), 0);
    dataUpdate();
    EXPECT_EQ(sounds.played.size(), 2u) << "repeats while the condition holds";

    core.triggerCallback(EVENT_RESUME_FROM_SUSPEND);
    EXPECT_EQ(p.beepChannel(), 0) << "a resume frees the channel";
    // Channel numbers rise by one per beep. The resume freed the page's channel without a
    // completion, so the second beep's own end comes late and changes nothing; the third beep then
    // takes channel + 2.
    sounds.finish(channel + 1);
    dataUpdate();
    EXPECT_EQ(p.beepChannel(), channel + 2);
    sounds.finish(channel + 1); // already ended: nothing
    EXPECT_EQ(p.beepChannel(), channel + 2) << "only the beep now playing frees the channel";

    config.setToggle(keys::ShiftBeepSoundB, true);
    p.updateOptions();
    EXPECT_EQ(p.beepSound(), globals.AUDIO_HANDLES.beepSoundB);
}

TEST_F(FramePageTest, BeepCompletionAfterDestroyIsIgnored)
{
    config.setToggle(keys::EnableShiftBeep, true);
    show();
    Telemetry& t = model();
    t.speed = 200;
    t.raceState = RACESTATE_RACING;
    t.rpm = 20000;
    dataUpdate();
    ASSERT_EQ(sounds.played.size(), 1u);
    scenes.gotoScene("mainmenuPage");
    scenes.removeScene("racePage");
    // Freeing is deferred, so time has to run before the completion of the beep on channel 1 is
    // sent. Otherwise the page would still exist and the test would prove nothing.
    time.advance(10); // the freed scene goes
    sounds.finish(1); // must not reach the freed page
}

} // namespace
} // namespace velkor::dashboards
