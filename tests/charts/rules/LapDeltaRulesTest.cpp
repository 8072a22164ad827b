/*
 * Feeds LapDeltaRules a stream of samples and checks which lap becomes the reference, what the
 * texts say and where the graph points fall. DeltaDriver holds one sample that is changed in
 * place, so a field set by a test stays set for later calls. Its lap method fills buckets 1 to
 * 1000 and then crosses into the next lap, and that crossing is where the finished lap is judged.
 * The first lap change after building or a reset to another car judges nothing, so tests make one
 * opening call before driving a lap that should count.
 */
#include "charts/rules/LapDeltaRules.h"

#include "support/LogCapture.h"

#include <gtest/gtest.h>

#include <limits>

namespace velkor::charts {
namespace {

constexpr double kW = 400;

/// A model stream for the graph: laps driven at a steady pace over buckets 1 to 1000.
struct DeltaDriver
{
    LapDeltaRules rules{kW};
    // Track length, car and class stay the same unless a test changes them; reset compares these
    // three to decide whether the reference still fits.
    DeltaSample s{1, 5000, 0, 0, 0, 0, false, std::nullopt, "Sport GT", "GT3"};

    LapDeltaRules::Update at(int lap, double curTime, double progress, double lastLap = 0)
    {
        s.lap = lap;
        s.curTime = curTime;
        s.lapProgress = progress;
        s.lastLap = lastLap;
        return rules.update(s);
    }

