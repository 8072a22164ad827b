/*
 * Checks the trace graph as a display control: samples go in through update(), and the tests read
 * back the display objects it built, their texts, colours, coordinates and stacking. Most tests
 * share a fixture whose at() writes one sample into the rig's telemetry and hands it to the graph,
 * so the order of at() calls is the order in which the graph sees time pass. The expected numbers
 * rest on a plot of 400 by 100 units at 10 units per second. Touches go through the rig instead,
 * which also shows whether a touch reached the page beneath.
 */
#include "GraphRig.h"

#include "platform/DisplayContainer.h"

namespace velkor::charts::testing {
namespace {

using platform::TouchPhase;

// The member order matters: graph is initialised from rig, so rig has to be declared, and
// therefore constructed, first.
struct TraceFixture : ::testing::Test
{
    GraphRig rig;
    UIControl_Graph* graph = rig.makeTrace();

    // Each call overwrites all five fields, so an argument left out falls back to its default and
    // not to the previous sample's value. Tests that care only about time can leave the traces at
    // 50, 0 and 0.
    void at(int lap, double t, double throttle = 50, double brake = 0, double steering = 0)
    {
        rig.t.lap = lap;
        rig.t.curTime = t;
        rig.t.throttle = throttle;
        rig.t.brake = brake;
        rig.t.steering = steering;
        graph->update(&rig.t);
    }
    // The frame is read on each call, so expectations are relative to the plot and hold wherever
    // the control places it.
    double bottom() const { return graph->frame().plotBottom(); }
    double left() const { return graph->frame().plotLeft; }
    const platform::DisplayGroup& content() { return graph->surface().content(); }
};

TEST(TraceGraph, NeedsAParentAndTheKindTbs)
{
    // Each call breaks one condition only: the first has a valid kind but no parent, the second a
    // parent but an unknown kind. Both must give a null pointer and their own log message, so a
    // caller has to check the result before using it.
    GraphRig rig;
    EXPECT_EQ(UIControl_Graph::create(nullptr, rig.context(), 0, 0, 432, 148, "TBS"), nullptr);
    EXPECT_TRUE(rig.log.contains("You must specify a display group"));
    EXPECT_EQ(UIControl_Graph::create(rig.page, rig.context(), 0, 0, 432, 148, "XYZ"), nullptr);
    EXPECT_TRUE(rig.log.contains("unknown graph type"));
}

TEST_F(TraceFixture, BuildsItsFrameAndWaits)
{
    // The control is asked for at 432 by 148, and 32 units of the width and 48 of the height stay
    // outside the plot.
    EXPECT_DOUBLE_EQ(graph->frame().width, 400);
    EXPECT_DOUBLE_EQ(graph->frame().height, 100);
    EXPECT_TRUE(graph->waitingText()->isVisible());
    EXPECT_EQ(graphText(graph->waitingText()), "Waiting for timed lap to start..");
    EXPECT_EQ(graphText(graph->lapLabel()), "Lap 1");
    EXPECT_DOUBLE_EQ(graph->markerLine()->x(), left()) << "the marker starts at the plot's left edge";
    for (std::size_t i = 0; i < 3; ++i)
        EXPECT_EQ(graphText(graph->valueText(i)), "");
    // Index 0 is throttle, 1 brake and 2 steering; the same indices select the lines in
    // traceLine().
    EXPECT_EQ(graph->valueText(0)->color(), graphColor(palette::Green));
    EXPECT_EQ(graph->valueText(1)->color(), graphColor(palette::Red));
    EXPECT_EQ(graph->valueText(2)->color(), graphColor(palette::White));
    const auto& labels = graph->timeLabels();
    // Label i stands for (i + 1) * 10 seconds, so 18 labels reach 180 seconds. From 60 seconds on
    // the text switches to minutes.
    ASSERT_EQ(labels.size(), 18u);
    EXPECT_EQ(graphText(labels[0]), "10.000");
    EXPECT_EQ(graphText(labels[4]), "50.000");
    EXPECT_EQ(graphText(labels[5]), "1:00.000");
    EXPECT_EQ(graphText(labels[17]), "3:00.000");
    // 180 seconds at 10 units each are 1800, and labels sit one unit further right.
    EXPECT_DOUBLE_EQ(labels[17]->x(), left() + 1801);
    // The plot and its time axis strip are one clipping area.
    const auto& clip = graph->surface().clip();
    EXPECT_DOUBLE_EQ(clip.width(), 400);
    // 100 units of plot and 24 of axis strip. Were they clipped apart, the labels could not scroll
    // along with the traces.
    EXPECT_DOUBLE_EQ(clip.height(), 124);

    at(0, 5);
    EXPECT_TRUE(graph->waitingText()->isVisible()) << "lap 0 changes nothing";
    EXPECT_EQ(graph->traceLine(0, 0), nullptr);
}

TEST_F(TraceFixture, DrawsOnePointPerColumnAtTheTracesHeights)
{
    // 12.34 seconds fall into column 123. The first sample of a lap gives two points, at 123 and
    // 124, because one point alone makes no line.
    at(1, 12.34, 100, 37.5, -100);
    EXPECT_FALSE(graph->waitingText()->isVisible());
    EXPECT_EQ(graphText(graph->valueText(0)), "100");
    EXPECT_EQ(graphText(graph->valueText(1)), "37.5");
    EXPECT_EQ(graphText(graph->valueText(2)), "-100");
    const platform::DisplayLine* throttle = graph->traceLine(1, 0);
    const platform::DisplayLine* steering = graph->traceLine(1, 2);
    ASSERT_NE(throttle, nullptr);
    ASSERT_EQ(throttle->points().size(), 2u);
    // A value of 100 lies 99 units above the bottom, not 100, so the line stays inside the plot.
    EXPECT_EQ(pointOf(throttle, 0), QPointF(left() + 123, bottom() - 99));
    EXPECT_EQ(pointOf(throttle, 1), QPointF(left() + 124, bottom() - 99));
    // Steering runs upside down: -100 is at the top, 0 in the middle at 49.5 and 100 on the bottom
    // edge.
    EXPECT_EQ(pointOf(steering, 1), QPointF(left() + 124, bottom() - 99));
    EXPECT_DOUBLE_EQ(throttle->strokeWidth(), 2);
    EXPECT_EQ(throttle->strokeColor(), graphColor(palette::Green));
    // The marker stands at the newest point, and as that is still well inside the 400 visible
    // units nothing scrolls.
    EXPECT_DOUBLE_EQ(graph->markerLine()->x(), left() + 124);
    EXPECT_DOUBLE_EQ(graph->rules().offset(), 0);

    // 12.36 is still column 123, while 12.4 opens column 124 and adds a single point.
    at(1, 12.36, 0, 0, 0);
    EXPECT_EQ(throttle->points().size(), 2u) << "a second sample in one column adds no point";
    at(1, 12.4, 0, 0, 0);
    ASSERT_EQ(steering->points().size(), 3u);
    EXPECT_DOUBLE_EQ(pointOf(steering, 2).y(), bottom() - 49.5);
    at(1, 12.5, 0, 0, 100);
    EXPECT_DOUBLE_EQ(pointOf(steering, 3).y(), bottom());

    // Stacking: throttle above the others, the marker above all traces.
    const auto& c = content();
    EXPECT_GT(c.indexOf(throttle), c.indexOf(graph->traceLine(1, 1)));
    EXPECT_GT(c.indexOf(graph->markerLine()), c.indexOf(throttle));
    EXPECT_LT(c.indexOf(steering), c.indexOf(graph->traceLine(1, 1)));
}

TEST_F(TraceFixture, ScrollsToFollowTheNewestSample)
{
    // The content's resting position is taken before any sample, so the later differences show the
    // scroll alone.
    const double restX = graph->surface().content().x();
    at(1, 50);
    // The newest point is at 501. Keeping 20 units free to its right needs 521, which is 121 more
    // than the plot shows.
    EXPECT_DOUBLE_EQ(graph->rules().offset(), -121);
    EXPECT_DOUBLE_EQ(graph->surface().content().x() - restX, -121);
    at(1, 200);
    // Here the same sum would give 2001 + 20 - 400 = 1621, but scrolling stops at -1601.
    EXPECT_DOUBLE_EQ(graph->surface().content().x() - restX, -1601);
}

TEST_F(TraceFixture, LapSequencesFadeAndHideEarlierLaps)
{
    // Each lap gets an early and a late sample, so the change of lap comes with the time jumping
    // back, as in a real session.
    at(1, 0.5);
    at(1, 80);
    at(2, 0.5);
    at(2, 80);
    const platform::DisplayLine* lap1 = graph->traceLine(1, 0);
    const platform::DisplayLine* lap2 = graph->traceLine(2, 1);
    // Only the lap just before the current one stays visible, faded to 0.1.
    EXPECT_DOUBLE_EQ(lap1->alpha(), 0.1);
    at(3, 0.5);
    EXPECT_EQ(graphText(graph->lapLabel()), "Lap 3");
    EXPECT_DOUBLE_EQ(lap2->alpha(), 0.1);
    EXPECT_TRUE(lap2->isVisible());
    EXPECT_FALSE(lap1->isVisible());
    EXPECT_DOUBLE_EQ(lap1->alpha(), 1) << "a hidden lap's opacity is set back";

    // A lower time drops that lap's lines only and draws it afresh.
    at(3, 30);
    // The pointer is taken before time goes back, since afterwards traceLine() returns the new
    // line.
    const platform::DisplayLine* old3 = graph->traceLine(3, 0);
    at(3, 10);
    EXPECT_TRUE(old3->isRemoved());
    ASSERT_NE(graph->traceLine(3, 0), nullptr);
    EXPECT_EQ(graph->traceLine(3, 0)->points().size(), 2u);
    EXPECT_FALSE(lap2->isRemoved());
    EXPECT_DOUBLE_EQ(lap2->alpha(), 0.1);

    // Unlike a lower time within a lap, a reset drops the lines of earlier laps too and brings
    // back the waiting text, the marker's start and the empty values.
    graph->reset(&rig.t);
    EXPECT_TRUE(lap2->isRemoved());
    EXPECT_EQ(graph->traceLine(2, 0), nullptr);
    EXPECT_TRUE(graph->waitingText()->isVisible());
    EXPECT_DOUBLE_EQ(graph->markerLine()->x(), left());
    EXPECT_EQ(graphText(graph->valueText(0)), "");
}

TEST_F(TraceFixture, ATapPassesOnADragScrollsWithinItsLimits)
{
    at(1, 50);
    // The graph has already scrolled by -121 here, so adding 121 gives the resting position.
    const double restX = graph->surface().content().x() + 121;
    // 9 units: a tap, which the page beneath takes.
    EXPECT_TRUE(rig.touch(TouchPhase::Began, 0, 0));
    EXPECT_TRUE(rig.touch(TouchPhase::Moved, 9, 0));
    EXPECT_FALSE(rig.touch(TouchPhase::Ended, 9, 0));
    EXPECT_EQ(rig.passedOn, 1);
    EXPECT_DOUBLE_EQ(graph->rules().offset(), -121);

    EXPECT_TRUE(rig.touch(TouchPhase::Began, 0, 0, 2));
    EXPECT_TRUE(rig.touch(TouchPhase::Moved, 30, 0, 2));
    // -121 + 30 = -91. Going on to 190 would give 69 and is held at 0; far to the left it is held
    // at -1601.
    EXPECT_DOUBLE_EQ(graph->surface().content().x() - restX, -91);
    EXPECT_TRUE(rig.touch(TouchPhase::Moved, 190, 0, 2));
    EXPECT_DOUBLE_EQ(graph->rules().offset(), 0);
    EXPECT_TRUE(rig.touch(TouchPhase::Moved, -1900, 0, 2));
    EXPECT_DOUBLE_EQ(graph->rules().offset(), -1601);
    EXPECT_TRUE(rig.touch(TouchPhase::Ended, -1900, 0, 2));
    EXPECT_EQ(rig.passedOn, 1) << "a drag is consumed";

    // The drag left the graph at its far limit; one more column, 502 + 20 - 400, brings it back to
    // the newest sample.
    at(1, 50.1);
    EXPECT_DOUBLE_EQ(graph->rules().offset(), -122) << "the next sample scrolls again";

    // A touch outside the control is not its business.
    EXPECT_FALSE(rig.touch(TouchPhase::Began, 0, 200, 3));
    EXPECT_FALSE(rig.touch(TouchPhase::Ended, 0, 200, 3));
}

TEST_F(TraceFixture, DestroyStopsListeningAndRemovesEverything)
{
    at(1, 20);
    // Taken before destroy(), because traceLine() gives null afterwards.
    const platform::DisplayLine* line = graph->traceLine(1, 0);
    graph->destroy();
    EXPECT_TRUE(line->isRemoved());
    EXPECT_EQ(graph->numChildren(), 0);
    EXPECT_FALSE(graph->hasTouchListeners());
    at(1, 30); // ignored
    EXPECT_EQ(graph->traceLine(1, 0), nullptr);
}

} // namespace
} // namespace velkor::charts::testing
