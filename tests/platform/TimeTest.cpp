/*
 * Checks timers, easing curves and the transitions built on them. One contract check serves both
 * time sources because the caller supplies the step: the fake source advances a millisecond, the
 * Qt one processes pending events. The easing curves are tested as plain functions. The transition
 * tests then move a DisplayGroup on fake time, so values part of the way through can be worked out
 * by hand.
 */
#include "platform/DisplayGroup.h"
#include "platform/FakeTimeSource.h"
#include "platform/QtTimeSource.h"
#include "platform/Transitions.h"

#include <QCoreApplication>

#include <gtest/gtest.h>

namespace velkor::platform {
namespace {

// Runs both time sources through the same timer contract.
template <typename Source> void checkTimerContract(Source& time, const std::function<void()>& step)
{
    std::vector<std::string> fired;
    time.start(0, [&] { fired.push_back("once"); });
    // The callback captures this by reference and reads the id that is assigned once start has
    // returned, so start itself must not run a callback, even at a delay of 0.
    TimerId repeating = 0;
    int repeats = 0;
    repeating = time.start(
        0,
        [&] {
            fired.push_back("repeat");
            if (++repeats == 3)
                time.cancel(repeating); // cancelling itself from its own callback
        },
        0);
    time.start(
        0, [&] { fired.push_back("twice"); }, 2);
    const TimerId cancelled = time.start(0, [&] { fired.push_back("never"); });
    time.cancel(cancelled);
    time.cancel(9999);
    // Six is the full count: one once, three repeat and two twice. The limit of 50 steps keeps a
    // lost firing from hanging the test.
    for (int i = 0; i < 50 && fired.size() < 6; ++i)
        step();
    for (int i = 0; i < 5; ++i)
        step(); // nothing more comes
    EXPECT_EQ(std::count(fired.begin(), fired.end(), "once"), 1);
    EXPECT_EQ(std::count(fired.begin(), fired.end(), "repeat"), 3);
    EXPECT_EQ(std::count(fired.begin(), fired.end(), "twice"), 2);
    EXPECT_EQ(std::count(fired.begin(), fired.end(), "never"), 0);
}

TEST(Timers, FakeTimeSourceKeepsTheContract)
{
    FakeTimeSource time;
    checkTimerContract(time, [&] { time.advance(1); });
}

TEST(Timers, QtTimeSourceKeepsTheContract)
{
    QtTimeSource time;
    checkTimerContract(time, [] { QCoreApplication::processEvents(); });
    EXPECT_GE(time.nowMs(), 0);
}

// A poll that re-arms a one-shot timer from inside its own callback (as the receiver's 1 ms poll does) keeps using
// one timer object, and a cancelled timer's object is reused without firing for its old owner.
TEST(Timers, QtTimeSourceReusesItsTimerObjects)
{
    QtTimeSource time;
    int polls = 0;
    std::function<void()> poll = [&] {
        // The next timer is requested while the current callback is still running, so the source
        // must already count that timer object as free, or it would make a second one.
        if (++polls < 50)
            time.start(0, poll);
    };
    time.start(0, poll);
    for (int i = 0; i < 500 && polls < 50; ++i)
        QCoreApplication::processEvents();
    EXPECT_EQ(polls, 50);
    EXPECT_EQ(time.timerObjects(), 1u);

    int old = 0;
    int fresh = 0;
    const TimerId cancelled = time.start(0, [&] { ++old; });
    time.cancel(cancelled);
    time.start(0, [&] { ++fresh; });
    for (int i = 0; i < 50 && fresh == 0; ++i)
        QCoreApplication::processEvents();
    EXPECT_EQ(old, 0);
    EXPECT_EQ(fresh, 1);
    EXPECT_EQ(time.timerObjects(), 1u);
}

TEST(Timers, FakeTimersFireInDueOrderAndRepeatOnTheirInterval)
{
    FakeTimeSource time;
    std::vector<std::string> fired;
    time.start(
        1000, [&] { fired.push_back("tick@" + std::to_string(time.nowMs())); }, 0);
    time.start(2500, [&] { fired.push_back("once@" + std::to_string(time.nowMs())); });
    // One jump of 3000 ms has to stop at each due time: the callbacks read 1000, 2000, 2500 and
    // 3000 from nowMs, not 3000 four times.
    time.advance(3000);
    EXPECT_EQ(fired, (std::vector<std::string>{"tick@1000", "tick@2000", "once@2500", "tick@3000"}));
}

TEST(Easing, CurvesMeetTheirEndsAndTheirMidpoints)
{
    // InExpo at half way is 2^(10 * (0.5 - 1)) = 2^-5 = 0.03125, and OutExpo mirrors it as 1 -
    // 0.03125. InBack dips below 0 and OutBack passes 1 by the same 0.0876975, so a result may lie
    // outside 0 to 1.
    const std::vector<std::pair<Easing, double>> midpoints{
        {Easing::Linear, 0.5},    {Easing::InQuad, 0.25},       {Easing::OutQuad, 0.75},
        {Easing::InOutQuad, 0.5}, {Easing::InExpo, 0.03125},    {Easing::OutExpo, 0.96875},
        {Easing::InOutExpo, 0.5}, {Easing::InBack, -0.0876975}, {Easing::OutBack, 1.0876975},
    };
    for (const auto& [curve, mid] : midpoints) {
        // An exact zero matters for InExpo, whose formula alone would give 2^-10, about 0.001, at
        // the start.
        EXPECT_DOUBLE_EQ(ease(curve, 0), 0) << int(curve);
        EXPECT_NEAR(ease(curve, 1), 1, 1e-12) << int(curve);
        EXPECT_NEAR(ease(curve, 0.5), mid, 1e-6) << int(curve);
        EXPECT_DOUBLE_EQ(ease(curve, 2), ease(curve, 1)) << int(curve);
    }
}

class TransitionTest : public ::testing::Test
{
protected:
    FakeTimeSource time;
    Transitions transitions{time};
    DisplayGroup object;
};

TEST_F(TransitionTest, MovesEveryPropertyAndCompletesOnTime)
{
    int completed = 0;
    TransitionSpec spec;
    spec.x = 100;
    spec.y = -50;
    spec.alpha = 0;
    spec.rotation = 90;
    spec.xScale = -1;
    spec.yScale = 3;
    spec.timeMs = 100;
    spec.onComplete = [&] { ++completed; };
    transitions.to(&object, spec);
    // 48 ms is three 16 ms frames, so progress is 0.48: alpha falls from 1 to 0.52, and xScale
    // changes by -2 * 0.48 from 1 to 0.04.
    time.advance(48);
    EXPECT_NEAR(object.x(), 48, 1e-9);
    EXPECT_NEAR(object.y(), -24, 1e-9);
    EXPECT_NEAR(object.alpha(), 0.52, 1e-9);
    EXPECT_NEAR(object.rotation(), 43.2, 1e-9);
    EXPECT_NEAR(object.xScale(), 0.04, 1e-9);
    EXPECT_NEAR(object.yScale(), 1.96, 1e-9);
    EXPECT_EQ(completed, 0);
    // 100 is no multiple of 16, so the last step has to land on the end time itself and not wait
    // for a frame at 112 ms.
    time.advance(52);
    EXPECT_EQ(completed, 1);
    EXPECT_DOUBLE_EQ(object.x(), 100);
    EXPECT_DOUBLE_EQ(object.xScale(), -1);
    EXPECT_EQ(transitions.running(), 0u);
    EXPECT_EQ(time.pending(), 0u); // no frame timer left behind
    time.advance(1000);
    EXPECT_EQ(completed, 1);
}

TEST_F(TransitionTest, DelayStartsFromTheValueAtTheEndOfTheDelayWithItsEasing)
{
    TransitionSpec spec;
    spec.x = 100;
    spec.timeMs = 100;
    spec.delayMs = 200;
    spec.easing = Easing::OutExpo;
    transitions.to(&object, spec);
    time.advance(150);
    EXPECT_DOUBLE_EQ(object.x(), 0);
    object.setX(20);       // moved by someone else while waiting
    time.advance(50 + 48); // the last frame was at 240 ms, 40 ms into the transition
    // OutExpo at 0.4 is 1 - 2^-4 = 0.9375, so x is 20 + 75 = 95; a start value read at the call to
    // to() would give 93.75.
    EXPECT_NEAR(object.x(), 20 + 80 * ease(Easing::OutExpo, 0.4), 1e-9);
    time.advance(52);
    EXPECT_DOUBLE_EQ(object.x(), 100);
}

TEST_F(TransitionTest, CancelStopsWhereItIsWithoutCompletion)
{
    bool completed = false;
    TransitionSpec spec;
    spec.alpha = 0;
    spec.timeMs = 100;
    spec.onComplete = [&] { completed = true; };
    const TransitionId id = transitions.to(&object, spec);
    spec.alpha.reset();
    spec.x = 10;
    transitions.to(&object, spec);
    time.advance(32);
    transitions.cancel(id);
    time.advance(200);
    EXPECT_NEAR(object.alpha(), 0.68, 1e-9);
    EXPECT_DOUBLE_EQ(object.x(), 10);
    EXPECT_TRUE(completed); // the x transition's own completion ran
    completed = false;
    spec.onComplete = [&] { completed = true; };
    transitions.to(&object, spec);
    transitions.cancelAll(&object);
    time.advance(200);
    EXPECT_FALSE(completed);
    EXPECT_EQ(transitions.to(nullptr, spec), 0u);
}

TEST_F(TransitionTest, RemovedTargetEndsItsTransitionsQuietly)
{
    auto* child = new DisplayGroup(&object);
    bool completed = false;
    TransitionSpec spec;
    spec.x = 10;
    spec.onComplete = [&] { completed = true; };
    transitions.to(child, spec);
    // No timeMs is set, so the test relies on a default longer than 100 ms: the transition must
    // still be under way when its target is removed.
    time.advance(100);
    object.remove(child);
    time.advance(1000);
    EXPECT_FALSE(completed);
    EXPECT_EQ(transitions.running(), 0u);
}

TEST_F(TransitionTest, CompletionCanChainTheNextTurn)
{
    // A busy indicator: two 45 degree turns of 500 ms, then again from the angle reached.
    int turns = 0;
    std::function<void()> turn = [&] {
        if (++turns > 4)
            return;
        TransitionSpec spec;
        spec.rotation = object.rotation() + 45;
        spec.timeMs = 500;
        spec.onComplete = turn;
        transitions.to(&object, spec);
    };
    turn();
    // Four turns of 500 ms fill the 2000 ms exactly, so each must start at the moment the one
    // before it ends. The fifth call only counts and returns, which leaves turns at 5.
    time.advance(2000);
    EXPECT_DOUBLE_EQ(object.rotation(), 180);
    EXPECT_EQ(turns, 5);
}

} // namespace
} // namespace velkor::platform
