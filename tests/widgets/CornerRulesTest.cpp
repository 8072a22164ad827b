/*
 * Checks the rules that turn a car corner's raw telemetry into display texts, bands and states,
 * with no widget or drawing involved. Readings are picked for one corner, then temperature,
 * pressure, wear and damage each go through their own function. Remaining life takes two steps,
 * since remainingPercent gives a whole percentage and lifeState grades it. Much of the weight lies
 * on band edges and on NaN and infinite input, which must still give a defined result.
 */
#include "widgets/CornerRules.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace velkor::widgets {
namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

TEST(CornerRules, BandEdgesAreNormal)
{
    // Both limits belong to the normal band: 70 and 110 are Normal, while 69.5 is Cold and 110.5
    // is Hot. A NaN reading counts as Normal, so it raises no hot or cold state.
    struct Case
    {
        double temperature;
        Band band;
    } cases[] = {
        {110, Band::Normal}, {110.5, Band::Hot}, {111, Band::Hot}, {70, Band::Normal},
        {69.5, Band::Cold},  {90, Band::Normal}, {-5, Band::Cold}, {kNaN, Band::Normal},
    };
    for (const Case& c : cases)
        EXPECT_EQ(kDefaultTyreBand.of(c.temperature), c.band) << c.temperature;
    EXPECT_EQ(kDefaultBrakeBand.of(600), Band::Normal);
    EXPECT_EQ(kDefaultBrakeBand.of(600.1), Band::Hot);
    EXPECT_EQ(kDefaultBrakeBand.of(299.9), Band::Cold);
}

TEST(CornerRules, TemperatureTextIsShortestNumberWithDegreeSign)
{
    EXPECT_EQ(temperatureText(85), "85\xC2\xB0");
    EXPECT_EQ(temperatureText(85.5), "85.5\xC2\xB0");
    EXPECT_EQ(temperatureText(-3), "-3\xC2\xB0");
    EXPECT_EQ(temperatureText(0.1 + 0.2), "0.3\xC2\xB0"); // 14 significant digits hide the binary tail
}

TEST(CornerRules, PressureTextInBarAndPsi)
{
    // Psi is cut to a whole number, while bar keeps two decimals, so 200.4 kPa reads 2.00. A
    // reading that is not finite keeps its unit and shows dashes in place of the number.
    struct Case
    {
        double kpa;
        bool bar;
        const char* text;
    } cases[] = {
        {185, true, "1.85 Bar"},   {185, false, "26 Psi"}, // floor of 26.83
        {0, true, "0.00 Bar"},     {0, false, "0 Psi"},    {137.9, false, "20 Psi"},
        {200.4, true, "2.00 Bar"}, {kNaN, true, "-- Bar"}, {kInf, false, "-- Psi"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(pressureText(c.kpa, c.bar), c.text) << c.kpa;
}

TEST(CornerRules, HalfWearDoublesAndLimits)
{
    EXPECT_EQ(wearFactor(true), 2);
    EXPECT_EQ(wearFactor(false), 1);
    // Doubling comes before the limit: 60 x 2 = 120 is drawn as 100. Negative and NaN wear are
    // drawn as 0.
    EXPECT_EQ(drawnWear(60, 2), 100);
    EXPECT_EQ(drawnWear(30, 2), 60);
    EXPECT_EQ(drawnWear(-5, 1), 0);
    EXPECT_EQ(drawnWear(130, 1), 100);
    EXPECT_EQ(drawnWear(kNaN, 1), 0);
}

TEST(CornerRules, RemainingLifeRule)
{
    // What is left is 100 minus used x modifier, cut down to a whole number and held in 0 to 100.
    // Used 30.4 leaves 69.6 and shows 69; used 30 with modifier 2 leaves 40, a Warning.
    struct Case
    {
        double used;
        double modifier;
        int shown;
        LifeState state;
    } cases[] = {
        {30, 1, 70, LifeState::Normal},   {40, 1, 60, LifeState::Warning},   {80, 1, 20, LifeState::Critical},
        {30, 2, 40, LifeState::Warning},  {35, 1, 65, LifeState::Normal},    {75, 1, 25, LifeState::Warning},
        {30.4, 1, 69, LifeState::Normal}, {-10, 1, 100, LifeState::Normal},  {100, 1, 0, LifeState::Critical},
        {250, 1, 0, LifeState::Critical}, {kInf, 1, 0, LifeState::Critical}, {-kInf, 1, 100, LifeState::Normal},
    };
    for (const Case& c : cases) {
        const std::optional<int> shown = remainingPercent(c.used, c.modifier);
        // An empty optional must end the test here, because the next lines dereference it.
        ASSERT_TRUE(shown) << c.used;
        EXPECT_EQ(*shown, c.shown) << c.used;
        EXPECT_EQ(lifeState(*shown), c.state) << c.used;
    }
    EXPECT_FALSE(remainingPercent(kNaN));
    EXPECT_FALSE(remainingPercent(kInf, 0)); // inf x 0 is not a number
}

TEST(CornerRules, GivenFlagsDecideTheState)
{
    // A given flag replaces the threshold for its own state only. With 10 left, critical=false
    // holds the result at Warning although the number alone would be Critical.
    const LifeThresholds t;
    EXPECT_EQ(lifeState(0, t, false, false), LifeState::Normal);
    EXPECT_EQ(lifeState(90, t, true, std::nullopt), LifeState::Warning);
    EXPECT_EQ(lifeState(90, t, std::nullopt, true), LifeState::Critical);
    EXPECT_EQ(lifeState(10, t, true, false), LifeState::Warning);
    EXPECT_EQ(lifeState(10, t, std::nullopt, false), LifeState::Warning); // threshold still decides warning
    EXPECT_EQ(lifeState(55, {50, 25}), LifeState::Normal);
}

TEST(CornerRules, SuspensionSteps)
{
    EXPECT_EQ(suspensionStep(100), SuspensionStep::Intact);
    EXPECT_EQ(suspensionStep(99), SuspensionStep::Worn);
    EXPECT_EQ(suspensionStep(70), SuspensionStep::Worn);
    EXPECT_EQ(suspensionStep(69), SuspensionStep::Damaged);
    EXPECT_EQ(suspensionStep(40), SuspensionStep::Damaged);
    EXPECT_EQ(suspensionStep(39), SuspensionStep::Critical);
    EXPECT_EQ(suspensionStep(0), SuspensionStep::Critical);
}

TEST(CornerRules, CornerReadingsComeFromTheCornersFields)
{
    // Each field gets its own value, so a reading taken from the wrong field shows up. The front
    // left temperature differs from the rear right one to catch a mixed-up corner.
    Telemetry t;
    t.rrTemp = 1;
    t.rrBrakeTemp = 2;
    t.rrKPA = 3;
    t.rrWear = 4;
    t.dmgBrakeRR = 5;
    t.dmgSuspensionRR = 6;
    t.flTemp = 99;
    const CornerReadings r = readCorner(t, Corner::RR);
    EXPECT_EQ(r.tyreTemp, 1);
    EXPECT_EQ(r.brakeTemp, 2);
    EXPECT_EQ(r.kpa, 3);
    EXPECT_EQ(r.wear, 4);
    EXPECT_EQ(r.brakeDamage, 5);
    EXPECT_EQ(r.suspensionDamage, 6);
    EXPECT_EQ(readCorner(t, Corner::FL).tyreTemp, 99);
    EXPECT_EQ(cornerFromName("RL"), Corner::RL);
    EXPECT_FALSE(cornerFromName("XX"));
}

} // namespace
} // namespace velkor::widgets
