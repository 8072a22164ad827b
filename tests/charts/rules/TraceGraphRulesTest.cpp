/*
 * Feeds timed lap samples and touches to TraceGraphRules and checks the polylines, header texts,
 * lap looks and scroll offset it holds afterwards. Samples are built by at() and go through
 * update(), whose result tells what that one call changed, while lap(), values() and offset() show
 * the state built up so far. A lap change or a fall in time is judged against earlier samples, so
 * the calls within a test cannot be reordered. Touches go through touch() and share the offset
 * with update(), which overwrites what a drag has set.
 */
#include "charts/rules/TraceGraphRules.h"

#include <gtest/gtest.h>

#include <limits>

namespace velkor::charts {
namespace {

using Look = TraceGraphRules::LapLook;
using P = GesturePhase;

// The graphs are built 432 x 148: a plot of 400 x 100.
constexpr double kW = 400;
constexpr double kH = 100;

// The defaults hold pedals and steering still, so tests about laps, columns or scrolling name only
// the lap and the time in seconds.
TraceSample at(int lap, double t, double throttle = 50, double brake = 0, double steering = 0)
{
    return TraceSample{lap, t, throttle, brake, steering};
}

TEST(TraceGraphRules, ColumnsHeightsAndTheAutoScroll)
{
    struct Case
    {
        double t;
        // Ten columns a second, rounded down, plus one: 12.34 s gives 123 + 1 = 124.
        long column;
        double offset;
    };
    // 0.95 w - c, held between min(0, w/2 - 1801) = -1601 and 0.
    const Case cases[] = {{0, 1, 0}, {12.34, 124, 0}, {50, 501, -121}, {200, 2001, -1601}};
    // At 50 s the offset is 380 - 501 = -121. At 12.34 s the formula gives 256, held at 0, and at
    // 200 s it gives 380 - 2001 = -1621, held at -1601.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.t);
        TraceGraphRules r(kW, kH);
        EXPECT_DOUBLE_EQ(r.scrollMin(), -1601);
        r.update(at(1, c.t));
        EXPECT_EQ(r.lastXOffset(), c.column);
        EXPECT_DOUBLE_EQ(r.markerColumn(), static_cast<double>(c.column));
        EXPECT_DOUBLE_EQ(r.offset(), c.offset);
    }
    // A wide plot scrolls nowhere: the 180-second mark already fits.
    EXPECT_DOUBLE_EQ(TraceGraphRules(4000, kH).scrollMin(), 0);

