/*
 * Feeds the rules behind the trace graph and the lap delta graph 60000 samples of mixed ordinary
 * and broken numbers and checks limits after every step. One generator supplies values for both
 * rule objects, which live through the whole run, so damage done by one sample can show up in a
 * later one. Locks, cleared references and resets are mixed in at random. No exact results are
 * expected, only ranges.
 */
#include "charts/rules/LapDeltaRules.h"
#include "charts/rules/TraceGraphRules.h"

#include "support/LogCapture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>

namespace velkor::charts {
namespace {

/// Model values as broken datagrams may leave them: ordinary ones mixed with huge, negative and non-numbers.
class ArbitraryValues
{
public:
    // The fixed seed lets a failure be repeated with the same standard library; the distributions
    // may give other values with another one.
    explicit ArbitraryValues(unsigned seed) : rng_(seed) {}

    // Four of twelve draws are broken: NaN, an infinity, a huge value of either sign, or a
    // negative down to a million. The other eight lie between lo and hi, where lo must not exceed
    // hi.
    double real(double lo, double hi)
    {
        switch (pick(12)) {
        case 0:
            return std::numeric_limits<double>::quiet_NaN();
        case 1:
            return pick(2) == 0 ? std::numeric_limits<double>::infinity() : -std::numeric_limits<double>::infinity();
        case 2:
            return pick(2) == 0 ? 1e300 : -1e300;
        case 3:
            return -std::uniform_real_distribution<double>(0, 1e6)(rng_);
        default:
            return std::uniform_real_distribution<double>(lo, hi)(rng_);
        }
    }
    // Six of eight draws stay within laps 1 to 6, so that laps repeat and collect points. The rest
    // cover zero, negatives and numbers up to the largest int.
    int lap()
    {
        switch (pick(8)) {
        case 0:
            return std::uniform_int_distribution<int>(std::numeric_limits<int>::min(), 0)(rng_);
        case 1:
            return std::uniform_int_distribution<int>(1, std::numeric_limits<int>::max())(rng_);
        default:
            return std::uniform_int_distribution<int>(1, 6)(rng_);
        }
    }
    // Gives 0 to n - 1, so n must be at least 1.
    int pick(int n) { return std::uniform_int_distribution<int>(0, n - 1)(rng_); }

private:
    std::mt19937 rng_;
};

// A long run of arbitrary values: nothing crashes (the sanitizer tree runs this too), the records stay bounded and
// what the graphs draw stays finite and inside their ranges.
TEST(GraphRulesArbitraryInput, StayBoundedAndFinite)
{
    test::LogCapture quiet;
    ArbitraryValues v(20261227);
    TraceGraphRules trace(400, 100);
    LapDeltaRules delta(400);
    for (int i = 0; i < 60000; ++i) {
        // Values in braces are evaluated from left to right, which keeps the sequence of draws
        // fixed. The ordinary ranges also go slightly past the valid ones, such as throttle up to
        // 110.
        const TraceSample ts{v.lap(), v.real(-5, 200), v.real(-10, 110), v.real(-10, 110), v.real(-120, 120)};
        const TraceGraphRules::Update tu = trace.update(ts);
        // Only an added point guarantees that the lap exists and its series are not empty, so
        // lap() and back() may be used without further checks.
        if (tu.pointAdded) {
            for (const BoundedSeries& s : trace.lap(ts.lap)->traces) {
                ASSERT_TRUE(std::isfinite(s.points().back().y));
                ASSERT_GE(s.points().back().y, 1);
                ASSERT_LE(s.points().back().y, 100);
            }
        }
        ASSERT_GE(trace.offset(), trace.scrollMin());
        ASSERT_LE(trace.offset(), 0);

        // A fresh sample each time, so lapDelta stays unset in about two of three passes and both
        // cases are exercised.
        DeltaSample ds;
        ds.lap = v.lap();
        ds.trackLen = v.real(0, 6000);
        ds.lastLap = v.real(0, 120);
        ds.sbLapTime = v.real(0, 120);
        ds.curTime = v.real(-1, 130);
        ds.lapProgress = v.real(-1, 1.01);
        ds.invalid = v.pick(2) == 0;
        if (v.pick(3) == 0)
            ds.lapDelta = v.real(-8, 8);
        delta.setCalculateDelta(v.pick(20) != 0);
        const LapDeltaRules::Update du = delta.update(ds);
        if (du.point) {
            ASSERT_TRUE(std::isfinite(du.point->x));
            // Gain and loss are kept apart by sign: gain is zero or negative, loss zero or
            // positive.
            ASSERT_GE(du.point->gain, -LapDeltaRules::kViewMax);
            ASSERT_LE(du.point->gain, 0);
            ASSERT_GE(du.point->loss, 0);
            ASSERT_LE(du.point->loss, LapDeltaRules::kViewMax);
        }
        ASSERT_TRUE(delta.view() == 1 || delta.view() == 2 || delta.view() == 4);
        // Each action comes up about 120 times in the run, rarely enough for state to build up in
        // between.
        switch (v.pick(500)) {
        case 0:
            delta.toggleReferenceLock();
            break;
        case 1:
            delta.clearReferenceTime();
            break;
        case 2:
            delta.reset(&ds);
            trace.reset();
            break;
        default:
            break;
        }
    }
    // Random lap numbers would otherwise add a record for nearly each new number.
    EXPECT_LE(trace.laps().size(), TraceGraphRules::kMaxLaps);
}

} // namespace
} // namespace velkor::charts
