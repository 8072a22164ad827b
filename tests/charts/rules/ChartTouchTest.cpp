/*
 * Checks how touches on the lap chart are told apart and what a vertical drag does to its lines.
 * The first tests feed phases straight into ChartTouchGesture, which follows one finger and
 * settles on a scroll or a swipe once that finger has moved far enough. The others send the same
 * phases through a chart filled with laps and watch the scroll offset. An offset of 0 shows the
 * oldest lines, the minimum shows the newest, and following means that new laps keep moving the
 * view.
 */
#include "LapChartRig.h"

#include "charts/rules/ChartTouchGesture.h"

namespace velkor::charts::testing {
namespace {

using P = GesturePhase;
using S = ChartTouchGesture::State;

// Each row moves once from (100, 100) and ends there. An exact diagonal has no larger axis and
// stays undecided even at 20 units. The swipe states are named against the finger: moving left by
// 20 gives SwipingRight and 1.
TEST(ChartTouchGesture, DecidesOnlyFromTwentyUnitsByTheLargerAxis)
{
    struct Case
    {
        const char* name;
        double dx;
        double dy;
        S state;
        int swiping;
    };
    const Case cases[] = {
        {"19 units down", 0, 19, S::ClickBegin, 0},   {"19 units left", -19, 0, S::ClickBegin, 0},
        {"diagonal", 20, 20, S::ClickBegin, 0},       {"20 units down", 0, 20, S::ScrollTiming, 0},
        {"20 units up", 5, -20, S::ScrollTiming, 0},  {"finger left", -20, 3, S::SwipingRight, 1},
        {"finger right", 20, -3, S::SwipingLeft, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ChartTouchGesture g;
        EXPECT_TRUE(g.touch(P::Began, 1, 100, 100).handled);
        EXPECT_TRUE(g.touch(P::Moved, 1, 100 + c.dx, 100 + c.dy).handled);
        EXPECT_EQ(g.state(), c.state);
        EXPECT_EQ(g.isSwiping(), c.swiping);
        // A tap ends unconsumed; a decided gesture is consumed, and its outcome outlives the touch.
        EXPECT_EQ(g.touch(P::Ended, 1, 100 + c.dx, 100 + c.dy).handled, c.state != S::ClickBegin);
        EXPECT_EQ(g.isSwiping(), c.swiping);
        EXPECT_FALSE(g.followed());
        // The outcome has to be read between the end of one touch and the beginning of the next,
        // which clears it.
        g.touch(P::Began, 2, 0, 0);
        EXPECT_EQ(g.isSwiping(), 0) << "until the next touch begins";
    }
}

TEST(ChartTouchGesture, SecondFingerEndsFollowingAndKeepsTheState)
{
    ChartTouchGesture g;
    g.touch(P::Began, 1, 0, 0);
    // 30 units to the left decide the swipe before the second finger arrives. As a finger is still
    // followed then, the new touch does not clear the state as it would after an ended one.
    g.touch(P::Moved, 1, -30, 0);
    EXPECT_TRUE(g.touch(P::Began, 2, 50, 50).handled);
    EXPECT_FALSE(g.followed());
    EXPECT_EQ(g.isSwiping(), 1);
    EXPECT_FALSE(g.touch(P::Moved, 1, -60, 0).handled) << "nobody is followed any more";
    EXPECT_FALSE(g.touch(P::Ended, 1, -60, 0).handled);
    EXPECT_EQ(g.isSwiping(), 1);
}

TEST(ChartTouchGesture, CancelledTouchStaysFollowed)
{
    ChartTouchGesture g;
    g.touch(P::Began, 3, 0, 0);
    // Cancelling is handled but does not release the finger, in contrast to Ended.
    EXPECT_TRUE(g.touch(P::Cancelled, 3, 0, 0).handled);
    EXPECT_EQ(g.followed(), 3);
}

TEST(LapChartScroll, DragClampsAndRestoresFollowing)
{
    LapChartRig rig(0, 576);
    rig.start(SESSION_PRACTICE, 0);
    for (int lap = 1; lap <= 20; ++lap)
        rig.lap(lap, 29, 28, 28, 85);
    // Twenty laps give 21 lines, and 5 more rows of 28 units are counted: 576 - 728 = -152.
    const double minimum = 576 - 28.0 * (21 + 5);
    ASSERT_DOUBLE_EQ(rig.chart->scroll().minimum(), minimum);
    EXPECT_DOUBLE_EQ(rig.chart->scroll().offset(), minimum);

    // Drag down by 100: away from the newest lap; new laps no longer move the lines.
    rig.chart->touch(P::Began, 1, 0, 0);
    // 40 units are enough to decide on scrolling. The offset then reflects the whole 100 units of
    // travel, so nothing is lost to the threshold: -152 + 100 = -52.
    rig.chart->touch(P::Moved, 1, 0, 40);
    rig.chart->touch(P::Moved, 1, 0, 100);
    EXPECT_TRUE(rig.chart->gesture().isScrolling());
    EXPECT_DOUBLE_EQ(rig.chart->scroll().offset(), minimum + 100);
    EXPECT_FALSE(rig.chart->scroll().following());
    rig.chart->touch(P::Ended, 1, 0, 100);
    // The minimum falls to -180 with this lap, yet the offset stays where the user left it.
    rig.lap(21, 29, 28, 28, 85);
    EXPECT_DOUBLE_EQ(rig.chart->scroll().offset(), minimum + 100);

    // Past the top: clamped to 0, still not following while lines are hidden below.
    rig.chart->touch(P::Began, 1, 0, 0);
    rig.chart->touch(P::Moved, 1, 0, 1000);
    EXPECT_EQ(rig.chart->scroll().offset(), 0);
    EXPECT_FALSE(rig.chart->scroll().following());
    // Past the newest lap: clamped to the minimum and following again.
    rig.chart->touch(P::Moved, 1, 0, -2000);
    EXPECT_DOUBLE_EQ(rig.chart->scroll().offset(), rig.chart->scroll().minimum());
    EXPECT_TRUE(rig.chart->scroll().following());
    rig.chart->touch(P::Ended, 1, 0, -2000);
    rig.lap(22, 29, 28, 28, 85);
    // Following moves the view again: 576 - 28 * 28 = -208.
    EXPECT_DOUBLE_EQ(rig.chart->scroll().offset(), 576 - 28.0 * (23 + 5));
}

TEST(LapChartScroll, LinesThatFitDoNotMove)
{
    LapChartRig rig(0, 576);
    rig.start(SESSION_PRACTICE, 0);
    // Two lines and the 5 extra rows need 196 of 576 units, so there is nothing to scroll to.
    // Offset 0 then counts as following, whereas above it did not.
    rig.lap(1, 29, 28, 28, 85);
    rig.chart->touch(P::Began, 1, 0, 0);
    rig.chart->touch(P::Moved, 1, 0, -50);
    EXPECT_EQ(rig.chart->scroll().offset(), 0);
    EXPECT_TRUE(rig.chart->scroll().following());
    rig.chart->touch(P::Moved, 1, 0, 50);
    EXPECT_EQ(rig.chart->scroll().offset(), 0);
    EXPECT_TRUE(rig.chart->scroll().following());
}

} // namespace
} // namespace velkor::charts::testing
