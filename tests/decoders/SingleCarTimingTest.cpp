/*
 * Drives the single-car timing step through short scripted sessions and checks what it leaves in
 * the telemetry. A test sets race-level fields on the shared telemetry, then feeds successive lap
 * and sector values to the step. Changes between calls are what make it book a sector, close a lap
 * or finish a race, so the order of calls within a test matters. Results are read from the record
 * in slot 1 and from its per-lap timing entries.
 */
#include "decoders/SingleCarTiming.h"

#include "model/Telemetry.h"
#include "support/LogCapture.h"

#include <gtest/gtest.h>

namespace velkor::decoders {
namespace {

class SingleCarTiming : public ::testing::Test
{
protected:
    SingleCarTiming() { initTelemetry(t, hub); }

    /// One update of the player's lap fields, then the timing step.
    void drive(int lap, int sector, double lastLap = 0, double s1 = 0, double s2 = 0, bool invalid = false)
    {
        // Each call overwrites these six fields, so an argument left out writes its default and
        // does not carry over the previous value.
        t.lap = lap;
        t.sector = sector;
        t.lastLap = lastLap;
        t.curS1 = s1;
        t.curS2 = s2;
        t.invalid = invalid;
        updatePlayerSimple(t, 1.5, 0, -2.5);
    }

    PlayerRecord& car() { return *t.player.get(1); }
    LapTiming& lap(int n) { return car().timing.at(n); }

