/*
 * Checks the calculations shared by the dashboard pages on plain values, with no page or display
 * involved. Table-driven cases cover temperature bands and red shift points, and single calls
 * cover offsets and texts. The beep and throttle tests instead change one object step by step, so
 * their lines depend on the order they stand in.
 */
#include "dashboards/PageRules.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace velkor::dashboards {
namespace {

TEST(PageRulesTest, BandsFollowTheUnitAndTheGame)
{
    struct Case
    {
        int code;
        bool degF;
        double tyreLow, tyreHigh, brakeLow, brakeHigh;
    };
    // The Fahrenheit rows are the Celsius bands converted, for example 70 * 9 / 5 + 32 = 158 and
    // 800 * 9 / 5 + 32 = 1472. The tyre band is the same for each game here; the brake band is 200
    // degrees Celsius higher for the F1 games.
    const Case cases[] = {
        {INTERFACE_F12016, false, 70, 110, 500, 800}, {INTERFACE_F12017, true, 158, 230, 932, 1472},
        {INTERFACE_F12018, false, 70, 110, 500, 800}, {INTERFACE_PCARS, false, 70, 110, 300, 600},
        {INTERFACE_R3E, true, 158, 230, 572, 1112},   {INTERFACE_NONE, false, 70, 110, 300, 600},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        EXPECT_EQ(tyreBand(c.degF).low, c.tyreLow);
        EXPECT_EQ(tyreBand(c.degF).high, c.tyreHigh);
        EXPECT_EQ(brakeBand(c.code, c.degF).low, c.brakeLow);
        EXPECT_EQ(brakeBand(c.code, c.degF).high, c.brakeHigh);
    }
}

TEST(PageRulesTest, MaxRpmOffsetsAndTexts)
{
    EXPECT_EQ(maxRpmOffset(INTERFACE_F12016), -1500);
    EXPECT_EQ(maxRpmOffset(INTERFACE_F12017), -1300);
    EXPECT_EQ(maxRpmOffset(INTERFACE_F12018), -1300);
    EXPECT_EQ(maxRpmOffset(INTERFACE_FM7), 0);
    EXPECT_EQ(gearText(-1), "R");
    EXPECT_EQ(gearText(0), "N");
    EXPECT_EQ(gearText(7), "7");
    EXPECT_EQ(speedUnitText(true), "mph");
    EXPECT_EQ(speedUnitText(false), "km/h");
    EXPECT_EQ(wholeDegreesText(24.9, "\u00B0"), "24\u00B0");
    // Whole degrees are rounded down, not towards zero, so -0.5 becomes -1. A value that is not a
    // number gets the placeholder.
    EXPECT_EQ(wholeDegreesText(-0.5, "\u00B0"), "-1\u00B0");
    EXPECT_EQ(wholeDegreesText(std::nan(""), "\u00B0"), "--");
}

TEST(PageRulesTest, RedShiftRules)
{
    struct Case
    {
        double rpm, maxRpm, offset, indicator;
        bool lite, race;
    };
    // An indicator of -1 means the game gives none and the revolutions decide. An indicator of 0
    // is a real value, which is why the last row stays off at 99999 rpm.
    const Case cases[] = {
        {7600, 8000, 0, -1, true, false},       // 400 below: the lite rule only
        {7599, 8000, 0, -1, false, false},      //
        {7728, 8000, 0, -1, true, true},        // 8000 - floor(272)
        {10100, 12000, -1500, -1, true, false}, // F1 2016: 10500 - 400
        {9000, 1000, -1500, -1, false, false},  // no threshold while maxRPM + offset is not above 0
        {0, 8000, 0, 70, true, false},          // the game's indicator decides: above 69.2
        {0, 8000, 0, 69, false, false},         //
        {99999, 8000, 0, 75, true, true},       // the rpm no longer counts
        {99999, 8000, 0, 0, false, false},      //
    };
    for (const Case& c : cases) {
        Telemetry t;
        t.rpm = c.rpm;
        t.maxRPM = c.maxRpm;
        t.shiftIndicator = c.indicator;
        SCOPED_TRACE(c.rpm);
        EXPECT_EQ(liteRedShift(t, c.offset), c.lite);
        EXPECT_EQ(raceRedShift(t, c.offset), c.race);
    }
}

TEST(PageRulesTest, BeepGatesOfTheModel)
{
    Telemetry t;
    t.speed = 11;
    t.gear = 5;
    t.numGears = 6;
    t.raceState = RACESTATE_RACING;
    EXPECT_TRUE(beepAllowedByModel(t));
    t.speed = 10;
    EXPECT_FALSE(beepAllowedByModel(t)) << "exactly 10";
    t.speed = 200;
    t.gear = 6;
    EXPECT_FALSE(beepAllowedByModel(t)) << "top gear";
    // A count of 0 means the number of gears is unknown, so the top gear check is skipped and gear
    // 6 passes.
    t.numGears = 0;
    EXPECT_TRUE(beepAllowedByModel(t)) << "no gear count";
    for (int state : {RACESTATE_INVALID, RACESTATE_FINISHED, RACESTATE_DNF}) {
        t.raceState = state;
        EXPECT_FALSE(beepAllowedByModel(t)) << state;
    }
    t.raceState = RACESTATE_STARTING;
    EXPECT_TRUE(beepAllowedByModel(t));
}

TEST(PageRulesTest, ClockThrottleRunsFirstThenStrictlyAfterTheInterval)
{
    ClockThrottle throttle(1000);
    EXPECT_TRUE(throttle.due(0)) << "the first check always runs";
    // A refused check must not move the stored time. If it did, 1001 would be only 1 ms after the
    // last one and the next check would fail.
    EXPECT_FALSE(throttle.due(1000)) << "strictly more than the interval";
    EXPECT_TRUE(throttle.due(1001));
    EXPECT_FALSE(throttle.due(1500));
    EXPECT_EQ(throttle.last(), 1001);
}

} // namespace
} // namespace velkor::dashboards
