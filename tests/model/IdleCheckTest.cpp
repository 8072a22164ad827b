/*
 * Exercises the hub's set-up and its idle check on a stepped clock, so minutes pass without
 * waiting. Set-up starts one repeating timer, whose checks use up a countdown. Once it is used up,
 * each check sends "WaitingTelemetry" and lets the screen sleep. Incoming data undoes this in two
 * calls: wake() keeps the screen awake again and rearm() refills the countdown.
 */
#include "SteppedTimers.h"
#include "model/TelemetryHub.h"
#include "support/LogCapture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace velkor {
namespace {

constexpr std::int64_t MINUTE = IDLE_CHECK_PERIOD_MS;

// The timers and the screen are declared before the hub, which is built on them, so they also
// outlive it. The watcher captures this, so a rig must stay where it was made.
struct IdleRig
{
    test::SteppedTimers timers;
    test::RecordingScreenSleep screen;
    TelemetryHub hub{timers, screen};
    std::vector<std::int64_t> waitingAt; // clock of every "WaitingTelemetry"
    DataCallbackHandle watcher = makeDataCallback([this](const HubEvent& e) {
        if (e.is(EVENT_WAITING_TELEMETRY)) {
            waitingAt.push_back(timers.now());
        }
    });

    IdleRig() { hub.addCallback(watcher); }
};

TEST(HubSetUp, RunsItsStagesInOrderOnce)
{
    IdleRig r;
    std::vector<std::string> order;
    // 9999 marks the model as untouched. The defaults set 2000, so each stage can tell whether
    // they have been applied, which happens between the first stage and the second.
    r.hub.telemetry().rpm = 9999;
    const auto step = [&](const char* name) {
        return [&order, &r, name] {
            order.push_back(std::string(name) + (r.hub.telemetry().rpm == 2000 ? "@defaults" : "@before"));
        };
    };
    test::LogCapture log;
    EXPECT_FALSE(r.hub.initialised());
    EXPECT_TRUE(r.hub.setUp({step("config"), step("decoder"), step("listen")}));
    EXPECT_EQ(order, (std::vector<std::string>{"config@before", "decoder@defaults", "listen@defaults"}));
    EXPECT_TRUE(r.hub.initialised());
    EXPECT_EQ(log.lines.front(), "[DP]:Create");
    EXPECT_TRUE(log.contains("startListeners - RUNTIME LISTENERS - STARTING SERVER AND CLIENT LISTENERS"));
    EXPECT_EQ(r.waitingAt, (std::vector<std::int64_t>{0}));
    EXPECT_EQ(r.hub.idle().countdown(), IDLE_CHECKS_AT_START);

    // The second call reports false, runs no stage and adds no timer.
    EXPECT_FALSE(r.hub.setUp({step("again"), {}, {}}));
    EXPECT_EQ(order.size(), 3u);
    EXPECT_EQ(r.timers.pending(), 1u);
}

TEST(IdleCheck, WithNoTelemetryWaitsSixMinutesThenEveryMinute)
{
    IdleRig r;
    r.hub.setUp({});
    r.timers.advance(5 * MINUTE);
    EXPECT_EQ(r.waitingAt.size(), 1u);
    EXPECT_TRUE(r.screen.calls.empty());
    test::LogCapture log;
    r.timers.advance(3 * MINUTE);
    // The entry at 0 comes from the set-up itself, the others from the checks.
    EXPECT_EQ(r.waitingAt, (std::vector<std::int64_t>{0, 6 * MINUTE, 7 * MINUTE, 8 * MINUTE}));
    EXPECT_TRUE(r.hub.idle().idleEnabled());
    EXPECT_EQ(r.screen.calls, (std::vector<bool>{true, true, true}));
    EXPECT_TRUE(log.contains("System Idle Timer Re-enabled, no TX activity in 60 seconds"));
}

TEST(IdleCheck, RearmingDelaysGivingUpByTheCountPlusOneChecks)
{
    struct Case
    {
        int checks;
        std::int64_t idleAfter; // first "WaitingTelemetry" after the re-arming at minute 0.5
    };
    // A count of n lasts for n checks and the next one gives up. Re-arming does not restart the
    // timer, so the checks stay on whole minutes: after 16 minutes on the clock for the first
    // case, and not 16.5.
    for (const Case& c : {Case{IDLE_CHECKS_BINARY, 16 * MINUTE}, Case{IDLE_CHECKS_COMPANION, 2 * MINUTE}}) {
        SCOPED_TRACE(c.checks);
        IdleRig r;
        r.hub.setUp({});
        r.timers.advance(MINUTE / 2);
        r.hub.idle().rearm(c.checks);
        r.timers.advance(c.idleAfter);
        ASSERT_EQ(r.waitingAt.size(), 2u);
        EXPECT_EQ(r.waitingAt[1], c.idleAfter);
    }
}

TEST(IdleCheck, DataAfterIdleKeepsTheScreenAwakeAgain)
{
    IdleRig r;
    r.hub.setUp({});
    r.hub.idle().wake(); // not idle: nothing to undo
    EXPECT_TRUE(r.screen.calls.empty());

    r.timers.advance(6 * MINUTE);
    ASSERT_TRUE(r.hub.idle().idleEnabled());
    r.hub.idle().wake();
    r.hub.idle().rearm(IDLE_CHECKS_BINARY);
    EXPECT_FALSE(r.hub.idle().idleEnabled());
    EXPECT_EQ(r.screen.calls, (std::vector<bool>{true, false}));

    // This stops at minute 21, one check short of giving up again at 22, so the list still holds
    // only minutes 0 and 6.
    r.timers.advance(15 * MINUTE);
    EXPECT_EQ(r.waitingAt.size(), 2u);
}

TEST(IdleCheck, StopsItsTimerWhenDestroyed)
{
    test::SteppedTimers timers;
    test::RecordingScreenSleep screen;
    {
        // The scope ends the check while the timers live on, so what is left pending can be
        // counted.
        IdleCheck idle(timers, screen, {});
        idle.start();
        EXPECT_EQ(timers.pending(), 1u);
        idle.start(); // a restart replaces the timer
        EXPECT_EQ(timers.pending(), 1u);
    }
    EXPECT_EQ(timers.pending(), 0u);
}

} // namespace
} // namespace velkor