    Telemetry t;
    HubState hub;
};

TEST_F(SingleCarTiming, FillsSlotOneAsThePlayer)
{
    // Set before the step, which carries them into the record: pos 4 arrives as rp 4 and pitMode 2
    // as inPits.
    t.playerName = "Pat";
    t.pos = 4;
    t.pitMode = 2;
    t.tyreName = "PRIME TYRE";
    t.lapDist = 120;
    drive(3, 2);
    EXPECT_EQ(t.timingCount, 1);
    EXPECT_EQ(t.raceOrder.get(1), 1);
    EXPECT_EQ(car().playerID, 1);
    EXPECT_EQ(car().name, "Pat");
    EXPECT_EQ(car().rp, 4);
    EXPECT_EQ(car().lap, 3);
    EXPECT_EQ(car().maxLap, 3);
    EXPECT_TRUE(car().inPits);
    EXPECT_TRUE(car().isPlayer);
    EXPECT_EQ(car().midSessionPos, -1);
    EXPECT_EQ(car().tyreName, "PRIME TYRE");
    EXPECT_EQ(car().lapDist, 120);
    EXPECT_EQ(car().x, 1.5);
    EXPECT_EQ(car().z, -2.5);
    drive(2, 2); // maxLap keeps the highest lap seen
    EXPECT_EQ(car().maxLap, 3);
}

TEST_F(SingleCarTiming, BooksSectorsAndTheLapAtTheLine)
{
    drive(4, 1);
    drive(4, 2, 0, 30.1);
    drive(4, 3, 0, 30.1, 31.2);
    // Cleared by hand so that a call that books something can be told from one that does not.
    t.vlUpdateLapChart = false;
    drive(4, 3, 0, 30.1, 31.2); // the same sector books nothing
    EXPECT_FALSE(t.vlUpdateLapChart);
    // The crossing passes no sector times, so sector 3 must come from those already booked on lap
    // 4: 92.5 - 30.1 - 31.2 = 31.2, within floating-point error.
    drive(5, 1, 92.5);
    EXPECT_TRUE(t.vlUpdateLapChart);
    EXPECT_NEAR(lap(4).curS3, 31.2, 1e-9);
    EXPECT_EQ(lap(4).curLapTime, 92.5);
    EXPECT_EQ(car().lastLapTime, 92.5);
    EXPECT_EQ(car().bestLapTime, 92.5);
    EXPECT_EQ(car().bestLap, 4);
    EXPECT_EQ(car().bestLapS1Time, 30.1);
    EXPECT_EQ(car().bestLapS2Time, 31.2);
    EXPECT_NEAR(car().bestLapS3Time, 31.2, 1e-9);
    EXPECT_EQ(car().bestS1Time, 30.1);
    EXPECT_EQ(car().bestS2Time, 31.2);
    EXPECT_EQ(lap(4).rp, 1);

    // A slower lap keeps the bests; a faster one replaces them.
    drive(5, 2, 92.5, 31.0);
    drive(5, 3, 92.5, 31.0, 32.0);
    drive(6, 1, 94.0);
    // Lap 5 took 94.0 against 92.5, and its first sector 31.0 against 30.1, so both bests stay
    // while lastLapTime moves on.
    EXPECT_EQ(car().bestLap, 4);
    EXPECT_EQ(car().lastLapTime, 94.0);
    EXPECT_EQ(car().bestS1Time, 30.1);
}

TEST_F(SingleCarTiming, FirstUpdateOfAFreshRecordOnTheLine)
{
    drive(3, 1, 95.0);
    EXPECT_EQ(lap(2).curS3, 95.0); // lap 2 has no sectors booked
    EXPECT_EQ(lap(2).curLapTime, 95.0);
    EXPECT_EQ(car().bestS3Time, 95.0);
    EXPECT_EQ(car().bestLapTime, 95.0);
    EXPECT_EQ(car().bestLap, 2);
}

TEST_F(SingleCarTiming, LineCrossingWithoutALapTime)
{
    drive(2, 2, 0, 30.0);
    drive(2, 3, 0, 30.0, 31.0);
    drive(3, 1, 0);
    // 0 - 30.0 - 31.0 gives -61.0, and the zero lap time does not become a best lap.
    EXPECT_EQ(lap(2).curS3, -61.0); // stored as computed
    EXPECT_EQ(lap(2).curLapTime, 0);
    EXPECT_EQ(car().lastLapTime, 0);
    EXPECT_EQ(car().bestLapTime, 0);
}

TEST_F(SingleCarTiming, InvalidMarks)
{
    drive(2, 1);
    drive(2, 2, 0, 29.0, 0, true); // left sector 1 on an invalid lap
    EXPECT_EQ(lap(2).curS1, 29.0);
    EXPECT_EQ(car().bestS1Time, 0);
    EXPECT_TRUE(lap(2).invalid);
    drive(2, 3, 0, 29.0, 30.0, false); // the mark of the moment counts for sector 2
    EXPECT_EQ(car().bestS2Time, 30.0);
    EXPECT_FALSE(lap(2).invalid); // the lap record follows the model's mark on every call
    // Set by hand while the model's own mark is false, to show which of the two the crossing
    // obeys: 90.0 still becomes the last lap, but no best.
    lap(2).invalid = true;
    drive(3, 1, 90.0);
    EXPECT_EQ(car().bestLapTime, 0); // the lap's own record decides the best lap
    EXPECT_EQ(car().bestS3Time, 0);
    EXPECT_EQ(car().lastLapTime, 90.0);
}

TEST_F(SingleCarTiming, LapRaceFinish)
{
    t.sessionState = SESSION_RACE;
    t.raceState = RACESTATE_RACING;
    t.numLaps = 10;
    t.pos = 2;
    // Entering a lap books the one before it, so when the loop ends laps 1 to 9 are booked and lap
    // 10 is still open.
    for (int lapNo = 1; lapNo <= 10; ++lapNo) {
        drive(lapNo, 1, lapNo > 1 ? 90.0 : 0);
        drive(lapNo, 2, 90.0, 30);
        drive(lapNo, 3, 90.0, 30, 30);
    }
    EXPECT_EQ(car().startingPos, 2);
    EXPECT_FALSE(car().finished);
    drive(11, 1, 90.0);
    EXPECT_TRUE(car().finished);
    EXPECT_DOUBLE_EQ(car().raceTime, 900.0); // laps 1 to 10, lap 10 booked on this crossing
    // A crossing after the finish must not add to the race time, or it would read 980.
    drive(12, 1, 80.0);
    EXPECT_DOUBLE_EQ(car().raceTime, 900.0);
}

TEST_F(SingleCarTiming, TimedRaceTakesTheLapWhenTimeRunsOut)
{
    test::LogCapture log;
    t.sessionState = SESSION_RACE;
    t.raceState = RACESTATE_RACING;
    t.numLaps = 0;
    t.timeLeft = 10;
    drive(7, 2);
    EXPECT_EQ(t.numLapsTimedRace, 0);
    t.timeLeft = 0;
    drive(7, 3);
    EXPECT_EQ(t.numLapsTimedRace, 7);
    EXPECT_TRUE(log.contains("Timed Race time exceeded, leader is on their last lap 7"));
    drive(7, 3);
    EXPECT_FALSE(car().finished);
    // Time is still 0 and the lap is now 8, yet the final lap stays 7: it is taken once, and the
    // crossing that ends it finishes the race.
    drive(8, 1, 91.0);
    EXPECT_TRUE(car().finished);
    EXPECT_EQ(t.numLapsTimedRace, 7);
}

TEST_F(SingleCarTiming, OutsideARaceNoStatistics)
{
    t.sessionState = SESSION_QUALIFY;
    t.raceState = RACESTATE_RACING;
    // Lap 3 is past a one-lap distance and no time is left, so only the session state holds back
    // the finish.
    t.numLaps = 1;
    t.timeLeft = 0;
    drive(3, 1, 90);
    EXPECT_EQ(car().startingPos, 0);
    EXPECT_FALSE(car().finished);
    EXPECT_EQ(t.numLapsTimedRace, 0);
}

TEST_F(SingleCarTiming, BogusLapNumbersStayBounded)
{
    t.sessionState = SESSION_RACE;
    t.raceState = RACESTATE_RACING;
    t.numLaps = 1'000'000'000;
    for (int i = 0; i < 3000; ++i) {
        // Laps jump by 7919 while the sector cycles 1, 2, 3; the largest lap is 23,749,082, which
        // fits an int.
        drive(1 + i * 7919, 1 + i % 3, 90);
    }
    EXPECT_LE(car().timing.size(), MAX_TIMING_LAPS);
    drive(1'000'000'000, 1, 90); // a finish over a huge lap count sums the records held
    // Lap 1'000'000'000 is the last lap, not one past it; the ten-lap race above finishes only on
    // reaching lap 11.
    EXPECT_FALSE(car().finished);
}

} // namespace
} // namespace velkor::decoders
