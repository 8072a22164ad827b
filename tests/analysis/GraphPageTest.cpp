/*
 * Tests the graph page from its parts up to the whole. GraphStats and GraphLayout are checked
 * alone, with a hand-filled Telemetry or plain sizes; the GraphRig tests then set the rig's model,
 * call dataUpdate() and read what the page put into its tables and graphs. Setting a model field
 * does nothing until such an event is triggered. Statistics, table texts and graphs have separate
 * conditions: statistics count while the page is hidden, the tables are drawn while it is shown,
 * and the graphs are fed while racing.
 */
#include "GraphPageRig.h"

#include "charts/UIControl_Graph.h"
#include "charts/UIControl_LapDeltaGraph.h"
#include "charts/UIControl_StatsTable.h"
#include "platform/DisplayRect.h"
#include "platform/DisplaySprite.h"
#include "platform/DisplayText.h"
#include "widgets/UIControl_GMeter.h"

namespace velkor::analysis::test {
namespace {

std::string textOf(const platform::DisplayText* t)
{
    return t != nullptr ? t->text().toStdString() : "<none>";
}

/// The statistics rows' texts from a model and the stats of a fresh session.
struct RowCase
{
    const char* name;
    std::function<void(Telemetry&)> set;
    bool useKph;
    // Counted from 1 like the table's rows; rows() is indexed from 0, hence the `row - 1` in the
    // checks.
    int row;
    const char* label;
    const char* value;
};

TEST(GraphStatsRows, EachRowsTextAndUnit)
{
    // Completed laps are the current lap less one, but not below 0. Miles are kilometres * 0.625:
    // 1234.56 km gives 771.6.
    const RowCase cases[] = {
        {"lap 0", [](Telemetry& t) { t.lap = 0; }, true, 1, "Laps Completed", "0"},
        {"lap 1", [](Telemetry& t) { t.lap = 1; }, true, 1, "Laps Completed", "0"},
        {"lap 5", [](Telemetry& t) { t.lap = 5; }, true, 1, "Laps Completed", "4"},
        {"fuel", [](Telemetry& t) { t.fuelPerLap = 2.34; }, true, 4, "Fuel Use (Last Lap)", "2.3 L"},
        {"no fuel", [](Telemetry& t) { t.fuelPerLap = 0; }, true, 4, "Fuel Use (Last Lap)", "--"},
        {"fuel a minute", [](Telemetry& t) { t.fuelPerMin = 0.96; }, false, 5, "Fuel Use (Per Min)", "1.0 L"},
        {"odometer km", [](Telemetry& t) { t.odometerKM = 1234.56; }, true, 7, "Distance (km)", "1234.6"},
        {"odometer mi", [](Telemetry& t) { t.odometerKM = 1234.56; }, false, 7, "Distance (mi)", "771.6"},
        {"laps km",
         [](Telemetry& t) {
             // Two full laps and half of the third: (3 - 1 + 0.5) * 5000 m = 12.5 km.
             t.lap = 3;
             t.lapProgress = 0.5;
             t.trackLen = 5000;
         },
         true, 7, "Distance (km)", "12.5"},
        {"laps mi",
         [](Telemetry& t) {
             // The same 12.5 km in miles: 12.5 * 0.625 = 7.8125, shown with one decimal.
             t.lap = 3;
             t.lapProgress = 0.5;
             t.trackLen = 5000;
         },
         false, 7, "Distance (mi)", "7.8"},
        {"no progress",
         [](Telemetry& t) {
             // A negative progress means no distance can be worked out, so the row shows a plain
             // "0" rather than 12.5 or a value for two laps.
             t.lap = 3;
             t.lapProgress = -1;
             t.trackLen = 5000;
         },
         true, 7, "Distance (km)", "0"},
        {"rev limit", [](Telemetry& t) { t.maxRPM = 12500; }, true, 8, "Rev Limit", "12500"},
        {"no power", [](Telemetry&) {}, true, 10, "Peak Power (HP)", "--"},
        {"no torque", [](Telemetry&) {}, false, 11, "Peak Torque (ft-lb)", "--"},
        {"no share", [](Telemetry&) {}, true, 9, "Lap % at Full Throttle", "--"},
    };
    for (const RowCase& c : cases) {
        SCOPED_TRACE(c.name);
        Telemetry t;
        c.set(t);
        const GraphStats stats;
        const auto rows = stats.rows(t, {c.useKph, false});
        EXPECT_EQ(rows[c.row - 1].label, c.label);
        EXPECT_EQ(rows[c.row - 1].value, c.value);
    }

    // Peaks follow the samples; torque converts to ft-lb, power never.
    GraphStats stats;
    Telemetry t;
    t.raceState = RACESTATE_RACING;
    t.lap = 1;
    t.hp = 512.25;
    t.torque = 700;
    // Index 9 is row 10, the power, and index 10 is row 11, the torque: 700 Nm * 0.738 = 516.6
    // ft-lb.
    ASSERT_TRUE(stats.sample(t));
    EXPECT_EQ(stats.rows(t, {true, false})[9].value, "512.2");
    EXPECT_EQ(stats.rows(t, {false, false})[9].value, "512.2");
    EXPECT_EQ(stats.rows(t, {true, false})[10].value, "700.0");
    EXPECT_EQ(stats.rows(t, {false, false})[10].value, "516.6");
}

// Returns the running total of `stats`, not the changes of this call, so a test can carry on from
// an earlier sequence. Lap and race state stay fixed, which keeps lap changes out of the count.
int gearChangesAfter(std::initializer_list<int> gears, GraphStats& stats)
{
    Telemetry t;
    t.raceState = RACESTATE_RACING;
    t.lap = 2;
    for (int g : gears) {
        t.gear = g;
        stats.sample(t);
    }
    return stats.gearChanges();
}

TEST(GraphStatsSamples, GearsCountOnlyRealChangesAndNeutralEndsNone)
{
    GraphStats stats;
    EXPECT_EQ(gearChangesAfter({1, 2, 1}, stats), 3) << "the first gear after a reset counts";
    stats.clear();
    EXPECT_EQ(gearChangesAfter({3}, stats), 1);
    EXPECT_EQ(gearChangesAfter({0, 3}, stats), 1) << "neutral neither counts nor ends third";
    // Reverse counts as a gear: going on from a total of 1 with third engaged, -1 makes it 2 and
    // second makes it 3, while the neutrals add nothing.
    EXPECT_EQ(gearChangesAfter({0, -1, 0, 2}, stats), 3);
}

TEST(GraphStatsSamples, TheFullThrottleShareOfTheLapBefore)
{
    struct Case
    {
        long full;
        long samples;
        std::string shown;
    };
    // 29 and 57 of 100 catch a share that is cut instead of rounded, since 0.29 * 100 is slightly
    // below 29 in floating point. A share of zero shows as "--", not "0".
    const Case cases[] = {{180, 200, "90"}, {29, 100, "29"}, {57, 100, "57"}, {0, 100, "--"}, {100, 100, "100"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.shown);
        GraphStats stats;
        Telemetry t;
        t.raceState = RACESTATE_RACING;
        t.lap = 2;
        for (long i = 0; i < c.samples; ++i) {
            // Full throttle starts at 99, so 99 counts and 98.9 does not.
            t.throttle = i < c.full ? 99 : 98.9;
            stats.sample(t);
        }
        EXPECT_EQ(stats.ftCount(), c.samples);
        EXPECT_EQ(stats.ftAt100(), c.full);
        // The share is fixed when the lap changes: this first sample of lap 3 closes lap 2, whose
        // result the row then shows.
        t.lap = 3;
        stats.sample(t);
        EXPECT_EQ(stats.rows(t, {})[8].value, c.shown);
    }

    // Laps 0 and 1 show none, whatever the lap before held.
    GraphStats early;
    Telemetry t;
    t.raceState = RACESTATE_RACING;
    t.throttle = 100;
    for (int lap : {0, 1}) {
        // Two samples a lap, so lap 1 has a completed lap 0 at full throttle behind it and must
        // still show no share.
        t.lap = lap;
        early.sample(t);
        early.sample(t);
        EXPECT_EQ(early.rows(t, {})[8].value, "--") << lap;
    }
}

TEST(GraphStatsSamples, AFinishedSessionSamplesOnlyALapChangeAndTheNewLapsFirstSampleIsTheOldLaps)
{
    GraphStats stats;
    Telemetry t;
    t.raceState = RACESTATE_RACING;
    t.lap = 2;
    t.vlSpeedKPH = 250;
    ASSERT_TRUE(stats.sample(t));
    t.raceState = RACESTATE_FINISHED;
    t.vlSpeedKPH = 280;
    EXPECT_FALSE(stats.sample(t)) << "same lap, not racing";
    EXPECT_EQ(stats.topSpeedSession(), 250);
    // The order inside sample() shows here: the 280 goes into the session's and lap 2's peaks
    // first, and the lap values are reset afterwards, so the new lap starts at 0.
    t.lap = 3;
    EXPECT_TRUE(stats.sample(t)) << "a lap change is a sample";
    EXPECT_EQ(stats.topSpeedSession(), 280);
    EXPECT_EQ(stats.topSpeed(), 0) << "the sample that began lap 3 went into lap 2's top speed";
    EXPECT_EQ(stats.ftCount(), 0) << "counted only while racing";
    // The starting state is sampled like racing, so lap 3 gets its top speed from this sample.
    t.raceState = RACESTATE_STARTING;
    t.vlSpeedKPH = 100;
    EXPECT_TRUE(stats.sample(t));
    EXPECT_EQ(stats.topSpeed(), 100);
}

TEST(GraphLayoutTest, PartsOnTheReferenceAndAWideStage)
{
    // Positions are box centres measured from the middle of the stage with y pointing down, so a
    // 960 by 640 stage runs from -480 to 480 and from -320 to 320.
    const GraphLayout l = GraphLayout::compute(960, 640, 316, 292, 298);
    EXPECT_DOUBLE_EQ(l.gMeter.width, 290);
    EXPECT_DOUBLE_EQ(l.gMeter.height, 262);
    EXPECT_DOUBLE_EQ(l.gMeter.y + l.gMeter.height / 2, 320 - 8);
    for (const GraphLayout::Box& g : {l.lapDelta, l.traceGraph}) {
        EXPECT_DOUBLE_EQ(g.width, 656);
        EXPECT_DOUBLE_EQ(g.height, 221);
        EXPECT_DOUBLE_EQ(g.x - g.width / 2, -480) << "flush with the left edge";
    }
    EXPECT_DOUBLE_EQ(l.traceGraph.y + 221.0 / 2, 320);
    // Two graphs of height 221 stacked with a gap of 10.
    EXPECT_DOUBLE_EQ(l.traceGraph.y - l.lapDelta.y, 231);
    EXPECT_DOUBLE_EQ(l.tires.width, 110);
    EXPECT_DOUBLE_EQ(l.fuel.width, 96);
    EXPECT_DOUBLE_EQ(l.tires.x - l.tires.width / 2, -480 + 318 + 5);
    EXPECT_DOUBLE_EQ(l.steering.x - l.steering.width / 2, l.tires.x + l.tires.width / 2 + 6);
    EXPECT_DOUBLE_EQ(l.stats.y - 298.0 / 2, -320 + 63);
    EXPECT_DOUBLE_EQ(l.stats.x, 480 - 152);

    // The stage is 176 wider, and the graphs take the whole gain: 656 + 176 = 832.
    const GraphLayout wide = GraphLayout::compute(1136, 640, 316, 292, 298);
    EXPECT_DOUBLE_EQ(wide.tires.width, 168);
    EXPECT_DOUBLE_EQ(wide.steering.width, 168);
    EXPECT_DOUBLE_EQ(wide.fuel.width, 156);
    EXPECT_DOUBLE_EQ(wide.traceGraph.width, 832);
    EXPECT_LT(wide.fuel.x + wide.fuel.width / 2, wide.stats.x - wide.stats.width / 2) << "no overlap";

    // The extra 80 of height goes to the G meter: 262 + 80 = 342.
    const GraphLayout tall = GraphLayout::compute(960, 720, 316, 292, 298);
    EXPECT_DOUBLE_EQ(tall.gMeter.height, 342);
}

TEST_F(GraphRig, ThePageBuildsItsPartsAtTheirSizesWithTheHeadersMenu)
{
    GraphPage& p = page();
    EXPECT_DOUBLE_EQ(p.gMeter()->width(), 290);
    EXPECT_DOUBLE_EQ(p.gMeter()->height(), 262);
    EXPECT_DOUBLE_EQ(p.traceGraph()->frame().width, 656 - 32);
    EXPECT_DOUBLE_EQ(p.lapDelta()->frame().height, 221 - 48);
    EXPECT_DOUBLE_EQ(p.tyreTable()->box()->width(), 316);
    EXPECT_DOUBLE_EQ(p.statsTable()->box()->height(), 298);
    // These are the labels from construction; the first refresh replaces this one with "Distance
    // (km)", as the next test shows.
    EXPECT_EQ(textOf(p.statsTable()->cell(7, 0)), "Session (kms)");
    EXPECT_EQ(textOf(p.statsTable()->cell(11, 0)), "Peak Torque (Nm)");
    EXPECT_EQ(textOf(p.tyreTable()->cell(2, 0)), "Front Right");
    EXPECT_EQ(textOf(p.tyreTable()->cell(2, 3)), "--");
    EXPECT_FALSE(shown(p.header().btnLiveTiming()));
    EXPECT_FALSE(shown(p.header().btnLapChart()));
    EXPECT_EQ(p.menuEntries(), (std::vector<std::string>{"Config", "ClearReferenceTime", "ToggleReferenceLock"}));

    p.onPopupSelection("Config");
    ASSERT_EQ(optionsOpened.size(), 1u);
    EXPECT_EQ(optionsOpened[0]["page"], PAGE_GRAPH);
    EXPECT_TRUE(log.contains("config pressed"));
    p.onPopupSelection("Mystery");
    EXPECT_TRUE(log.contains("[GRAPH PAGE] onPopupSelection - unhandled button Mystery"));
    p.overlayBegan();
    p.overlayEnded(nullptr);
    EXPECT_TRUE(log.contains("********** OVERLAY STARTED *************"));
    EXPECT_TRUE(log.contains("********** OVERLAY ENDED *************"));
}

TEST_F(GraphRig, TablesRedrawOnlyWhileShownAndStatisticsCountWhileHidden)
{
    GraphPage& p = page();
    racing(2);
    model().vlSpeedKPH = 210;
    model().speed = 210;
    model().flTemp = model().vlFLTempC = 0;
    model().frTemp = model().vlFRTempC = 88;
    dataUpdate();
    EXPECT_EQ(p.stats().topSpeedSession(), 210) << "counted while hidden";
    EXPECT_EQ(textOf(p.statsTable()->cell(2, 1)), "--") << "drawn only while shown";
    EXPECT_EQ(p.gMeter()->currentLap(), 2) << "the G meter is fed while hidden";

    show();
    dataUpdate();
    EXPECT_EQ(textOf(p.statsTable()->cell(2, 1)), "210");
    EXPECT_EQ(textOf(p.statsTable()->cell(7, 0)), "Distance (km)");
    EXPECT_EQ(textOf(p.tyreTable()->cell(1, 1)), "0") << "a cold tyre shows as current";
    EXPECT_EQ(textOf(p.tyreTable()->cell(1, 2)), "--") << "and sets no minimum";
    EXPECT_EQ(textOf(p.tyreTable()->cell(2, 2)), "88");

    // A session change clears the statistics; the texts stay until the next refresh.
    sessionChange();
    EXPECT_EQ(p.stats().topSpeedSession(), 0);
    EXPECT_FALSE(p.stats().minTemp(1, false));
    EXPECT_EQ(textOf(p.tyreTable()->cell(2, 2)), "88");
    // Zero is not taken as an extreme, so the cleared minimum stays unset and the refresh has
    // nothing to write over the old 88.
    model().frTemp = model().vlFRTempC = 0;
    dataUpdate();
    EXPECT_EQ(textOf(p.tyreTable()->cell(2, 2)), "88") << "an unset extreme leaves the cell as it was";
    EXPECT_EQ(textOf(p.statsTable()->cell(2, 1)), "210") << "still the first sample of the new session";

    // Invalid states and a disabled page take nothing.
    model().raceState = RACESTATE_INVALID;
    model().vlSpeedKPH = 300;
    // A new lap would be sampled even in a finished race, so lap 2 staying the last one proves
    // that the invalid state stops the update earlier.
    model().lap = 3;
    dataUpdate();
    EXPECT_EQ(p.stats().lastLapNum(), 2);
    // Racing again, so the page flag is the one thing left that can hold the update back.
    model().raceState = RACESTATE_RACING;
    disabledPages["graphPage"] = true;
    dataUpdate();
    EXPECT_EQ(p.stats().lastLapNum(), 2);
}

TEST_F(GraphRig, GraphsAreFedFromTheStartOfLapOneWhileRacing)
{
    GraphPage& p = page();
    racing(1);
    model().curTime = 0;
    model().throttle = 100;
    dataUpdate();
    EXPECT_EQ(p.traceGraph()->rules().maxLapNum(), 0) << "lap 1 before its clock runs";
    model().curTime = 0.5;
    dataUpdate();
    EXPECT_EQ(p.traceGraph()->rules().maxLapNum(), 1);
    // The statistics accept the starting state, but the graphs do not, so lap 2 must not appear in
    // them.
    racing(2, RACESTATE_STARTING);
    model().curTime = 3;
    dataUpdate();
    EXPECT_EQ(p.traceGraph()->rules().maxLapNum(), 1) << "fed only while racing";
}

TEST_F(GraphRig, UnitChangesConvertOnlyTheTextsSoNoRoundTripDrifts)
{
    GraphPage& p = page();
    show();
    racing(2);
    model().vlSpeedKPH = model().speed = 300;
    model().vlFLTempC = model().flTemp = 85;
    dataUpdate();
    EXPECT_EQ(textOf(p.statsTable()->cell(2, 1)), "300");
    EXPECT_EQ(textOf(p.tyreTable()->cell(1, 3)), "85");

    changeOptions({{"useMph", true}, {"useDegF", true}});
    dataUpdate();
    // 300 * 0.625 = 187.5, cut to 187; 85 degrees C * 1.8 + 32 = 185 degrees F.
    EXPECT_EQ(textOf(p.statsTable()->cell(2, 1)), "187");
    EXPECT_EQ(textOf(p.statsTable()->cell(3, 1)), "187");
    EXPECT_EQ(textOf(p.tyreTable()->cell(1, 3)), "185");
    EXPECT_EQ(textOf(p.statsTable()->cell(7, 0)), "Distance (mi)");
    // The limits follow the unit too: 158 and 230 degrees F are 70 and 110 degrees C.
    EXPECT_EQ(p.lowTireTemp(), 158);
    EXPECT_EQ(p.highTireTemp(), 230);
    EXPECT_EQ(p.tempSymbol().toStdString(), "\u00B0F");

    changeOptions({{"useMph", false}, {"useDegF", false}});
    dataUpdate();
    // The statistics keep their metric values. Converting the shown 187 back would give 299.
    EXPECT_EQ(textOf(p.statsTable()->cell(2, 1)), "300");
    EXPECT_EQ(textOf(p.tyreTable()->cell(1, 3)), "85");

    // Changed from another page's options while this one is hidden: samples taken in between are not converted
    // again at the next show.
    hide();
    // Written straight to the settings without overlayEnded(), so the page learns of it at the
    // next show. The peak of 320 km/h is 200 mph; converting twice would show 125.
    config.setValue("useMph", true);
    model().vlSpeedKPH = 320;
    model().speed = 200;
    dataUpdate();
    show();
    dataUpdate();
    EXPECT_EQ(textOf(p.statsTable()->cell(2, 1)), "200");
}

TEST_F(GraphRig, TheFirstShowConvertsNothingWhateverTheUnits)
{
    // Set before page() builds the page, so miles are in force from the start: 160 km/h must read
    // 100, and a second conversion would give 62.
    config.setValue("useMph", true);
    GraphPage& p = page();
    racing(2);
    model().vlSpeedKPH = 160;
    model().speed = 100;
    dataUpdate();
    show();
    dataUpdate();
    EXPECT_EQ(textOf(p.statsTable()->cell(2, 1)), "100");
}

TEST_F(GraphRig, ATouchThatEndsOnThePageTurnsItAndASecondFingerCancels)
{
    page();
    show();
    // Sends a touch at one fixed point through the input to the frame's handler and returns
    // whether it was consumed.
    const auto consumed = [&](platform::TouchPhase phase, platform::TouchId id) { return touch(phase, 480, 400, id); };
    // The page's own rule through the frame's hook: "began" and "moved" consumed, "ended" passed on.
    EXPECT_TRUE(consumed(platform::TouchPhase::Began, 1));
    EXPECT_TRUE(consumed(platform::TouchPhase::Moved, 1));
    EXPECT_TRUE(consumed(platform::TouchPhase::Began, 2)) << "another finger ends the following";
    EXPECT_FALSE(consumed(platform::TouchPhase::Ended, 1));
    EXPECT_FALSE(consumed(platform::TouchPhase::Ended, 2));
    EXPECT_FALSE(consumed(platform::TouchPhase::Moved, 3)) << "nothing followed: passed on";
    hide();
    EXPECT_FALSE(consumed(platform::TouchPhase::Began, 4)) << "no hook while hidden";
}

} // namespace
} // namespace velkor::analysis::test
