/*
 * Checks which laps and sectors the lap chart counts as best, how it colours them and when it
 * writes a personal best to the store. The rig plays telemetry into the chart: at() sends one
 * sample with lap, sector, time and finished sector times, and lap() drives a whole lap. A lap's
 * own time arrives only with the first sample of the next lap, so several tests send one to close
 * the lap they look at. Best lines draw on the session, the store and, if switched on, the game's
 * own record.
 */
#include "LapChartRig.h"

#include "support/LogCapture.h"

namespace velkor::charts::testing {
namespace {

using palette::Purple;
using palette::Red;
using palette::White;
using palette::Yellow;
using Best = LapChartRules::Best;

// Lap 2 sets the fastest first sector while still valid and turns invalid in the second. What it
// earned before that stays, but its 27.5 in sector 2 and its 82.6 in total count for nothing,
// although both beat lap 1.
TEST(LapChartBests, LapInvalidInSectorTwoTurnsRedButKeepsItsSectorOne)
{
    LapChartRig rig;
    rig.start();
    rig.lap(1, 29, 28, 28, 85);
    rig.at(2, 1, 1);
    rig.at(2, 2, 28.2, 28.1); // the fastest sector 1 so far
    EXPECT_EQ(rig.line(2).colour(LapField::S1Lap), Purple);
    EXPECT_EQ(rig.line(1).colour(LapField::S1Lap), Yellow);
    rig.t.invalid = true;
    rig.at(2, 2, 30, 28.1);
    // The flag reddens all fields, even the first sector already marked purple.
    for (int f = 0; f < kLapFieldCount; ++f)
        EXPECT_EQ(rig.line(2).colours[static_cast<std::size_t>(f)], Red) << "field " << f;
    rig.at(2, 3, 56, 28.1, 27.5);
    // The flag is still set when lap 2 closes, so clearing it in lap 3 no longer changes lap 2's
    // line.
    rig.at(3, 1, 0.1, 0, 0, 27, 82.6);
    rig.t.invalid = false;
    rig.at(3, 1, 0.2);
    EXPECT_EQ(rig.chart->fastestLap(1), 2) << "sector 1 keeps its mark though its text is red";
    EXPECT_EQ(rig.chart->best(Best::Theoretical).s1, 28.1);
    EXPECT_EQ(rig.chart->best(Best::Theoretical).s2, 28) << "an invalid lap gives no theoretical-best sector";
    EXPECT_EQ(rig.chart->fastestLap(0), 1);
    EXPECT_EQ(rig.chart->best(Best::Session).lap, 85);
    EXPECT_EQ(rig.line(2).text(LapField::CurLap), "1:22.600");
    EXPECT_EQ(rig.line(2).colour(LapField::S2Lap), Red);
    EXPECT_EQ(rig.line(2).colour(LapField::CurGap), Red);
    // The store keeps the 85 of lap 1, the fastest valid lap.
    EXPECT_EQ(rig.store.table.at("Silverstone_Grand Prix").at("Sport GT").laptime, 85);
}

// Here the flag goes away within the same lap, so the line is still open and recovers its colour
// in every field.
TEST(LapChartBests, ClearedFlagTurnsTheLineWhiteAgain)
{
    LapChartRig rig;
    rig.start();
    rig.t.invalid = true;
    rig.at(1, 1, 5);
    EXPECT_EQ(rig.line(1).colour(LapField::CurLap), Red);
    rig.t.invalid = false;
    rig.at(1, 1, 6);
    for (int f = 0; f < kLapFieldCount; ++f)
        EXPECT_EQ(rig.line(1).colours[static_cast<std::size_t>(f)], White);
}

TEST(LapChartBests, EqualLapTakesNoMarkNoBestAndNoWrite)
{
    LapChartRig rig;
    rig.start();
    rig.lap(1, 29, 28, 28, 85);
    // Lap 1 writes its own best, so the count is taken after it and later laps are measured
    // against it.
    const int writes = rig.store.sets;
    // The same 85 made of other sectors. A best is replaced only by a strictly lower time, and
    // then as a whole: the faster 28 in sector 1 does not slip into the session best.
    rig.lap(2, 28, 29, 28, 85);
    rig.lap(3, 29, 28, 28, 85);
    EXPECT_EQ(rig.chart->fastestLap(0), 1);
    EXPECT_EQ(rig.line(1).colour(LapField::CurLap), Purple);
    EXPECT_EQ(rig.line(3).colour(LapField::CurLap), White);
    EXPECT_EQ(rig.chart->best(Best::Session).s1, 29) << "the session best keeps the first lap's sectors";
    EXPECT_EQ(rig.store.sets, writes) << "an equal lap is not written again";
    EXPECT_EQ(rig.line(3).colour(LapField::S1Lap), Yellow) << "an equal sector takes no mark";
}

TEST(LapChartBests, TrackKeysAndEmptyNames)
{
    struct Case
    {
        const char* track;
        const char* layout;
        const char* car;
        // The number of store lookups expected for a whole driven lap; 1 means that the result is
        // kept and not fetched again with each sample.
        int gets;
        const char* key;
    };
    const Case cases[] = {
        {"Silverstone", "Grand Prix", "Sport GT", 1, "Silverstone_Grand Prix|Sport GT"},
        {"Abu Dhabi", "", "Sport GT", 1, "Abu Dhabi|Sport GT"},
        {"Abu Dhabi", "", "", 0, ""},
        {"", "", "Sport GT", 0, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        LapChartRig rig;
        rig.start();
        rig.t.trackName = c.track;
        rig.t.trackVar = c.layout;
        rig.t.carName = c.car;
        // Taken after start(), so lookups made there do not count. The names are set only after
        // it, too.
        const int before = rig.store.gets;
        rig.lap(1, 29, 28, 28, 85);
        EXPECT_EQ(rig.store.gets - before, c.gets);
        if (c.gets > 0) {
            EXPECT_EQ(rig.store.lastGet, c.key);
            EXPECT_EQ(rig.store.stored, 1);
        } else {
            EXPECT_FALSE(rig.chart->validCarAndTrack());
            EXPECT_EQ(rig.store.sets, 0) << "no personal best is written without a car and a track";
        }
    }
}

TEST(LapChartBests, StoredBestFillsTheBestLines)
{
    LapChartRig rig;
    // The record holds the lap time first and then the three sectors, which add up to it: 27.9 +
    // 27.6 + 27.6 = 83.1. It has to be in the table before the first sample.
    rig.store.table["Silverstone_Grand Prix"]["Sport GT"] = {83.1, 27.9, 27.6, 27.6};
    rig.start();
    rig.at(1, 1, 1);
    const LapLine& pb = rig.chart->bestLine(Best::Personal);
    EXPECT_EQ(pb.text(LapField::LapNum), "PB ");
    EXPECT_EQ(pb.colour(LapField::LapNum), Yellow);
    EXPECT_EQ(pb.text(LapField::CurLap), "1:23.100");
    EXPECT_EQ(pb.text(LapField::CurGap), "0.000");
    const LapLine& tb = rig.chart->bestLine(Best::Theoretical);
    // With no lap driven yet, the theoretical best is the sum of the stored sectors. The session
    // best has no such source and stays blank.
    EXPECT_EQ(tb.text(LapField::CurLap), "1:23.100");
    EXPECT_EQ(tb.text(LapField::CurGap), "");
    EXPECT_EQ(rig.chart->bestLine(Best::Session).text(LapField::CurLap), "");
}

TEST(LapChartBests, FasterGamePersonalBestIsShownAndStored)
{
    LapChartRig rig;
    rig.store.table["Silverstone_Grand Prix"]["Sport GT"] = {84, 28, 28, 28};
    // Without this switch the game's times are left out, as the next test shows.
    rig.chart->setReadPBsFromGame(true);
    rig.t.pbLapTime = 83.5;
    rig.t.pbS1Time = 27.5;
    rig.t.pbS2Time = 28.5;
    rig.t.pbS3Time = 27.5;
    rig.start();
    rig.at(1, 1, 1);
    // The game's 83.5 beats the stored 84 and replaces it in the store as well.
    EXPECT_EQ(rig.chart->best(Best::Personal).lap, 83.5);
    EXPECT_EQ(rig.store.table.at("Silverstone_Grand Prix").at("Sport GT").laptime, 83.5);
    const LapTimes tb = rig.chart->best(Best::Theoretical);
    EXPECT_EQ(tb.s1, 27.5);
    EXPECT_EQ(tb.s2, 28) << "a slower game sector leaves the stored one";
    // The theoretical best takes the lower time for each sector: 27.5 + 28 + 27.5 = 83, faster
    // than either record.
    EXPECT_EQ(tb.lap, 83);
}

TEST(LapChartBests, GamePersonalBestIsIgnoredUntilTheOptionsAreRead)
{
    LapChartRig rig;
    rig.t.pbLapTime = 83.5;
    rig.start();
    rig.at(1, 1, 1);
    EXPECT_EQ(rig.chart->best(Best::Personal).lap, 0);
}

TEST(LapChartBests, PersonalBestModeWithoutAStoredBest)
{
    LapChartRig rig(2);
    rig.start();
    rig.at(1, 1, 1);
    rig.at(1, 2, 29.1, 29);
    // There is nothing to compare with yet, so the gap stays blank and does not show zero.
    EXPECT_EQ(rig.line(1).text(LapField::S1Gap), "");
    rig.at(1, 3, 57.1, 29, 28);
    rig.at(2, 1, 0.1, 0, 0, 28, 85);
    // Once closed, the lap is itself the personal best, and its gaps are measured against its own
    // times. Part 0 is the lap, 1 to 3 are the sectors.
    for (int part = 0; part <= 3; ++part) {
        EXPECT_EQ(rig.line(1).text(gapField(part)), "0.000") << "part " << part;
        EXPECT_EQ(rig.line(1).colour(gapField(part)), palette::Green);
    }
}

TEST(LapChartBests, SectorThreeRemainderOfNothingStaysBlank)
{
    LapChartRig rig;
    rig.start();
    rig.at(1, 1, 1);
    rig.at(1, 2, 40.1, 40);
    rig.at(1, 3, 80.1, 40, 40);
    // The remainder would be 79.5 - 40 - 40 = -0.5. It is dropped, while the lap time itself is
    // still shown.
    rig.at(2, 1, 0.1, 0, 0, 0, 79.5); // a lap time shorter than its two sectors
    EXPECT_EQ(rig.line(1).lapTimeS3, 0);
    EXPECT_EQ(rig.line(1).text(LapField::S3Lap), "");
    EXPECT_EQ(rig.line(1).text(LapField::CurLap), "1:19.500");
    rig.lap(2, 28, 28, 0, 85);
    // The same subtraction with a usable result: 85 - 28 - 28 = 29.
    EXPECT_EQ(rig.line(2).text(LapField::S3Lap), "29.000") << "a game without sector 3 times: the rest of the lap";
}

TEST(LapChartBests, IRacingFoldsANegativeSectorThreeIntoSectorTwo)
{
    LapChartRig rig;
    // The folding depends on the interface, so it is set before any sample arrives.
    rig.iface = INTERFACE_IR;
    test::LogCapture log;
    rig.start();
    rig.at(1, 1, 1);
    rig.at(1, 2, 30.1, 30);
    rig.at(1, 3, 62.1, 30, 62);
    // The -2 is added to sector 2, 62 - 2 = 60, and sector 3 becomes what is left of the lap: 92 -
    // 30 - 60 = 2.
    rig.at(2, 1, 0.1, 0, 0, -2, 92);
    EXPECT_TRUE(log.contains("iRacing Sector3 time is bad (track only has 2 sectors)"));
    EXPECT_EQ(rig.t.curS3, 0) << "the model's sector 3 is written back";
    EXPECT_EQ(rig.line(1).lapTimeS2, 60);
    EXPECT_EQ(rig.line(1).text(LapField::S2Lap), "1:00.000");
    EXPECT_EQ(rig.line(1).lapTimeS3, 2) << "the rest of the lap";
    EXPECT_EQ(rig.line(1).text(LapField::S3Lap), "2.000");
    EXPECT_EQ(rig.line(1).colour(LapField::S3Lap), White);
    // A sector 3 worked out this way is shown but earns no mark and no theoretical best. The lap
    // as a whole still counts and is stored.
    EXPECT_EQ(rig.chart->fastestLap(3), 0);
    EXPECT_EQ(rig.chart->best(Best::Theoretical).s3, 0);
    EXPECT_EQ(rig.store.table.at("Silverstone_Grand Prix").at("Sport GT").laptime, 92);
}

} // namespace
} // namespace velkor::charts::testing