    /// Drives lap `lap` at `pace` seconds over every bucket, the model's `invalid` set from lap time `invalidFrom`
    /// to `invalidTo`; then crosses the line into the next lap with `lastLap` = pace.
    void lap(int lap, double pace, double invalidFrom = -1, double invalidTo = 1e9)
    {
        // The lap's last sample is at bucket 1000 with a time equal to the pace, so lap time and
        // recorded times agree.
        for (int b = 1; b <= 1000; b += 1) {
            const double t = pace * b / 1000.0;
            // A negative invalidFrom means the lap is never invalid; otherwise both ends of the
            // range are included.
            s.invalid = invalidFrom >= 0 && t >= invalidFrom && t <= invalidTo;
            at(lap, t, b / 1000.0);
        }
        // The flag is cleared before the crossing so that it does not carry over into the new lap.
        s.invalid = false;
        // This progress falls in bucket 0, so the crossing changes the lap without drawing a
        // point.
        at(lap + 1, 0.01, 0.00001, pace);
    }
};

TEST(LapDeltaRules, BucketsAndTheirX)
{
    EXPECT_EQ(LapDeltaRules::bucketOf(0.25), 250);
    // A quarter of the width is 100, and the expected x lies 1 beyond it.
    EXPECT_DOUBLE_EQ(LapDeltaRules(kW).bucketX(250), 101);
    // Progress is cut down, not rounded: half a bucket is still bucket 0.
    EXPECT_EQ(LapDeltaRules::bucketOf(0.0005), 0);
    EXPECT_EQ(LapDeltaRules::bucketOf(1), 1000);
    EXPECT_FALSE(LapDeltaRules::bucketOf(1.0011)) << "past the lap's end";
    EXPECT_FALSE(LapDeltaRules::bucketOf(std::numeric_limits<double>::quiet_NaN()));
    EXPECT_FALSE(LapDeltaRules::bucketOf(std::numeric_limits<double>::infinity()));
    // A negative progress gives a negative bucket rather than none, so callers must turn it away
    // themselves, as update does.
    EXPECT_EQ(LapDeltaRules::bucketOf(-1), -1000);
}

TEST(LapDeltaRules, TheReferenceRule)
{
    test::LogCapture log;
    struct Case
    {
        const char* name;
        double firstPace;
        double firstInvalidAt;
        double secondPace;
        double secondInvalidAt;
        double reference;
        double firstInvalidTo = 1e9;
    };
    // A valid reference gives way only to a faster valid lap, while an invalid one gives way to
    // the next lap even if that is slower or invalid too. In the last case the flag is set from
    // 0.54 s to 0.99 s only, so the 90 s lap counts as valid and outlasts the 95 s lap.
    const Case cases[] = {
        {"faster valid lap replaces", 90, -1, 88, -1, 88},
        {"equal lap keeps", 90, -1, 90, -1, 90},
        {"slower lap keeps", 90, -1, 92, -1, 90},
        {"faster invalid lap keeps", 90, -1, 85, 20, 90},
        {"invalid reference replaced by a slower lap", 90, 20, 95, -1, 95},
        {"invalid reference replaced by an invalid lap", 90, 20, 96, 30, 96},
        {"invalid only in the first second stays valid", 90, 0.5, 95, -1, 90, 1.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DeltaDriver d;
        // The first lap change after building judges nothing.
        d.at(1, 0.01, 0.00001, 77);
        EXPECT_EQ(d.rules.reference(), nullptr);
        EXPECT_TRUE(d.rules.waitingShown());
        d.lap(1, c.firstPace, c.firstInvalidAt, c.firstInvalidTo);
        ASSERT_NE(d.rules.reference(), nullptr) << "none -> set";
        EXPECT_FALSE(d.rules.waitingShown());
        d.lap(2, c.secondPace, c.secondInvalidAt);
        EXPECT_DOUBLE_EQ(d.rules.reference()->lapTime, c.reference);
    }
}

TEST(LapDeltaRules, LapChangesThatJudgeNothingAndTheLock)
{
    test::LogCapture log;
    DeltaDriver d;
    d.at(1, 0.01, 0.0001);
    // lastLap 0 at the lap change judges nothing and keeps the waiting text.
    for (int b = 1; b <= 1000; b += 10)
        d.at(1, 90.0 * b / 1000, b / 1000.0);
    // The lap was driven, but the model gives no time for it, so there is nothing to store.
    d.at(2, 0.01, 0.0001, 0);
    EXPECT_EQ(d.rules.reference(), nullptr);
    EXPECT_TRUE(d.rules.waitingShown());
    EXPECT_EQ(d.rules.referenceText(), "");

    EXPECT_FALSE(d.rules.toggleReferenceLock()) << "no reference, nothing to lock";
    EXPECT_FALSE(d.rules.locked());

    d.lap(2, 90);
    EXPECT_EQ(d.rules.referenceText(), "1:30.000");
    EXPECT_TRUE(d.rules.toggleReferenceLock());
    // Unlocked, this faster lap would have replaced the 90 s reference.
    d.lap(3, 80);
    EXPECT_DOUBLE_EQ(d.rules.reference()->lapTime, 90) << "locked -> kept";
    EXPECT_EQ(d.rules.referenceText(), "1:30.000");

    d.rules.clearReferenceTime();
    EXPECT_TRUE(log.contains("[GRAPH] - LapDeltaGraph resetting refLap"));
    EXPECT_FALSE(d.rules.locked()) << "clearing while locked unlocks";
    EXPECT_EQ(d.rules.reference(), nullptr);
    EXPECT_TRUE(d.rules.waitingShown());
    EXPECT_EQ(d.rules.referenceText(), "");
    EXPECT_EQ(d.rules.thisLapText(), "");
    EXPECT_EQ(d.rules.deltaText(), "");
    EXPECT_DOUBLE_EQ(d.rules.markerX(), 0);
    // After a clear the next finished lap is judged at once, and 95 s is accepted although earlier
    // laps were faster.
    d.lap(4, 95);
    EXPECT_DOUBLE_EQ(d.rules.reference()->lapTime, 95);
}

TEST(LapDeltaRules, DeltasTextsAndTheViewRange)
{
    DeltaDriver d;
    d.at(1, 0.01, 0.0001);
    d.lap(1, 100); // reference: bucket b at b / 10 s
    EXPECT_EQ(d.rules.deltaText(), "") << "no delta yet";

    // Bucket 0 and no progress draw nothing, but "This Lap:" runs.
    EXPECT_FALSE(d.at(2, 0.04, 0.0005).point);
    EXPECT_FALSE(d.at(2, 0.05, -1).point);
    EXPECT_EQ(d.rules.thisLapText(), "0.050");

    // The reference reached bucket 250 at 25.0 s, so 25.25 s is 0.25 s behind.
    auto u = d.at(2, 25.25, 0.25);
    ASSERT_TRUE(u.point);
    EXPECT_DOUBLE_EQ(u.point->x, 101);
    EXPECT_DOUBLE_EQ(d.rules.markerX(), 101);
    EXPECT_EQ(d.rules.deltaText(), "+0.250");
    EXPECT_EQ(d.rules.deltaColour(), palette::Red);
    // A point fills one side only: a time lost goes into loss, a time won goes into gain as a
    // negative number, and the other side is 0.
    EXPECT_DOUBLE_EQ(u.point->gain, 0);
    EXPECT_DOUBLE_EQ(u.point->loss, 0.25);

    // A bucket gives one point at most, however many samples fall into it.
    EXPECT_FALSE(d.at(2, 25.3, 0.2504).point) << "the same bucket again";

    u = d.at(2, 25.85, 0.26);
    EXPECT_EQ(d.rules.deltaText(), "-0.150");
    EXPECT_EQ(d.rules.deltaColour(), palette::Green);
    EXPECT_NEAR(u.point->gain, -0.15, 1e-9);
    EXPECT_DOUBLE_EQ(u.point->loss, 0);
    // An exact tie counts as not slower and is shown in green without a sign.
    d.at(2, 27, 0.27);
    EXPECT_EQ(d.rules.deltaText(), "0.000");
    EXPECT_EQ(d.rules.deltaColour(), palette::Green);

    // 0.5 then 3.5 widen to +-2 only; 3.6 later to +-4; 6 is drawn at 4.
    EXPECT_DOUBLE_EQ(d.rules.view(), 1);
    d.at(2, 28.5, 0.28);
    EXPECT_DOUBLE_EQ(d.rules.view(), 1);
    // A delta of 32.5 - 29 = 3.5 is already beyond 2, yet the range widens by a single step for
    // each new peak.
    d.at(2, 32.5, 0.29);
    EXPECT_DOUBLE_EQ(d.rules.view(), 2);
    EXPECT_DOUBLE_EQ(d.rules.peakDelta(), 3.5);
    // The range moves only when the peak grows, so 3.2 leaves it at 2 although it does not fit.
    d.at(2, 33.2, 0.30); // 3.2: no new peak
    EXPECT_DOUBLE_EQ(d.rules.view(), 2);
    d.at(2, 34.6, 0.31);
    EXPECT_DOUBLE_EQ(d.rules.view(), 4);
    // The true delta is 38 - 32 = 6, held to the edge of the widest range.
    u = d.at(2, 38, 0.32);
    EXPECT_DOUBLE_EQ(u.point->loss, 4);
    EXPECT_DOUBLE_EQ(d.rules.view(), 4) << "never past +-4";
    // A lower time restarts the lap at +-1 s; 6 s ahead is drawn at -4 and widens one step only.
    u = d.at(2, 27, 0.33);
    // The caller has to drop the lines drawn so far, because the record behind them has started
    // again.
    EXPECT_TRUE(u.linesCleared);
    EXPECT_DOUBLE_EQ(u.point->gain, -4);
    EXPECT_DOUBLE_EQ(u.point->loss, 0);
    // The peak keeps the full 6 s, not the 4 at which the point is drawn.
    EXPECT_DOUBLE_EQ(d.rules.peakDelta(), 6);
    EXPECT_DOUBLE_EQ(d.rules.view(), 2);
}

TEST(LapDeltaRules, UntilTheFirstDeltaEveryLowerTimeRestartsTheRecord)
{
    DeltaDriver d;
    d.at(1, 0.01, 0.0001);
    // The reference covers only the second half of the lap.
    for (int b = 500; b <= 1000; ++b)
        d.at(1, 0.1 * b, b / 1000.0);
    d.at(2, 0.01, 0.0001, 100);
    ASSERT_NE(d.rules.reference(), nullptr);
    EXPECT_FALSE(d.rules.reference()->time(499));
    // lastLapTime holds the previous lap's last delta time; lap 3 begins mid-lap so it has deltas.
    d.lap(2, 100);
    EXPECT_DOUBLE_EQ(d.rules.reference()->lapTime, 100) << "the equal lap did not replace it";
    // Bucket 100 has no reference time, so this sample gives no delta and the remembered time
    // stays at 100 s.
    d.at(3, 10, 0.1);
    d.at(3, 20, 0.2);
    EXPECT_FALSE(d.rules.running().time(100)) << "20 s < the last delta's 100 s: restarted";
    // 50.2 s is still below 100 s and restarts the record once more, but bucket 500 has a
    // reference of 50.0 s. The delta of +0.200 moves the remembered time to 50.2.
    d.at(3, 50.2, 0.5);
    EXPECT_EQ(d.rules.deltaText(), "+0.200");
    // 60 s is above 50.2 s, so from here on the record is kept.
    d.at(3, 60, 0.6);
    // Bucket 200 was lost in the restart at 50.2 s, while 500 and 600 came after it.
    EXPECT_FALSE(d.rules.running().time(200));
    EXPECT_TRUE(d.rules.running().time(500));
    EXPECT_TRUE(d.rules.running().time(600));
}

TEST(LapDeltaRules, NoTrackOrNoProgressAndBadInput)
{
    DeltaDriver d;
    d.s.trackLen = 0;
    d.at(1, 5, 0.1);
    EXPECT_EQ(d.rules.thisLapText(), "") << "a track length of 0 leaves even This Lap unchanged";
    // The lap number stays at 0 too, which shows that the whole sample was ignored.
    EXPECT_EQ(d.rules.lastLapNum(), 0);
    d.s.trackLen = 5000;
    d.at(1, std::numeric_limits<double>::quiet_NaN(), 0.1);
    EXPECT_EQ(d.rules.lastLapNum(), 0) << "a time that is no number takes no sample";
    d.at(1, 5, 0.1);
    EXPECT_EQ(d.rules.thisLapText(), "5.000");
    // Two values lie past the lap's end, one is not a number and one is negative; none may become
    // a point.
    for (const double p : {1.5, 1e300, std::numeric_limits<double>::quiet_NaN(), -1.0})
        EXPECT_FALSE(d.at(1, 6, p).point);
    // The game's delta that is no number is left out.
    d.rules.setCalculateDelta(false);
    d.s.lapDelta = std::numeric_limits<double>::infinity();
    EXPECT_FALSE(d.at(1, 7, 0.2).point);
    d.s.lapDelta = 0.4;
    // No reference is needed here: with the game's delta a finite value and a usable bucket are
    // enough.
    EXPECT_TRUE(d.at(1, 8, 0.3).point);
}

TEST(LapDeltaRules, TheGamesDelta)
{
    DeltaDriver d;
    d.rules.setCalculateDelta(false);
    d.s.lapDelta = -0.3;
    // Points from the first lap on, no reference record.
    auto u = d.at(1, 10, 0.1);
    ASSERT_TRUE(u.point);
    EXPECT_DOUBLE_EQ(u.point->gain, -0.3);
    EXPECT_EQ(d.rules.deltaText(), "-0.300");
    d.s.lapDelta.reset();
    d.at(1, 11, 0.11);
    EXPECT_EQ(d.rules.deltaText(), "0.000") << "no delta from the game reads 0";
    // A session best of 0 means there is none, so the waiting text stays even after a lap change
    // with a valid last lap.
    d.s.sbLapTime = 0;
    d.at(2, 0.1, 0.0001, 90);
    EXPECT_EQ(d.rules.referenceText(), "") << "no session best yet";
    EXPECT_TRUE(d.rules.waitingShown());
    d.s.sbLapTime = 88.5;
    // In this mode the reference text comes from the session best at the lap change: 88.5 s reads
    // 1:28.500.
    d.at(3, 0.1, 0.0001, 88.5);
    EXPECT_EQ(d.rules.referenceText(), "1:28.500");
    EXPECT_FALSE(d.rules.waitingShown());
    // No lap is recorded as reference in this mode, and so the lock has nothing to hold.
    EXPECT_EQ(d.rules.reference(), nullptr);
    EXPECT_FALSE(d.rules.toggleReferenceLock()) << "the lock does nothing";
}

TEST(LapDeltaRules, ResetKeepsTheReferenceForTheSameCar)
{
    test::LogCapture log;
    DeltaDriver d;
    d.at(1, 0.01, 0.0001);
    d.lap(1, 90);
    d.rules.toggleReferenceLock();
    // This sample gives a running time and a delta, so the blank texts checked after the reset
    // prove that something was cleared.
    d.at(2, 20, 0.2);

    DeltaSample same = d.s;
    // The result tells whether the reference was dropped; false means it was kept, together with
    // its lock.
    EXPECT_FALSE(d.rules.reset(&same));
    EXPECT_TRUE(d.rules.locked());
    EXPECT_NE(d.rules.reference(), nullptr);
    EXPECT_EQ(d.rules.referenceText(), "1:30.000");
    EXPECT_EQ(d.rules.thisLapText(), "");
    EXPECT_EQ(d.rules.deltaText(), "");
    EXPECT_EQ(d.rules.lastLapNum(), 0);
    EXPECT_DOUBLE_EQ(d.rules.lastXOffset(), -1);
    EXPECT_DOUBLE_EQ(d.rules.view(), 1);

    // Without a model nothing is judged; empty names and no track length count as unchanged.
    EXPECT_FALSE(d.rules.reset(nullptr));
    DeltaSample blank;
    EXPECT_FALSE(d.rules.reset(&blank));
    EXPECT_NE(d.rules.reference(), nullptr);

    struct Case
    {
        const char* name;
        double trackLen;
        const char* car;
        const char* carClass;
    };
    // Each case differs from the driven sample in a single field, so any one of the three is
    // enough to drop the reference.
    for (const Case& c : {Case{"another track length", 4000, "Sport GT", "GT3"},
                          Case{"another car", 5000, "Hatch", "GT3"}, Case{"another class", 5000, "Sport GT", "GT4"}}) {
        SCOPED_TRACE(c.name);
        // A new driver is needed for each case because the reset throws the reference away.
        DeltaDriver e;
        e.at(1, 0.01, 0.0001);
        e.lap(1, 90);
        e.at(2, 20, 0.2);
        // Locking first shows that a lock does not protect the reference against a change of car
        // or track.
        e.rules.toggleReferenceLock();
        DeltaSample other = e.s;
        other.trackLen = c.trackLen;
        other.carName = c.car;
        other.carClass = c.carClass;
        EXPECT_TRUE(e.rules.reset(&other));
        EXPECT_EQ(e.rules.reference(), nullptr);
        EXPECT_FALSE(e.rules.locked());
        EXPECT_TRUE(e.rules.waitingShown());
        EXPECT_EQ(e.rules.lastKey().carName, c.car);
        // The first lap change after the reset judges nothing.
        e.at(1, 0.01, 0.0001, 80);
        EXPECT_EQ(e.rules.reference(), nullptr);
    }
}

} // namespace
} // namespace velkor::charts
