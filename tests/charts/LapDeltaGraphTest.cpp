/*
 * Feeds telemetry samples to a lap delta graph and reads back its texts, lines, axis labels,
 * marker and padlock. The fixture's at() overwrites the lap, time, progress and last lap time in
 * the rig's telemetry and passes it to update(); referenceLap() strings such samples into a
 * complete lap. Tests that compare laps need that lap first, because until it is finished the
 * graph shows its waiting text, draws no line and ignores the lock. From then on a sample's delta
 * is its time minus the reference time at the same progress.
 */
#include "GraphRig.h"

#include "platform/DisplayImage.h"

namespace velkor::charts::testing {
namespace {

struct DeltaFixture : ::testing::Test
{
    GraphRig rig;
    UIControl_LapDeltaGraph* graph = nullptr;

    void SetUp() override
    {
        graph = rig.makeDelta();
        rig.t.trackLen = 5000;
        rig.t.carName = "Sport GT";
        rig.t.carClass = "GT3";
    }
    // lastLap is overwritten as well, with 0 unless given, so a finished lap's time has to come
    // with the first sample of the next lap. Fields not listed here, such as lapDelta, keep what
    // the test last set.
    void at(int lap, double t, double progress, double lastLap = 0)
    {
        rig.t.lap = lap;
        rig.t.curTime = t;
        rig.t.lapProgress = progress;
        rig.t.lastLap = lastLap;
        graph->update(&rig.t);
    }
    /// The first lap change, then a whole lap at 100 s (bucket b at b / 10 s), then the line into lap 2.
    void referenceLap(double pace = 100)
    {
        at(1, 0.01, 0.0001);
        // Steps of 0.001 give each progress bucket its own time: at pace 100, b = 250 is progress
        // 0.25 at 25 s.
        for (int b = 1; b <= 1000; ++b)
            at(1, pace * b / 1000, b / 1000.0);
        at(2, 0.01, 0.0001, pace);
    }
    std::vector<std::string> yLabels() const
    {
        std::vector<std::string> out;
        for (const platform::DisplayText* t : graph->yLabels())
            out.push_back(graphText(t));
        return out;
    }
    /// The y of a polyline's point i, in plot units below the centre line.
    double unitsBelowCentre(const platform::DisplayLine* line, std::size_t i) const
    {
        // Points are stored at 25 units per second and the layer's scale does the rest: 0.25 s is
        // stored as 6.25 and shows as 12.5 at scale 2. Gains come out negative, above the centre.
        return pointOf(line, i).y() * graph->lineLayer()->yScale();
    }
};

TEST(LapDeltaGraph, NeedsAParent)
{
    GraphRig rig;
    EXPECT_EQ(UIControl_LapDeltaGraph::create(nullptr, rig.context(), 0, 0, 432, 148), nullptr);
    EXPECT_TRUE(rig.log.contains("You must specify a display group"));
}

TEST_F(DeltaFixture, BuildsWaitingWithItsHeaderAndAxis)
{
    EXPECT_TRUE(graph->waitingText()->isVisible());
    EXPECT_EQ(graphText(graph->waitingText()), "Waiting for reference lap to be completed..");
    EXPECT_EQ(graphText(graph->referenceValue()), "");
    EXPECT_EQ(graphText(graph->thisLapValue()), "");
    EXPECT_EQ(graphText(graph->deltaValue()), "");
    EXPECT_EQ(graph->referenceValue()->color(), (platform::Color{0.78, 0.78, 0, 1}));
    ASSERT_NE(graph->padlock(), nullptr);
    EXPECT_FALSE(graph->padlock()->isVisible());
    EXPECT_EQ(yLabels(), (std::vector<std::string>{"-1s", "-0.5s", "0s", "0.5s", "1s"}));
    EXPECT_EQ(graph->yLabels()[0]->color(), graphColor(palette::Green));
    EXPECT_EQ(graph->yLabels()[2]->color(), graphColor(palette::White));
    EXPECT_EQ(graph->yLabels()[4]->color(), graphColor(palette::Red));
    // The scale is 2 divided by the range in seconds: 2 at +-1 s, 1 at +-2 s, 0.5 at +-4 s.
    EXPECT_DOUBLE_EQ(graph->lineLayer()->yScale(), 2);
    EXPECT_DOUBLE_EQ(graph->markerLine()->x(), graph->frame().plotLeft);

    // Without a reference nothing is drawn and the marker stays, while "This Lap:" runs.
    at(1, 5, 0.05);
    at(1, 6, 0.06);
    EXPECT_EQ(graphText(graph->thisLapValue()), "6.000");
    EXPECT_EQ(graph->gainLine(), nullptr);
    EXPECT_DOUBLE_EQ(graph->markerLine()->x(), graph->frame().plotLeft);
}

TEST_F(DeltaFixture, DrawsGainAndLossAgainstTheReference)
{
    referenceLap();
    EXPECT_EQ(graphText(graph->referenceValue()), "1:40.000");
    EXPECT_FALSE(graph->waitingText()->isVisible());

    // The reference passed progress 0.25 at 25 s, so 25.25 s is 0.25 s lost.
    at(2, 25.25, 0.25);
    EXPECT_EQ(graphText(graph->deltaValue()), "+0.250");
    EXPECT_EQ(graph->deltaValue()->color(), graphColor(palette::Red));
    // The marker's x includes the plot's left edge; the points' x, checked below, starts from it.
    EXPECT_DOUBLE_EQ(graph->markerLine()->x(), graph->frame().plotLeft + 101);
    ASSERT_NE(graph->gainLine(), nullptr);
    const platform::DisplayLine* loss = graph->lossLine();
    EXPECT_DOUBLE_EQ(pointOf(loss, 0).x(), 101);
    // h = 100 at +-1 s: 0.25 s lost is 12.5 units below the centre line.
    EXPECT_DOUBLE_EQ(unitsBelowCentre(loss, 0), 12.5);
    // While time is being lost the gain line still gets a point, held on the centre line.
    EXPECT_DOUBLE_EQ(unitsBelowCentre(graph->gainLine(), 0), 0);
    EXPECT_DOUBLE_EQ(loss->strokeWidth(), 1);
    EXPECT_EQ(loss->strokeColor(), graphColor(palette::Red));
    EXPECT_EQ(graph->gainLine()->strokeColor(), graphColor(palette::Green));

    // The reference was at 26 s here, so 25.75 s is a gain of 0.25 s.
    at(2, 25.75, 0.26);
    EXPECT_EQ(graphText(graph->deltaValue()), "-0.250");
    EXPECT_EQ(graph->deltaValue()->color(), graphColor(palette::Green));
    EXPECT_EQ(graph->gainLine()->points().size(), 3u) << "made at its first point, then one a bucket";
    at(2, 27, 0.27);
    EXPECT_EQ(graphText(graph->deltaValue()), "0.000");

    // Range +-2: the layer rescales everything drawn, labels and pen widths follow.
    at(2, 31.5, 0.28);
    // The delta is 31.5 - 28 = 3.5 s, beyond +-2 s, yet one update widens the range by a single
    // step. The next sample, 6 s behind, takes it to +-4 s.
    EXPECT_EQ(yLabels(), (std::vector<std::string>{"-2s", "-1s", "0s", "1s", "2s"}));
    EXPECT_DOUBLE_EQ(graph->lineLayer()->yScale(), 1);
    // The stored point is still 6.25; at scale 1 it now shows at half its former distance.
    EXPECT_DOUBLE_EQ(unitsBelowCentre(loss, 0), 6.25);
    EXPECT_DOUBLE_EQ(loss->strokeWidth(), 2);
    at(2, 35, 0.29);
    EXPECT_EQ(yLabels(), (std::vector<std::string>{"-4s", "-2s", "0s", "2s", "4s"}));
    EXPECT_DOUBLE_EQ(graph->lineLayer()->yScale(), 0.5);
    at(2, 36, 0.30);
    // Held at 4 s the point is 4 x 25 x 0.5 = 50 units down; 6 s would give 75 and leave the plot.
    EXPECT_DOUBLE_EQ(unitsBelowCentre(loss, loss->points().size() - 1), 50) << "6 s drawn at 4 s, the edge";
    // The pen widened from 1 to 2 when the scale fell from 2 to 1, but does not double again at
    // 0.5.
    EXPECT_DOUBLE_EQ(loss->strokeWidth(), 2);

    // A lap change removes the lines and returns to +-1 s; the delta text stays.
    const platform::DisplayLine* old = loss;
    at(3, 0.01, 0.0001, 101);
    EXPECT_TRUE(old->isRemoved());
    EXPECT_EQ(graph->lossLine(), nullptr);
    EXPECT_EQ(yLabels()[0], "-1s");
    EXPECT_EQ(graphText(graph->deltaValue()), "+6.000");
    EXPECT_EQ(graphText(graph->referenceValue()), "1:40.000") << "a slower lap keeps the reference";
}

TEST_F(DeltaFixture, LockPadlockAndClear)
{
    graph->toggleReferenceLock();
    EXPECT_FALSE(graph->padlock()->isVisible()) << "no reference, no lock";
    referenceLap(100);
    graph->toggleReferenceLock();
    EXPECT_TRUE(graph->padlock()->isVisible());
    const platform::DisplayText* ref = graph->referenceValue();
    // The padlock stands behind the reference text, so its x depends on the width of the time
    // shown.
    EXPECT_DOUBLE_EQ(graph->padlock()->x(), ref->x() + ref->naturalWidth() + 16 + 12);
    // Lap 2 at 90 s beats the 100 s reference, so being slower cannot be the reason the reference
    // is kept.
    for (int b = 1; b <= 1000; ++b)
        at(2, 90.0 * b / 1000, b / 1000.0);
    at(3, 0.01, 0.0001, 90);
    EXPECT_EQ(graphText(graph->referenceValue()), "1:40.000") << "locked: kept";

    // This sample makes the lines exist, so that clearing has something to remove.
    at(3, 20, 0.2);
    ASSERT_NE(graph->gainLine(), nullptr);
    const platform::DisplayLine* gain = graph->gainLine();
    // Clearing drops the reference, the lock, the lines and the three values together and returns
    // to the waiting state, in which the lock toggle has no effect again.
    graph->clearReferenceTime();
    EXPECT_TRUE(rig.log.contains("[GRAPH] - LapDeltaGraph resetting refLap"));
    EXPECT_TRUE(gain->isRemoved());
    EXPECT_FALSE(graph->padlock()->isVisible());
    EXPECT_TRUE(graph->waitingText()->isVisible());
    EXPECT_EQ(graphText(graph->referenceValue()), "");
    EXPECT_EQ(graphText(graph->thisLapValue()), "");
    EXPECT_EQ(graphText(graph->deltaValue()), "");
    EXPECT_DOUBLE_EQ(graph->markerLine()->x(), graph->frame().plotLeft);
    graph->toggleReferenceLock();
    EXPECT_FALSE(graph->padlock()->isVisible());
}

TEST_F(DeltaFixture, AssettoCorsaPlotsTheGamesDelta)
{
    rig.iface = INTERFACE_AC;
    graph->setView();
    EXPECT_TRUE(rig.log.contains("[GRAPH] - LapDeltaGraph manual delta calc = false"));
    // at() leaves lapDelta alone, so the next sample carries it to the graph.
    rig.t.lapDelta = -0.5;
    at(1, 10, 0.1);
    ASSERT_NE(graph->gainLine(), nullptr) << "points from the first lap";
    // -0.5 s x 25 x 2 = -25, above the centre line, without a reference lap having been driven.
    EXPECT_DOUBLE_EQ(unitsBelowCentre(graph->gainLine(), 0), -25);
    rig.t.sbLapTime = 88.5;
    at(2, 0.1, 0.0001, 89);
    // The reference text comes from sbLapTime, 88.5 s, and not from the 89 s lap just finished.
    EXPECT_EQ(graphText(graph->referenceValue()), "1:28.500");
    graph->toggleReferenceLock();
    EXPECT_FALSE(graph->padlock()->isVisible()) << "the lock does nothing";

    rig.iface = INTERFACE_F12018;
    graph->setView();
    EXPECT_TRUE(rig.log.contains("[GRAPH] - LapDeltaGraph manual delta calc = true"));
}

TEST_F(DeltaFixture, ResetKeepsTheReferenceForTheSameCarOnly)
{
    referenceLap();
    graph->toggleReferenceLock();
    // Gives reset() a current lap to discard: its texts and lines go, while the reference and its
    // lock stay.
    at(2, 30, 0.3);
    graph->reset(&rig.t);
    EXPECT_EQ(graphText(graph->referenceValue()), "1:40.000");
    EXPECT_TRUE(graph->padlock()->isVisible());
    EXPECT_EQ(graphText(graph->thisLapValue()), "");
    EXPECT_EQ(graphText(graph->deltaValue()), "");
    EXPECT_EQ(graph->gainLine(), nullptr);

    // The class stays the same; a different car name is enough to drop the reference and its lock.
    rig.t.carName = "Hatch";
    graph->reset(&rig.t);
    EXPECT_EQ(graphText(graph->referenceValue()), "");
    EXPECT_FALSE(graph->padlock()->isVisible());
    EXPECT_TRUE(graph->waitingText()->isVisible());

    graph->destroy();
    EXPECT_EQ(graph->numChildren(), 0);
    at(1, 5, 0.5); // ignored
}

} // namespace
} // namespace velkor::charts::testing
