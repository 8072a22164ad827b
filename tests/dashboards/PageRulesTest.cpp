#include "dashboards/PageRules.h"
#include "dashboards/LayoutGestures.h"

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
    EXPECT_FALSE(throttle.due(1000)) << "strictly more than the interval";
    EXPECT_TRUE(throttle.due(1001));
    EXPECT_FALSE(throttle.due(1500));
    EXPECT_EQ(throttle.last(), 1001);
}

TouchInput touchAt(TouchPhase phase, double x, double y, std::int64_t id = 1, double x0 = 100, double y0 = 100)
{
    return {phase, id, x, y, x0, y0, 0};
}

TEST(LayoutGesturesTest, SwipesTapsAndFingers)
{
    struct Step
    {
        TouchInput event;
        GestureResult expected;
    };
    struct Case
    {
        const char* name;
        std::vector<Step> steps;
    };
    const GestureResult consumed{true, LayoutStep::None};
    const GestureResult passed{false, LayoutStep::None};
    const Case cases[] = {
        {"tap", {{touchAt(TouchPhase::Began, 100, 100), consumed}, {touchAt(TouchPhase::Ended, 100, 100), passed}}},
        {"short drag is a tap",
         {{touchAt(TouchPhase::Began, 100, 100), consumed},
          {touchAt(TouchPhase::Moved, 81, 100), consumed},
          {touchAt(TouchPhase::Ended, 81, 100), passed}}},
        {"left swipe: next",
         {{touchAt(TouchPhase::Began, 100, 100), consumed},
          {touchAt(TouchPhase::Moved, 80, 100), consumed},
          {touchAt(TouchPhase::Ended, 140, 100), {true, LayoutStep::Next}}}},
        {"right swipe: previous, direction fixed once chosen",
         {{touchAt(TouchPhase::Began, 100, 100), consumed},
          {touchAt(TouchPhase::Moved, 130, 110), consumed},
          {touchAt(TouchPhase::Moved, 10, 110), consumed},
          {touchAt(TouchPhase::Ended, 10, 110), {true, LayoutStep::Previous}}}},
        {"vertical drag is a tap",
         {{touchAt(TouchPhase::Began, 100, 100), consumed},
          {touchAt(TouchPhase::Moved, 100, 200), consumed},
          {touchAt(TouchPhase::Ended, 100, 200), passed}}},
        {"diagonal with |dx| = |dy| is a tap",
         {{touchAt(TouchPhase::Began, 100, 100), consumed},
          {touchAt(TouchPhase::Moved, 70, 70), consumed},
          {touchAt(TouchPhase::Ended, 70, 70), passed}}},
        {"second finger drops tracking; both endings pass",
         {{touchAt(TouchPhase::Began, 100, 100, 1), consumed},
          {touchAt(TouchPhase::Began, 300, 100, 2), consumed},
          {touchAt(TouchPhase::Moved, 50, 100, 1), passed},
          {touchAt(TouchPhase::Ended, 50, 100, 1), passed},
          {touchAt(TouchPhase::Ended, 300, 100, 2), passed}}},
        {"a moved or ended touch without a began is not ours",
         {{touchAt(TouchPhase::Moved, 10, 100), passed}, {touchAt(TouchPhase::Ended, 10, 100), passed}}},
        {"cancelled: consumed, still tracked until another finger",
         {{touchAt(TouchPhase::Began, 100, 100, 1), consumed},
          {touchAt(TouchPhase::Cancelled, 100, 100, 1), consumed},
          {touchAt(TouchPhase::Began, 100, 100, 2), consumed},
          {touchAt(TouchPhase::Ended, 100, 100, 2), passed}}},
    };
    for (const Case& c : cases) {
        LayoutGestures gestures;
        int i = 0;
        for (const Step& s : c.steps) {
            EXPECT_EQ(gestures.onTouch(s.event), s.expected) << c.name << ", step " << i;
            ++i;
        }
    }
}

TEST(LayoutGesturesTest, SecondaryButtonStepsOnRelease)
{
    LayoutGestures g;
    EXPECT_EQ(g.onMouse(false), LayoutStep::None);
    EXPECT_EQ(g.onMouse(true), LayoutStep::None);
    EXPECT_EQ(g.onMouse(true), LayoutStep::None) << "held: nothing until release";
    EXPECT_EQ(g.onMouse(false), LayoutStep::Next);
    EXPECT_EQ(g.onMouse(false), LayoutStep::None);
}

TEST(LayoutGesturesTest, LayoutCycle)
{
    EXPECT_EQ(LayoutGestures::nextLayout(2), 1);
    EXPECT_EQ(LayoutGestures::nextLayout(1), 0);
    EXPECT_EQ(LayoutGestures::nextLayout(0), 2);
    EXPECT_EQ(LayoutGestures::prevLayout(0), 1);
    EXPECT_EQ(LayoutGestures::prevLayout(1), 2);
    EXPECT_EQ(LayoutGestures::prevLayout(2), 0);
}

} // namespace
} // namespace velkor::dashboards
