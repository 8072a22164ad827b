/*
 * Plays sessions through the chart to check when it resets, when its export facts settle, which
 * lap lines exist or show, and which ones it reports as changed. A test edits the rig's model and
 * clock, then an update carries both into the chart, which compares the states with those it
 * remembers. LogCapture counts the resets, since a reset is otherwise only seen through its
 * effects. Most tests call start first to get past the settling time; those about settling or
 * joining late build the model by hand, because start would run its first updates at lap 0.
 */
#include "LapChartRig.h"

#include "charts/rules/LapChartExport.h"
#include "support/LogCapture.h"

#include <limits>

namespace velkor::charts::testing {
namespace {

using Best = LapChartRules::Best;

TEST(LapChartSessions, FirstValidSessionStateResetsAndFinishedToStartingDoesNot)
{
    LapChartRig rig;
    test::LogCapture log;
    rig.start();
    // start runs two updates, but only the first one sees a new session state.
    EXPECT_EQ(log.count("resetting page data for new session"), 1);
    rig.lap(1, 29, 28, 28, 85);
    // Finished followed by starting, with the session state unchanged, must not wipe the lap
    // already driven.
    rig.t.raceState = RACESTATE_FINISHED;
    rig.at(2, 1, 1);
    rig.t.raceState = RACESTATE_STARTING;
    rig.at(2, 1, 2);
    EXPECT_EQ(log.count("resetting page data for new session"), 1);
    EXPECT_TRUE(rig.line(1).visible);
    rig.t.sessionState = SESSION_QUALIFY;
    rig.at(1, 1, 1);
    EXPECT_EQ(log.count("resetting page data for new session"), 2);
    EXPECT_FALSE(rig.line(2).visible);
}

TEST(LapChartSessions, StatesOutsideRacingChangeNothing)
{
    LapChartRig rig;
    rig.start();
    // A retired race state makes the chart ignore the update, even though it brings a new lap
    // number.
    rig.t.raceState = RACESTATE_RETIRED;
    rig.at(1, 1, 5);
    EXPECT_FALSE(rig.line(1).visible);
    EXPECT_EQ(rig.chart->maxLapNum(), 0);
}

TEST(LapChartSessions, RaceOfTenLapsMakesNoEleventhLineAlsoAtTheForcedPass)
{
    for (const bool finishAtCrossing : {false, true}) {
        SCOPED_TRACE(finishAtCrossing);
        LapChartRig rig;
        rig.start(SESSION_RACE, 10);
        for (int lap = 1; lap <= 9; ++lap)
            rig.lap(lap, 29, 28, 28, 85);
        // Lap 10 is driven step by step instead of with rig.lap, because the race state has to
        // change just before the crossing update.
        rig.at(10, 1, 1);
        rig.at(10, 2, 29.1, 29);
        rig.at(10, 3, 57.1, 29, 28);
        // Crossing the line: the race state turns finished at this very update, or the update before.
        rig.t.raceState = finishAtCrossing ? RACESTATE_FINISHED : RACESTATE_RACING;
        // The model already reports lap 11 here. The chart must use this update to finish lap 10
        // (29 + 28 + 27 = 84) without starting another line.
        rig.at(11, 1, 0.1, 0, 0, 27, 84);
        if (!finishAtCrossing) {
            rig.t.raceState = RACESTATE_FINISHED;
            rig.at(11, 1, 0.2, 0, 0, 27, 84);
        }
        EXPECT_FALSE(rig.line(11).visible);
        EXPECT_EQ(rig.line(11).text(LapField::CurLap), "");
        EXPECT_EQ(rig.line(10).text(LapField::CurLap), "1:24.000");
        EXPECT_EQ(rig.chart->best(Best::Session).lap, 84);
        EXPECT_EQ(rig.chart->lines().size(), 32u);
    }
}

TEST(LapChartSessions, SettleClosesAfterMoreThanASecondOrWhenTheClockGoesBack)
{
    struct Case
    {
        const char* name;
        std::int64_t step;
        bool settled;
    };
    // The limit is strict: 1000 ms still waits and 1001 ms closes. A clock that steps back closes
    // it as well, so settling cannot hang until the old time comes round again.
    const Case cases[] = {{"1000 ms", 1000, false}, {"1001 ms", 1001, true}, {"clock back", -1, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LapChartRig rig;
        test::LogCapture log;
        rig.t.sessionState = SESSION_RACE;
        rig.t.raceState = RACESTATE_RACING;
        rig.t.trackName = "Silverstone";
        rig.t.numLaps = 10;
        rig.t.timeLeft = 1795;
        rig.chart->update(rig.t);
        EXPECT_TRUE(rig.chart->settling());
        rig.now += c.step;
        rig.chart->update(rig.t);
        EXPECT_EQ(!rig.chart->settling(), c.settled);
        if (c.settled) {
            EXPECT_EQ(rig.chart->exportFacts().trackName, "Silverstone");
            EXPECT_EQ(rig.chart->exportFacts().laps, 10);
            EXPECT_EQ(rig.chart->exportFacts().eventTime, 1800);
            EXPECT_TRUE(log.contains("session change completed, updating export stats (expTrackName = Silverstone)"));
        } else {
            // Until settling ends the facts keep their earlier values, which are empty for a new
            // chart.
            EXPECT_EQ(rig.chart->exportFacts().trackName, "");
        }
    }
}

TEST(LapChartSessions, TimeLeftRoundsUpToWholeFiveMinutes)
{
    // Times round up to a multiple of 300 s: 1801 is just past six steps and becomes 7 x 300 =
    // 2100, while an exact 1800 stays. A negative time counts as 0.
    for (const auto& [left, shown] : {std::pair{1795.0, 1800.0}, {1800.0, 1800.0}, {1801.0, 2100.0}, {-1.0, 0.0}}) {
        SCOPED_TRACE(left);
        LapChartRig rig;
        rig.t.timeLeft = left;
        rig.start();
        EXPECT_EQ(rig.chart->exportFacts().eventTime, shown);
    }
}

TEST(LapChartSessions, ResetKeepsFactsFollowingAndStates)
{
    LapChartRig rig;
    test::LogCapture log;
    rig.start();
    rig.lap(1, 29, 28, 28, 85);
    rig.chart->reset();
    EXPECT_EQ(rig.chart->exportFacts().trackName, "Silverstone");
    EXPECT_TRUE(rig.chart->scroll().following());
    EXPECT_FALSE(rig.line(1).visible);
    EXPECT_EQ(rig.line(1).text(LapField::CurLap), "");
    EXPECT_EQ(rig.chart->best(Best::Session).lap, 0);
    rig.at(1, 1, 1);
    // The single match comes from start. A second one would mean that this update had been taken
    // for a new session.
    EXPECT_EQ(log.count("resetting page data"), 1) << "the remembered states survive the reset";
    EXPECT_TRUE(rig.line(1).visible);
}

TEST(LapChartSessions, JoinAtLapFiveSectorOne)
{
    LapChartRig rig;
    // The very first update must already be at lap 5, so the model is filled in without start.
    rig.t.sessionState = SESSION_PRACTICE;
    rig.t.raceState = RACESTATE_RACING;
    rig.t.trackName = "Silverstone";
    rig.t.carName = "Sport GT";
    rig.t.lap = 5;
    rig.t.sector = 1;
    rig.t.curS3 = 27.5;
    rig.t.lastLap = 84.25;
    rig.chart->update(rig.t);
    EXPECT_FALSE(rig.line(4).visible) << "lap 4 completes on its hidden line";
    EXPECT_TRUE(rig.line(5).visible);
    const LapTimes sb = rig.chart->best(Best::Session);
    EXPECT_EQ(sb.lap, 84.25);
    EXPECT_EQ(sb.s1, 0);
    EXPECT_EQ(rig.chart->bestLine(Best::Session).text(LapField::S1Lap), "0.000");
    EXPECT_EQ(rig.store.stored, 0) << "the store refuses a lap without sector times";
    // The chart keeps the time as its own personal best although the store turned it down.
    EXPECT_EQ(rig.chart->best(Best::Personal).lap, 84.25) << "later laps still compare against it";
}

TEST(LapChartSessions, JoinAtLapFortyWalksOnlyTheLinesThatExist)
{
    LapChartRig rig(0, 576);
    test::LogCapture log;
    rig.t.sessionState = SESSION_RACE;
    rig.t.raceState = RACESTATE_RACING;
    rig.t.lap = 40;
    rig.t.sector = 2;
    rig.t.curS1 = 28;
    rig.chart->update(rig.t);
    EXPECT_TRUE(log.contains("updatePreviousLine skipped, line is nil!"));
    // These are the 32 initial lines plus one for lap 40. Laps 33 to 39 get none, so code that
    // walks the lines by number has to cope with holes.
    EXPECT_EQ(rig.chart->lines().size(), 33u);
    EXPECT_TRUE(rig.line(40).visible);
    rig.at(40, 3, 57, 28, 29);
    // Changing the mode and back recalculates the gaps across those holes.
    rig.chart->setGapMode(1);
    rig.chart->setGapMode(0);
    rig.at(41, 1, 0.1, 0, 0, 28, 85);
    EXPECT_EQ(rig.line(40).text(LapField::CurLap), "1:25.000");
    EXPECT_EQ(rig.line(40).text(LapField::CurGap), "") << "no line 39 to compare with";
    // The lower limit is 576 - 1288 = -712, and the offset sits on it because the view follows the
    // newest lap.
    EXPECT_DOUBLE_EQ(rig.chart->scroll().minimum(), 576 - 28.0 * 46);
    EXPECT_DOUBLE_EQ(rig.chart->scroll().offset(), rig.chart->scroll().minimum());
    rig.chart->reset();
    EXPECT_FALSE(rig.line(41).visible);
    EXPECT_EQ(rig.chart->scroll().offset(), 0);
    // Crossing into lap 41 added the 34th line.
    EXPECT_EQ(rig.chart->lines().size(), 34u) << "lines are reused, never removed by a reset";
}

TEST(LapChartSessions, BogusLapNumbersMakeBoundedLines)
{
    LapChartRig rig;
    test::LogCapture log;
    rig.start(SESSION_PRACTICE, 0);
    // The step gives a new lap number each time, up to about 23.7 million, so without a limit each
    // update would add a line.
    for (int i = 0; i < 3000; ++i)
        rig.at(100 + i * 7919, 1, 1);
    rig.at(2147483647, 1, 1);
    EXPECT_LE(rig.chart->lines().size(), static_cast<std::size_t>(LapChartRules::kMaxLines));
}

TEST(LapChartSessions, OnlyChangedLinesAreHandedToTheView)
{
    LapChartRig rig;
    rig.start();
    rig.lap(1, 29, 28, 28, 85);
    // Taking the changes also clears them. Without these two calls the checks below would still
    // see what lap 1 left behind.
    rig.chart->takeChangedLines();
    rig.chart->takeBestLinesChanged();
    rig.at(2, 1, 5);
    EXPECT_EQ(rig.chart->takeChangedLines(), std::vector<int>{2});
    EXPECT_FALSE(rig.chart->takeBestLinesChanged());
    rig.at(2, 1, 5);
    EXPECT_TRUE(rig.chart->takeChangedLines().empty()) << "the same running time changes nothing";
}

TEST(LapChartSessions, ArbitraryModelValuesNeverBreakTheChart)
{
    // Whatever a decoder let through: lap and sector numbers anywhere, times that are negative, huge or not numbers.
    LapChartRig rig(3);
    rig.chart->setReadPBsFromGame(true);
    rig.start(SESSION_RACE, 0);
    // The fixed start value makes a failing run repeatable. It must not be 0, since the shifts and
    // xors would then return 0 for ever.
    std::uint64_t state = 0x9E3779B97F4A7C15ULL;
    const auto next = [&state] {
        state ^= state << 13;
        state ^= state >> 7;
        state ^= state << 17;
        return state;
    };
    const double specials[] = {0,
                               -1,
                               1e308,
                               -1e308,
                               std::numeric_limits<double>::infinity(),
                               std::numeric_limits<double>::quiet_NaN(),
                               1e-300,
                               59.9996};
    const auto time = [&] {
        const std::uint64_t r = next();
        // A quarter of the draws on average pick a special value; the rest lie between 0.001 and
        // 199.999 s.
        return r % 4 == 0 ? specials[(r >> 8) % 8] : static_cast<double>(r % 200000) / 1000;
    };
    // The lowest int is written as a subtraction because 2147483648 does not fit an int literal.
    const int laps[] = {0, 1, 2, 3, 31, 32, 33, 64, -5, 2147483647, -2147483647 - 1};
    for (int i = 0; i < 20000; ++i) {
        const std::uint64_t r = next();
        rig.t.invalid = r % 7 == 0;
        rig.t.raceState = r % 50 == 0 ? RACESTATE_FINISHED : RACESTATE_RACING;
        rig.t.numLaps = r % 40 == 0 ? static_cast<int>(r % 12) : 0;
        rig.t.timeLeft = time();
        rig.t.pbLapTime = time();
        rig.t.pbS1Time = time();
        rig.iface = r % 3 == 0 ? INTERFACE_IR : INTERFACE_F12018;
        const int lap = r % 5 == 0 ? laps[(r >> 12) % 11] : static_cast<int>((r >> 20) % 40);
        // Sectors run from -1 to 4, so values on both sides of the normal 1 to 3 get in.
        rig.at(lap, static_cast<int>((r >> 32) % 6) - 1, time(), time(), time(), time(), time());
        // Modes from -1 to 4 include unknown ones, as the known modes are 0 to 3.
        if (r % 97 == 0)
            rig.chart->setGapMode(static_cast<int>((r >> 40) % 6) - 1);
        if (r % 501 == 0)
            rig.chart->reset();
    }
    // No exact result can be predicted for such input, so only the line limit and a non-empty
    // export are checked.
    EXPECT_LE(rig.chart->lines().size(), static_cast<std::size_t>(LapChartRules::kMaxLines));
    for (const ExportFormat f : {ExportFormat::Csv, ExportFormat::Text})
        EXPECT_FALSE(lapChartExport(*rig.chart, f, "now").empty());
}

} // namespace
} // namespace velkor::charts::testing
