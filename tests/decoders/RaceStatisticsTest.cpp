/*
 * Checks the values derived from car positions and lap times during a race: gaps, laps behind,
 * grid positions, race lengths and finishes. A test places cars in the telemetry, calls
 * `updateRaceStatistics` with a time in milliseconds and changes a few fields between calls, as
 * successive packets would. Gaps come from stamps, the time at which a car passed a given metre,
 * compared between neighbours in the race order. A positive gap is in seconds and a negative one
 * counts laps. What must be remembered between calls lives partly in the car records and partly in
 * `state`.
 */
#include "decoders/RaceStatistics.h"
#include "support/LogCapture.h"

#include <gtest/gtest.h>

namespace velkor::decoders {
namespace {

class RaceStatisticsTest : public ::testing::Test
{
protected:
    // Leaves a running race with time on the clock, the condition most of the calculations need. A
    // test that calls `initTelemetry` again has to set these fields anew.
    RaceStatisticsTest()
    {
        initTelemetry(t, hub);
        t.sessionState = SESSION_RACE;
        t.raceState = RACESTATE_RACING;
        t.timeLeft = 100;
    }

    /// Puts the car of `slot` at race position `pos` on `lap` at `dist` metres.
    PlayerRecord& place(int pos, int slot, int lap, double dist)
    {
        // The order maps a position to a slot, and the record repeats the position in `rp`. Some
        // tests change only `rp` later, which leaves the car at its old place in the order.
        t.raceOrder.set(pos, slot);
        PlayerRecord& car = *t.player.get(slot);
        car.rp = pos;
        car.lap = lap;
        car.lapDist = dist;
        // Grows only, so cars can be placed in any sequence without cutting off those further
        // back.
        t.numPlayers = std::max(t.numPlayers, pos);
        return car;
    }

    // Fills laps 1, 2, 3 and so on without gaps, in seconds.
    void lapTimes(PlayerRecord& car, std::initializer_list<double> times)
    {
        int lap = 1;
        for (double time : times) {
            getPlayerTiming(&car, lap++)->curLapTime = time;
        }
    }