    const TraceGraphRules r(kW, kH);
    // Units below the top edge; the bottom edge is at 100.
    EXPECT_DOUBLE_EQ(kH - r.heightOf(0, 100), 99) << "full throttle";
    // Steering runs the other way from the pedals: (100 - s) / 200 * 99 above the bottom edge, so
    // 0 lands on 49.5. A full pedal also stops at 99, one unit short of the top.
    EXPECT_DOUBLE_EQ(kH - r.heightOf(2, -100), 99) << "full negative steering at the top";
    EXPECT_DOUBLE_EQ(kH - r.heightOf(2, 0), 49.5) << "straight ahead in the middle";
    EXPECT_DOUBLE_EQ(kH - r.heightOf(2, 100), 0) << "full positive steering on the bottom edge";
    EXPECT_DOUBLE_EQ(kH - r.heightOf(1, 0), 0);
    EXPECT_DOUBLE_EQ(r.heightOf(0, 250), r.heightOf(0, 100)) << "held on the plot";
    // NaN compares false with both limits, so it needs a defined place of its own: the bottom
    // edge, where a released pedal is drawn.
    EXPECT_DOUBLE_EQ(r.heightOf(0, std::numeric_limits<double>::quiet_NaN()), kH);
}

TEST(TraceGraphRules, OnePointPerColumnAndTheHeaderValues)
{
    TraceGraphRules r(kW, kH);
    EXPECT_TRUE(r.waitingShown());
    EXPECT_EQ(r.values()[0], "");
    EXPECT_EQ(r.lapLabel(), "Lap 1");

    EXPECT_FALSE(r.update(at(0, 5)).sampled) << "lap 0 changes nothing";
    EXPECT_TRUE(r.laps().empty());
    EXPECT_TRUE(r.waitingShown());

    auto u = r.update(at(2, 1.0, 100, 37.5, -100));
    EXPECT_TRUE(u.linesMade);
    EXPECT_FALSE(r.waitingShown());
    EXPECT_EQ(r.lapLabel(), "Lap 2");
    EXPECT_EQ(r.values()[0], "100");
    EXPECT_EQ(r.values()[1], "37.5");
    EXPECT_EQ(r.values()[2], "-100");
    // 1.0 s falls in column 11, and the extra point at column 10 has the same height, so a single
    // sample already makes a segment.
    const auto& throttle = r.lap(2)->traces[0].points();
    ASSERT_EQ(throttle.size(), 2u) << "a polyline starts one column to the left";
    EXPECT_EQ(throttle[0], (SeriesPoint{10, 1}));
    EXPECT_EQ(throttle[1], (SeriesPoint{11, 1}));

    // 1.05 s is 10.5 columns, rounded down to 10, plus one: column 11 again. The first sample
    // keeps the column, so this drop to zero throttle shows in the header alone.
    u = r.update(at(2, 1.05, 0, 0, 0));
    EXPECT_FALSE(u.pointAdded) << "a second sample in one column adds no point";
    EXPECT_EQ(r.lap(2)->traces[0].size(), 2u);
    EXPECT_EQ(r.values()[0], "0") << "but the header follows it";

    u = r.update(at(2, 1.1, 0, 100, 100));
    EXPECT_TRUE(u.pointAdded);
    EXPECT_FALSE(u.linesMade);
    EXPECT_EQ(r.lap(2)->traces[1].points().back(), (SeriesPoint{12, 1}));
    EXPECT_EQ(r.lap(2)->traces[2].points().back(), (SeriesPoint{12, 100}));
    EXPECT_EQ(r.maxLapNum(), 2);

    // Bad times take no sample at all.
    for (const double t : {std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity(), 1e12})
        EXPECT_FALSE(r.update(at(2, t)).sampled);
    // Two points from the first sample and one from column 12. The 1e12 above is finite, so a
    // check for NaN and infinity alone would let it through.
    EXPECT_EQ(r.lap(2)->traces[0].size(), 3u);
}

TEST(TraceGraphRules, LapSequencesDimHideRestartAndAppend)
{
    TraceGraphRules r(kW, kH);
    r.update(at(1, 0.5));
    r.update(at(1, 60));
    auto u = r.update(at(2, 0.2));
    EXPECT_EQ(u.fadedLap, 1);
    EXPECT_EQ(r.lap(1)->look, Look::Faint);
    r.update(at(2, 70));
    // Entering lap n dims lap n - 1 and hides lap n - 2, so here lap 2 fades and lap 1 goes.
    u = r.update(at(3, 0.1));
    EXPECT_EQ(u.fadedLap, 2);
    EXPECT_EQ(u.hiddenLap, 1);
    EXPECT_EQ(r.lap(2)->look, Look::Faint);
    EXPECT_EQ(r.lap(1)->look, Look::Hidden);
    EXPECT_EQ(r.lap(3)->look, Look::Shown);

    // 2 -> 4: lap 2 hidden, nothing dimmed, lap 1 stays faint.
    TraceGraphRules j(kW, kH);
    j.update(at(1, 60));
    j.update(at(2, 0.5));
    j.update(at(2, 70));
    // Entering lap 4 looks for lap 3 to dim, which was never recorded, and for lap 2 to hide. Lap
    // 1 would have been hidden by lap 3, so it keeps its look.
    u = j.update(at(4, 0.5));
    EXPECT_FALSE(u.fadedLap);
    EXPECT_EQ(u.hiddenLap, 2);
    EXPECT_EQ(j.lap(1)->look, Look::Faint);
    EXPECT_EQ(j.lap(2)->look, Look::Hidden);

    // Back to a recorded lap: its traces grow on.
    u = j.update(at(2, 3));
    EXPECT_TRUE(u.pointAdded);
    EXPECT_FALSE(u.linesMade);
    EXPECT_EQ(j.lap(2)->traces[0].size(), 4u);

    // A lower time within a lap drops that lap only, then draws it afresh.
    j.update(at(2, 5));
    // The fall from 5 s to 1 s counts as a restart. The step back to lap 2 at 3 s did not,
    // although that lap had already reached 70 s, because the sample just before it was lap 4 at
    // 0.5 s.
    u = j.update(at(2, 1));
    EXPECT_EQ(u.droppedLap, 2);
    EXPECT_TRUE(u.linesMade);
    EXPECT_EQ(j.lap(2)->traces[0].size(), 2u);
    EXPECT_NE(j.lap(1), nullptr);
    EXPECT_NE(j.lap(4), nullptr);

    j.reset();
    EXPECT_TRUE(j.laps().empty());
    EXPECT_TRUE(j.waitingShown());
    EXPECT_EQ(j.lastXOffset(), -1);
    EXPECT_EQ(j.lastLapNum(), 0);
    EXPECT_EQ(j.maxLapNum(), 0);
    EXPECT_DOUBLE_EQ(j.markerColumn(), 0);
    EXPECT_EQ(j.values()[1], "");
    EXPECT_EQ(j.lapLabel(), "Lap 2") << "the lap label waits for the next sample";
}

TEST(TraceGraphRules, BogusLapNumbersAndLongLapsStayBounded)
{
    TraceGraphRules r(kW, kH);
    // Once the table is full a new lap is turned away and no old one makes room, which is why lap
    // 5000 is not found below.
    for (int lap = 1; lap <= 1500; ++lap)
        r.update(at(lap, 1));
    EXPECT_EQ(r.laps().size(), TraceGraphRules::kMaxLaps);
    for (int i = 0; i < 40000; ++i)
        r.update(at(5000, i * 0.1 + 0.05));
    EXPECT_EQ(r.lap(5000), nullptr);
    TraceGraphRules longLap(kW, kH);
    // The added 0.05 puts each time in the middle of a column, clear of rounding at its edge, so
    // the 40000 samples take 40000 different columns and only the limit stops the trace.
    for (int i = 0; i < 40000; ++i)
        longLap.update(at(1, i * 0.1 + 0.05));
    EXPECT_EQ(longLap.lap(1)->traces[0].size(), TraceGraphRules::kMaxPoints);
}

TEST(TraceGraphRules, DragScrollsAfterTenUnitsWithinTheLimits)
{
    TraceGraphRules r(kW, kH);
    r.update(at(1, 50)); // offset -121
    // 9 units: a tap, passed on.
    EXPECT_TRUE(r.touch(P::Began, 1, 100, 50));
    EXPECT_TRUE(r.touch(P::Moved, 1, 109, 50));
    EXPECT_FALSE(r.touch(P::Ended, 1, 109, 50));
    EXPECT_DOUBLE_EQ(r.offset(), -121);

    // A drag follows the finger from where it began and is consumed.
    EXPECT_TRUE(r.touch(P::Began, 2, 100, 50));
    // Both axes count towards the threshold: 6 across and 8 down make exactly 10. Only the 6
    // across move the offset, from -121 to -115.
    EXPECT_TRUE(r.touch(P::Moved, 2, 106, 58)); // 10 units
    EXPECT_DOUBLE_EQ(r.offset(), -115);
    r.touch(P::Moved, 2, 300, 58);
    EXPECT_DOUBLE_EQ(r.offset(), 0) << "never before time 0";
    r.touch(P::Moved, 2, -3000, 58);
    EXPECT_DOUBLE_EQ(r.offset(), -1601) << "never past the 180-second mark at the centre";
    EXPECT_TRUE(r.touch(P::Ended, 2, -3000, 58));

    // 50.05 s is still column 501, so the automatic scroll returns even with a sample that adds no
    // point.
    r.update(at(1, 50.05));
    EXPECT_DOUBLE_EQ(r.offset(), -121) << "the next sample scrolls again";

    // Another finger ends the following; a touch never followed passes on.
    EXPECT_TRUE(r.touch(P::Began, 3, 0, 0));
    EXPECT_TRUE(r.touch(P::Began, 4, 0, 0));
    EXPECT_FALSE(r.touch(P::Moved, 4, 50, 0));
    // A cancelled touch stays followed: the next touch's "began" only ends the following.
    EXPECT_TRUE(r.touch(P::Began, 5, 0, 0));
    EXPECT_TRUE(r.touch(P::Cancelled, 5, 0, 0));
    EXPECT_EQ(r.gesture().followed(), 5);
    EXPECT_TRUE(r.touch(P::Began, 6, 0, 0));
    EXPECT_FALSE(r.gesture().followed());
    EXPECT_FALSE(r.touch(P::Ended, 6, 0, 0));
}

} // namespace
} // namespace velkor::charts
