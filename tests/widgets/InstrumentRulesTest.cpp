/*
 * Pins down the arithmetic behind the instruments, apart from any display object: needle angles,
 * fuel texts, pedal heights, brake bias and steering scale. Most rules are plain functions from a
 * reading to a value; only the fuel level scale keeps state, namely the ratio from its last usable
 * capacity. Where a reading cannot be shown, the angle, height and share functions return an empty
 * result instead of a number.
 */
#include "widgets/InstrumentRules.h"

#include <gtest/gtest.h>

#include <limits>

namespace velkor::widgets {
namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

TEST(InstrumentRules, NeedleAngles)
{
    // 180 degrees for 400 is 0.45 degrees per unit, and the line runs on below zero: -100 gives
    // -45.
    EXPECT_EQ(pressureNeedleAngle(400), 180);
    EXPECT_EQ(pressureNeedleAngle(800), 360);
    EXPECT_EQ(pressureNeedleAngle(0), 0);
    EXPECT_EQ(pressureNeedleAngle(-100), -45);
    EXPECT_FALSE(pressureNeedleAngle(kNaN));
}

TEST(InstrumentRules, FuelLevelScaleKeepsItsRatioWithoutACapacity)
{
    FuelLevelScale scale;
    scale.setCapacity(0);
    EXPECT_EQ(scale.ratio(), 0);
    EXPECT_EQ(scale.needleAngle(40), 270);
    // A full tank turns the needle by 90 degrees, so 60 litres give a ratio of 90 / 60 = 1.5. The
    // angle counts down from 270: 30 litres stand at 270 - 45 = 225.
    scale.setCapacity(60);
    EXPECT_EQ(scale.needleAngle(60), 180);
    EXPECT_EQ(scale.needleAngle(0), 270);
    EXPECT_EQ(scale.needleAngle(30), 225);
    // An unusable capacity leaves the ratio of the 60 litre tank in place.
    for (double bad : {0.0, -5.0, kNaN, kInf}) {
        scale.setCapacity(bad);
        EXPECT_DOUBLE_EQ(scale.ratio(), 1.5) << bad;
    }
    EXPECT_FALSE(scale.needleAngle(kNaN));
}

TEST(InstrumentRules, FuelDialText)
{
    // Decimals are cut off, not rounded: 99.96 reads 99.9. From 100 on the decimal is dropped, so
    // 123.9 reads 123.
    struct Case
    {
        double litres;
        const char* text;
    } cases[] = {
        {7.25, "7.2"},  {7, "7.0"}, {7.3, "7.3"},  {99.96, "99.9"}, {100, "100"},
        {123.9, "123"}, {0, "0.0"}, {0.05, "0.0"}, {kNaN, "--"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(fuelDialText(c.litres), c.text) << c.litres;
}

TEST(InstrumentRules, FuelPanelTexts)
{
    // With a known use per lap, a low level reads as whole laps: 11.9 / 2 = 5.95 gives "~5 Laps",
    // while 12.5 / 2 = 6.25 still reads in litres. Without a use per lap the text stays in litres
    // and neither flag is set. Unlike the dial, this text rounds, so 99.96 reads 100.0.
    struct Case
    {
        double level;
        double perLap;
        FuelPanelReading reading;
    } cases[] = {
        {12.5, 2, {"12.5 L", false, false}},   {11.9, 2, {"~5 Laps", true, false}},
        {5.9, 2, {"~2 Laps", false, true}},    {3.9, 2, {"~1 Lap", false, true}},
        {1.9, 2, {"< 1 Lap", false, true}},    {0.5, 2, {"Empty!", false, true}},
        {0.4, 0, {"0.4 L", false, false}},     {123.4, 0, {"123 L", false, false}},
        {99.96, 0, {"100.0 L", false, false}}, {50, 1e-300, {"50.0 L", false, false}}, // more laps than anyone drives
    };
    for (const Case& c : cases)
        EXPECT_EQ(fuelPanelReading(c.level, c.perLap), c.reading) << c.level << " / " << c.perLap;
}

TEST(InstrumentRules, FuelUsedShareNeedsAPositiveCapacity)
{
    // The share used, not the share left: 45 of 60 litres remain, so 25 percent is gone.
    EXPECT_EQ(fuelUsedPercent(45, 60), 25);
    EXPECT_EQ(fuelUsedPercent(60, 60), 0);
    EXPECT_EQ(fuelUsedPercent(0, 60), 100);
    EXPECT_FALSE(fuelUsedPercent(45, 0));
    EXPECT_FALSE(fuelUsedPercent(45, -1));
    EXPECT_FALSE(fuelUsedPercent(45, kNaN));
    EXPECT_FALSE(fuelUsedPercent(kNaN, 60));
}

TEST(InstrumentRules, PedalHeights)
{
    EXPECT_EQ(pedalBarHeight(0), 1);
    EXPECT_EQ(pedalBarHeight(100), 101);
    // One is added and the sum is floored: 49.6 + 1 = 50.6 gives 50. The extra unit keeps a line
    // visible at zero.
    EXPECT_EQ(pedalBarHeight(49.6), 50);
    EXPECT_EQ(pedalBarHeight(150), 151); // not clamped
    EXPECT_FALSE(pedalBarHeight(kNaN));
}

TEST(InstrumentRules, BiasTextsAndMarker)
{
    // The marker stands at (0.5 - share) * 128, so 0.56 gives -7.68. Only the texts are clamped: a
    // share of -1 reads 0% in front while the marker goes to 192.
    struct Case
    {
        double share;
        const char* front;
        const char* rear;
        double marker;
    } cases[] = {
        {0.56, "F - 56%", "44% - R", -7.68}, {0.575, "F - 57.5%", "42.5% - R", -9.6}, {0.5, "F - 50%", "50% - R", 0},
        {-1, "F - 0%", "100% - R", 192},     {1.2, "F - 100%", "0% - R", -89.6},
    };
    for (const Case& c : cases) {
        const std::optional<BiasReading> r = biasReading(c.share, 128);
        ASSERT_TRUE(r);
        EXPECT_EQ(r->front, c.front) << c.share;
        EXPECT_EQ(r->rear, c.rear) << c.share;
        EXPECT_NEAR(r->markerX, c.marker, 1e-9) << c.share;
    }
    EXPECT_FALSE(biasReading(kNaN, 128));
}

TEST(InstrumentRules, SteeringBarScale)
{
    // Percent become a signed factor, held within -1 and 1. The result is dereferenced because
    // this macro compares plain doubles.
    EXPECT_DOUBLE_EQ(*steeringBarScale(50), 0.5);
    EXPECT_DOUBLE_EQ(*steeringBarScale(-30), -0.3);
    EXPECT_EQ(steeringBarScale(150), 1);
    EXPECT_EQ(steeringBarScale(-150), -1);
    EXPECT_EQ(steeringBarScale(0), 0);
    EXPECT_FALSE(steeringBarScale(kNaN));
}

} // namespace
} // namespace velkor::widgets
