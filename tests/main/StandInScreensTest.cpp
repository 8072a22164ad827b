/*
 * Drives the loaded pages through touches, signals and model events, and reads back what they draw
 * or count. Data takes one path throughout: a test writes the shared telemetry, then triggers the
 * update event, and a page changes only if it listens at that moment. That is why the order of
 * page turns and events matters here. The last case checks that an exception thrown inside the
 * event loop becomes an alert while the app lives and a log line once it is gone.
 */
#include "AppHarness.h"

#include "analysis/GraphPage.h"
#include "analysis/TimingPage.h"
#include "dashboards/RacePage.h"
#include "platform/DisplayText.h"

#include "app/ConfigManager.h"
#include "app/DataProcessor.h"
#include "app/Frame.h"
#include "app/TapLabel.h"
#include "dashboards/LiteHudPage.h"
#include "model/Constants.h"
#include "model/TelemetryHub.h"

#include <QTimer>

#include <stdexcept>

namespace velkor {
namespace {

using test::TestApp;

TEST(StandInScreens, PagesTurnOnTapsButNotOnSwipesAndStepLayoutsBySignal)
{
    TestApp t;
    t.start({"android", false});
    t.app->frame().SetInterface(INTERFACE_F12016);
    t.app->frame().processSignalFunc(SIGNAL_RACE_PAGE);
    // A swipe on the race page is its own.
    t.input.touch(platform::TouchPhase::Began, 1, {300, 300});
    // The finger travels 200 units before it lifts, so this must not count as a tap. The tap that
    // follows at the same starting point does turn the page, which shows that the movement made
    // the difference.
    t.input.touch(platform::TouchPhase::Moved, 1, {500, 300});
    t.input.touch(platform::TouchPhase::Ended, 1, {500, 300});
    t.time.advance(200);
    EXPECT_EQ(t.current(), "racePage");
    t.tap({300, 300});
    t.time.advance(200);
    EXPECT_EQ(t.current(), "liteHudPage");
    // The light HUD listens only while shown; layout signals reach the page on screen.
    auto* hud = t.sceneAs<dashboards::LiteHudPage>("liteHudPage");
    ASSERT_NE(hud, nullptr);
    t.app->core().telemetry().raceState = RACESTATE_RACING;
    t.app->core().telemetry().speed = 123;
    t.app->core().triggerModelEvent(EVENT_DATA_UPDATE);
    EXPECT_EQ(hud->hud().speed->text().toStdString(), "123");
    t.app->core().triggerSignalCallbacks(SIGNAL_PREV_LAYOUT);
    EXPECT_EQ(hud->lastLayout(), 1);
    t.app->frame().processSignalFunc(SIGNAL_TIMING_PAGE);
    // The timing page is on screen now, so neither the new speed nor the layout signal may reach
    // the hidden HUD: its text stays at 123 and its layout at 1.
    t.app->core().telemetry().speed = 45;
    t.app->core().triggerModelEvent(EVENT_DATA_UPDATE);
    t.app->core().triggerSignalCallbacks(SIGNAL_NEXT_LAYOUT);
    EXPECT_EQ(hud->lastLayout(), 1);
    t.app->frame().processSignalFunc(SIGNAL_LITEHUD_PAGE);
    EXPECT_EQ(hud->hud().speed->text().toStdString(), "123")
        << "a hidden page draws nothing; layout 1 has no HUD speed";
}

TEST(StandInScreens, ADisabledPageDoesNoTelemetryWork)
{
    TestApp t;
    // Disabling the page does not keep it from being made: the scene is still found below, and
    // only its work on the telemetry is left out.
    t.storeSettings({{"HidePageGraph", true}});
    t.start({"android", false});
    auto* graph = t.sceneAs<analysis::GraphPage>("graphPage");
    auto* timing = t.sceneAs<analysis::TimingPage>("timingPage");
    ASSERT_NE(graph, nullptr);
    ASSERT_NE(timing, nullptr);
    Telemetry& m = t.app->core().telemetry();
    // 75 seconds is one minute and 15 seconds, hence the "1:15" expected from the timing page. The
    // same event carries 200 km/h in a running race, yet the graph page's top speed must stay 0.
    m.timeLeft = 75;
    m.sessionState = SESSION_RACE;
    m.raceState = RACESTATE_RACING;
    m.lap = 2;
    m.vlSpeedKPH = 200;
    t.app->core().triggerModelEvent(EVENT_DATA_UPDATE);
    EXPECT_EQ(graph->stats().topSpeedSession(), 0);
    EXPECT_EQ(graph->stats().lastLapNum(), 0);
    EXPECT_EQ(timing->header().sessionProgress()->text(), "1:15") << "the timing page is fed while hidden";
}

TEST(StandInScreens, AnErrorEscapingAHandlerBringsUpTheAlertAndTheLoopGoesOn)
{
    TestApp t;
    t.start({"android", false});
    int after = 0;
    QTimer::singleShot(0, [] { throw std::runtime_error("attempt to index a nil value"); });
    QTimer::singleShot(0, [&] { ++after; });
    // The second timer proves that the loop outlived the exception. Both timers may need more than
    // one pass, so up to ten are allowed, ending as soon as the counter moves.
    for (int i = 0; i < 10 && after == 0; ++i)
        QCoreApplication::processEvents();
    EXPECT_EQ(after, 1);
    ASSERT_EQ(t.fakes.alerts.alerts.size(), 1u);
    EXPECT_EQ(t.fakes.alerts.alerts[0].title, "Unhandled Error");
    EXPECT_EQ(t.fakes.alerts.alerts[0].message, "attempt to index a nil value");
    EXPECT_EQ(t.fakes.alerts.alerts[0].buttons, std::vector<std::string>{"OK"});

    // Once the app is gone the platform's own report is back.
    t.app.reset();
    test::LogCapture log;
    QTimer::singleShot(0, [] { throw std::runtime_error("late"); });
    QCoreApplication::processEvents();
    EXPECT_TRUE(log.contains("[PLATFORM] unhandled error: late"));
}

} // namespace
} // namespace velkor