    Telemetry t;
    HubState hub;
    // Kept for the whole test, also where a loop calls `initTelemetry` for each case.
    RaceStatisticsState state;
};

TEST_F(RaceStatisticsTest, OutsideARaceNothingChanges)
{
    t.sessionState = SESSION_QUALIFY;
    PlayerRecord& car = place(1, 1, 3, 100);
    car.deltaAhead = 7;
    updateRaceStatistics(t, state, 5000);
    EXPECT_EQ(car.startingPos, 0);
    EXPECT_EQ(car.deltaAhead, 7);
    EXPECT_EQ(car.lastSplitUpdate, 0);
}

// One move of a car from metre `lastIndex` to `lapDist`, with the stamps held before and after it.
struct SplitCase
{
    int lastIndex;
    double lapDist;
    std::vector<int> stampsBefore;
    std::vector<int> stampsAfter; // without the new index
};

TEST_F(RaceStatisticsTest, SplitsDropTheStampsOfSkippedMetres)
{
    t.trackLen = 812.4;
    // Moving from 100 to 150 drops the old stamps 101 to 150, as they belong to an earlier lap,
    // but a jump of 150 metres drops none. Across the line on a track of 812.4 m, stamps above 800
    // go up to and including 813. Those at the start go as well when the car is at metre 3, but
    // stay when it is at metre 7.
    const SplitCase cases[] = {
        {100, 150.7, {99, 100, 101, 125, 149, 150, 151}, {99, 100, 151}},
        {100, 250.0, {100, 101, 200, 249}, {100, 101, 200, 249}},
        {100, 101.5, {100, 101, 102}, {100, 102}}, // the new metre is stamped again
        {800, 3.2, {1, 2, 3, 700, 800, 801, 812, 813, 814}, {700, 800, 814}},
        {800, 7.0, {1, 2, 6, 801, 813}, {1, 2, 6}},
        {100, 100.9, {100, 101}, {100, 101}}, // same metre: nothing at all
    };
    for (const auto& c : cases) {
        PlayerRecord car;
        car.lastSplitIndex = c.lastIndex;
        car.lapDist = c.lapDist;
        for (int m : c.stampsBefore) {
            car.split.set(m, 1);
        }
        updateRaceSplits(t, car, 42);
        const bool sameMetre = int(c.lapDist) == c.lastIndex;
        std::vector<int> keys;
        car.split.forEach([&](int m, double) {
            // The metre just stamped is left out of the list and checked below. If the car is
            // still in the same metre nothing was stamped, so every key counts.
            if (m != int(c.lapDist) || sameMetre) {
                keys.push_back(m);
            }
        });
        EXPECT_EQ(keys, c.stampsAfter) << c.lastIndex << " -> " << c.lapDist;
        if (!sameMetre) {
            EXPECT_EQ(car.split.at(int(c.lapDist)), 42);
            EXPECT_EQ(car.lastSplitIndex, int(c.lapDist));
        }
    }
}

TEST_F(RaceStatisticsTest, SplitsIgnoreLapDistancesNoTrackHas)
{
    PlayerRecord car;
    // The limit has to be checked on the double, because converting a value that does not fit an
    // int is undefined.
    for (double dist : {1e7, 3.4e38, double(kMaxSplitIndex) + 1}) {
        car.lapDist = dist;
        updateRaceSplits(t, car, 1);
    }
    EXPECT_TRUE(car.split.empty());
    EXPECT_EQ(car.lastSplitIndex, 0);
}

struct LappedCase
{
    int aheadLap;
    double aheadDist;
    double expected;
};

TEST_F(RaceStatisticsTest, RunningGapCountsLapsBehindTheCarAhead)
{
    // The car is on lap 3 at 500 m. A leader on lap 5 at 200 m has not completed the second lap of
    // lead, so the gap is -1; at 600 m it is -2. On lap 4 at 400 m the lead is under a lap and the
    // stamps decide: (11250 - 10000) / 1000 = 1.25 s.
    const LappedCase cases[] = {{5, 200, -1}, {5, 600, -2}, {4, 600, -1}, {4, 400, 1.25}};
    for (const auto& c : cases) {
        initTelemetry(t, hub);
        t.sessionState = SESSION_RACE;
        PlayerRecord& leader = place(1, 1, c.aheadLap, c.aheadDist);
        PlayerRecord& car = place(2, 2, 3, 500);
        leader.split.set(500, 10000);
        car.split.set(500, 11250);
        updateRaceStatistics(t, state, 20000);
        EXPECT_DOUBLE_EQ(car.deltaAhead, c.expected) << c.aheadLap << "/" << c.aheadDist;
        EXPECT_EQ(car.lastSplitUpdate, 20000);
    }
}

TEST_F(RaceStatisticsTest, SplitGapIsZeroWhenTheCarAheadPassedLater)
{
    PlayerRecord& ahead = place(1, 1, 3, 600);
    PlayerRecord& car = place(2, 2, 3, 500);
    ahead.split.set(500, 11250);
    car.split.set(500, 10000);
    updateRaceStatistics(t, state, 20000);
    // The difference would be -1.25 s, but negative values stand for laps, so it is held at 0.
    EXPECT_EQ(car.deltaAhead, 0);

    // Without both stamps the car keeps its gap and is tried again at the next call.
    PlayerRecord& third = place(3, 3, 3, 400);
    third.deltaAhead = 9;
    updateRaceStatistics(t, state, 20000);
    EXPECT_EQ(third.deltaAhead, 9);
    // The time of the last update is not moved, so the wait of one second does not begin and the
    // next call can try again.
    EXPECT_EQ(third.lastSplitUpdate, 0);
}

TEST_F(RaceStatisticsTest, RunningGapsRecomputeOncePerSecondOrOnAPositionChange)
{
    PlayerRecord& ahead = place(1, 1, 3, 600);
    PlayerRecord& car = place(2, 2, 3, 500);
    ahead.split.set(500, 10000);
    car.split.set(500, 11000);
    updateRaceStatistics(t, state, 20000);
    EXPECT_DOUBLE_EQ(car.deltaAhead, 1.0);

    car.split.set(500, 12000);
    // 999 ms after the last calculation the new stamp is still ignored; at 1000 ms it counts. This
    // keeps the gap from changing with each packet.
    updateRaceStatistics(t, state, 20999);
    EXPECT_DOUBLE_EQ(car.deltaAhead, 1.0) << "within the second: unchanged";
    updateRaceStatistics(t, state, 21000);
    EXPECT_DOUBLE_EQ(car.deltaAhead, 2.0);

    car.split.set(500, 13000);
    car.rp = 3; // a new position recomputes at once
    updateRaceStatistics(t, state, 21001);
    EXPECT_DOUBLE_EQ(car.deltaAhead, 3.0);
    EXPECT_EQ(car.lastSplitRacePos, 3);
}

TEST_F(RaceStatisticsTest, LeaderGapSumsTheGapsAheadOrCountsLaps)
{
    PlayerRecord& leader = place(1, 1, 5, 700);
    PlayerRecord& second = place(2, 2, 5, 500);
    PlayerRecord& third = place(3, 3, 5, 300);
    PlayerRecord& lapped = place(4, 4, 4, 800);
    leader.split.set(500, 1000);
    second.split.set(500, 2500);
    second.split.set(300, 500);
    third.split.set(300, 1500);
    // The second car passed 500 m 1.5 s after the leader, the third passed 300 m 1.0 s after the
    // second, which makes 2.5 s to the leader. The fourth has no stamps and adds nothing.
    updateRaceStatistics(t, state, 5000);
    EXPECT_DOUBLE_EQ(second.deltaLeader, 1.5);
    EXPECT_DOUBLE_EQ(third.deltaLeader, 2.5);
    // Lap 4 at 800 m is less than a lap behind the leader's lap 5 at 700 m: the sum of the gaps ahead.
    EXPECT_DOUBLE_EQ(lapped.deltaLeader, 2.5);
    lapped.lap = 3;
    // The time passed in does not advance, so only a changed position lets the gaps be calculated
    // again.
    lapped.rp = 5;
    updateRaceStatistics(t, state, 5000);
    EXPECT_EQ(lapped.deltaLeader, -1); // lap 3 at 800 m vs the leader's lap 5 at 700 m
    EXPECT_EQ(leader.deltaLeader, 0);
}

TEST_F(RaceStatisticsTest, GridPositionIsTakenOnceTheRaceStarts)
{
    t.raceState = RACESTATE_INVALID;
    PlayerRecord& car = place(1, 7, 1, 10);
    // Differs from the place in the order, which is 1, to show that the grid position is taken
    // from `rp`. It is stored once; moving up to 2 later must not change it.
    car.rp = 4;
    updateRaceStatistics(t, state, 0);
    EXPECT_EQ(car.startingPos, 0);
    t.raceState = RACESTATE_STARTING;
    updateRaceStatistics(t, state, 0);
    EXPECT_EQ(car.startingPos, 4);
    car.rp = 2;
    updateRaceStatistics(t, state, 0);
    EXPECT_EQ(car.startingPos, 4);
}

TEST_F(RaceStatisticsTest, TimedRaceTakesTheLeadersLapOnceTheTimeRunsOut)
{
    test::LogCapture log;
    t.numLaps = 0;
    PlayerRecord& leader = place(1, 1, 12, 100);
    PlayerRecord& other = place(2, 2, 11, 900);
    updateRaceStatistics(t, state, 0);
    EXPECT_EQ(t.numLapsTimedRace, 0) << "time left";

    t.timeLeft = 0;
    // Called twice on purpose: the race length is fixed at the first call, and the second must
    // neither log again nor change it.
    updateRaceStatistics(t, state, 0);
    updateRaceStatistics(t, state, 0);
    EXPECT_EQ(t.numLapsTimedRace, 12);
    EXPECT_EQ(
        std::count(log.lines.begin(), log.lines.end(), "Timed Race time exceeded, leader is on their last lap 12"), 1);

    // The leader completes lap 12 and has finished. Each car still on the road is then noted with
    // its lap and distance, here 11 and 900, so that its next crossing of the line can be
    // recognised as its finish.
    leader.lap = 13;
    updateRaceStatistics(t, state, 0);
    EXPECT_TRUE(leader.finished);
    EXPECT_EQ(other.finishOnLap, 11);
    EXPECT_EQ(other.finishOnLastLapDist, 900);
    other.lap = 12; // crosses the line after the leader finished
    other.lapDist = 2;
    updateRaceStatistics(t, state, 0);
    EXPECT_TRUE(other.finished);
    EXPECT_EQ(other.finishOnLastLapDist, -1);
}

struct TimeLeftCase
{
    const char* what;
    std::vector<double> timeLeft; // one call per value, the leader on lap 12
    int timedLaps;                // numLapsTimedRace afterwards
};

TEST_F(RaceStatisticsTest, OnlyARaceWhoseTimeLeftWasKnownEndsWhenItRunsOut)
{
    // The end needs a time left above 0 at some earlier call. A value of -1 alone says nothing, as
    // some sessions never send the time, but after 30 it means that the clock has run out.
    const TimeLeftCase cases[] = {
        {"counted down to 0", {120, 60, 0.5, 0}, 12},
        {"blanked when it ran out", {30, -1}, 12},
        {"never sent", {-1, -1, -1}, 0},
        {"never above 0", {0, 0}, 0},
    };
    for (const auto& c : cases) {
        // `state` is not reset here, so the last two cases also show that a time seen in an
        // earlier case is not carried over.
        initTelemetry(t, hub);
        t.sessionState = SESSION_RACE;
        t.raceState = RACESTATE_RACING;
        test::LogCapture log;
        PlayerRecord& leader = place(1, 1, 12, 100);
        PlayerRecord& other = place(2, 2, 11, 900);
        for (double left : c.timeLeft) {
            t.timeLeft = left;
            updateRaceStatistics(t, state, 0);
        }
        EXPECT_EQ(t.numLapsTimedRace, c.timedLaps) << c.what;
        EXPECT_EQ(log.count("Timed Race time exceeded, leader is on their last lap 12"), c.timedLaps > 0 ? 1 : 0)
            << c.what;

        leader.lap = 13;
        updateRaceStatistics(t, state, 0);
        EXPECT_EQ(leader.finished, c.timedLaps > 0) << c.what;
        EXPECT_EQ(other.finishOnLap, c.timedLaps > 0 ? 11 : 0) << c.what;
        other.lap = 12; // crosses the line
        other.lapDist = 2;
        updateRaceStatistics(t, state, 0);
        EXPECT_EQ(other.finished, c.timedLaps > 0) << c.what;
    }
}

TEST_F(RaceStatisticsTest, ASessionChangeForgetsTheTimeLeftSeenBefore)
{
    // With a race before and a race after, the session state is the same, so comparing it would
    // not reveal the change.
    const int before[] = {SESSION_PRACTICE, SESSION_RACE};
    for (int session : before) {
        initTelemetry(t, hub);
        t.raceState = RACESTATE_RACING;
        t.sessionState = session;
        t.numLaps = 0;
        t.timeLeft = 600;
        place(1, 1, 3, 100);
        updateRaceStatistics(t, state, 0);

        // What the hub and the decoders do at a session change: fresh car records, no race length.
        t.resetPlayerTelemetry();
        t.numLapsTimedRace = 0;
        t.sessionState = SESSION_RACE;
        // If the 600 were still remembered, this would count as time run out: lap 1 would become
        // the last one and the car would finish on reaching lap 2.
        t.timeLeft = -1;
        PlayerRecord& car = place(1, 1, 1, 100);
        lapTimes(car, {90});
        updateRaceStatistics(t, state, 0);
        car.lap = 2;
        updateRaceStatistics(t, state, 0);
        EXPECT_EQ(t.numLapsTimedRace, 0) << session;
        EXPECT_FALSE(car.finished) << session;
        EXPECT_EQ(car.raceTime, 0) << session;
    }
}

TEST_F(RaceStatisticsTest, FinishersGetRaceTimesAndFinishingGaps)
{
    t.numLaps = 3;
    PlayerRecord& leader = place(1, 1, 4, 5);
    PlayerRecord& second = place(2, 2, 4, 5);
    PlayerRecord& third = place(3, 3, 4, 5);
    lapTimes(leader, {90, 91, 92, 99}); // lap 4 is past the race length and does not count
    lapTimes(second, {91, 91, 92});
    third.raceTime = 273; // kept by its decoder; the penalty is added at the finish
    third.penaltySeconds = 5;
    // The leader's three laps add up to 273 s and the second car's to 274 s. The third has no lap
    // times, so its own 273 s are used and become 278 s with the penalty: 5 s behind the leader
    // and 4 s behind the second.
    updateRaceStatistics(t, state, 0);
    EXPECT_TRUE(leader.finished);
    EXPECT_EQ(leader.raceTime, 273);
    EXPECT_EQ(second.raceTime, 274);
    EXPECT_EQ(second.deltaRaceTime, 1);
    EXPECT_EQ(second.deltaLeader, 1);
    EXPECT_EQ(second.deltaRaceTimeAhead, 1);
    EXPECT_EQ(third.raceTime, 278);
    EXPECT_EQ(third.deltaRaceTime, 5);
    EXPECT_EQ(third.deltaRaceTimeAhead, 4);
}

TEST_F(RaceStatisticsTest, ACarThatFinishesALapShortShowsLapsBehind)
{
    t.numLaps = 10;
    PlayerRecord& leader = place(1, 1, 11, 3);
    lapTimes(leader, {90, 90, 90, 90, 90, 90, 90, 90, 90, 90});
    PlayerRecord& car = place(2, 2, 9, 700);
    updateRaceStatistics(t, state, 0);
    EXPECT_TRUE(leader.finished);
    EXPECT_FALSE(car.finished);
    EXPECT_EQ(car.finishOnLap, 9);
    // Once the leader has finished, the next crossing ends the race for this car too, though it
    // has completed 9 of 10 laps. Its race time and gap both become -1, one lap short, instead of
    // a time that could not be compared.
    car.lap = 10;
    car.lapDist = 4;
    updateRaceStatistics(t, state, 0);
    EXPECT_TRUE(car.finished);
    EXPECT_EQ(car.raceTime, -1);
    EXPECT_EQ(car.deltaRaceTime, -1);
}

TEST_F(RaceStatisticsTest, GapToTheLeaderIsRecordedAtTheLapsEnd)
{
    PlayerRecord& leader = place(1, 1, 3, 100);
    PlayerRecord& slow = place(2, 2, 3, 50);
    PlayerRecord& fast = place(3, 3, 3, 40);
    lapTimes(leader, {90, 91});
    lapTimes(slow, {92, 93});
    lapTimes(fast, {89, 91});
    for (PlayerRecord* car : {&leader, &slow, &fast}) {
        // A request that the next call fulfils and clears. Without it no gap would be recorded for
        // the lap.
        car->bUpdateGapToLeader = true;
    }
    // After two laps the leader has 181 s, the slow car 185 s and the fast one 180 s. The gaps are
    // 4 and, since a negative one is not stored, 0.
    updateRaceStatistics(t, state, 0);
    EXPECT_EQ(slow.timing.at(2).curGapLeader, 4);
    EXPECT_EQ(fast.timing.at(2).curGapLeader, 0);
    EXPECT_EQ(leader.timing.at(2).curGapLeader, 0);
    EXPECT_FALSE(slow.bUpdateGapToLeader);
}

TEST_F(RaceStatisticsTest, ReceivedCountsAndOrderNeverReachPastTheCarRecords)
{
    // Both the count and the slots come from received data, so neither may be used as an index
    // unchecked. Position 2 holds no slot and falls back to slot 2, the one visible result; the
    // rest must just not reach outside the records.
    t.numPlayers = 1'000'000;
    t.raceOrder.set(1, 99); // no such slot
    t.raceOrder.set(2, -3); // empty position: the slot equal to the position
    t.raceOrder.set(3, 65);
    t.player.get(2)->rp = 2;
    updateRaceStatistics(t, state, 0);
    EXPECT_EQ(t.player.get(2)->startingPos, 2);
}

TEST(Pc1PlayerMatch, ComparesTheSectorJustLeft)
{
    test::LogCapture log;
    PlayerRecord car;
    car.name = "Ayrton";
    car.lap = 4;
    car.sector = 1;
    // In sector 1 the sector just left is the third one of the lap before, hence lap 3 for a car
    // on lap 4. Sectors 2 and 3 look at the first and second time of the current lap.
    getPlayerTiming(&car, 3)->curS3 = 31.5;
    EXPECT_TRUE(pc1_isPlayerMatchFromTiming(car, 4, 1, 31.5));
    EXPECT_FALSE(pc1_isPlayerMatchFromTiming(car, 4, 1, 31.4));
    EXPECT_TRUE(log.contains("  ::: checking Ayrton (l:4,s:1), prevS3:31.5, lastST: 31.4"));

    car.sector = 2;
    getPlayerTiming(&car, 4)->curS1 = 28.25;
    EXPECT_TRUE(pc1_isPlayerMatchFromTiming(car, 4, 2, 28.25));
    car.sector = 3;
    getPlayerTiming(&car, 4)->curS2 = 29;
    EXPECT_TRUE(pc1_isPlayerMatchFromTiming(car, 4, 3, 29));
    // 28.25 is the time of the first sector, so it must no longer match once the car is in the
    // third.
    EXPECT_FALSE(pc1_isPlayerMatchFromTiming(car, 4, 3, 28.25));
    EXPECT_TRUE(log.contains("  ::: checking Ayrton (l:4,s:3), curS1:28.25, curS2: 29, lastST: 28.25"));

    const auto lines = log.lines.size();
    EXPECT_FALSE(pc1_isPlayerMatchFromTiming(car, 5, 3, 29));
    EXPECT_EQ(log.lines.size(), lines) << "another lap: no match, no log line";
}

} // namespace
} // namespace velkor::decoders
