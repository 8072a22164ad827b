/*
 * Checks the geometry of the tachometer and speedometer scales as plain numbers, before anything
 * is drawn. tachoScale and speedoScale return a layout of ticks, labels, dots and zone marks,
 * together with a needleAngle function. Layout angles start at 90, while needle angles start at 0,
 * so comparisons between the two subtract 90. The tick step is cut to hundredths of a degree,
 * which is why the last tick can stop short of the full sweep.
 */
#include "widgets/DialScale.h"
#include "widgets/Hundredths.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace velkor::widgets {
namespace {

std::vector<std::string> labelTexts(const DialScaleLayout& layout)
{
    std::vector<std::string> texts;
    for (const DialLabel& l : layout.labels)
        texts.push_back(l.text);
    return texts;
}

// The end value is included, so counting(0, 12, 2) gives 0, 2, 4 up to 12. The step must be
// positive, or the loop would not reach its end.
std::vector<std::string> counting(int from, int to, int by)
{
    std::vector<std::string> texts;
    for (int v = from; v <= to; v += by)
        texts.push_back(std::to_string(v));
    return texts;
}

TEST(DialScale, HundredthsAreCutWithoutBinaryRounding)
{
    // The cut goes towards minus infinity, so -1.236 becomes -1.24 and -0.001 becomes -0.01. In
    // binary, 0.29 x 100 falls just below 29, and a bare floor would give 0.28.
    struct Case
    {
        double in;
        double out;
    } cases[] = {{0.29, 0.29}, {2.85, 2.85}, {4.3833, 4.38}, {-1.236, -1.24}, {1.236, 1.23}, {-0.001, -0.01},
                 {0, 0},       {-0.0, 0},    {0.57, 0.57},   {1.009, 1},      {-1.5, -1.5}};
    for (const Case& c : cases)
        EXPECT_DOUBLE_EQ(floorToHundredths(c.in), c.out) << c.in;
}

TEST(DialScale, TachoEightThousand)
{
    const TachoScale s = tachoScale(8000);
    EXPECT_EQ(s.scaleEnd, 8000);
    EXPECT_EQ(s.multiplier, 1);
    EXPECT_EQ(s.layout.intervals, 60);
    EXPECT_DOUBLE_EQ(s.layout.step, 4.38);
    // Sixty intervals need 61 ticks. The size is asserted first because the lines below index into
    // the vector.
    ASSERT_EQ(s.layout.ticks.size(), 61u);
    EXPECT_DOUBLE_EQ(s.layout.ticks.front().angle, 90);
    EXPECT_NEAR(s.layout.ticks.back().angle, 90 + 262.8, 1e-9);
    EXPECT_TRUE(s.layout.ticks[4].wide);
    EXPECT_FALSE(s.layout.ticks[5].wide);

    EXPECT_EQ(labelTexts(s.layout), counting(0, 8, 1));
    const DialLabel& zero = s.layout.labels.front();
    EXPECT_EQ(zero.tick, 0);
    EXPECT_EQ(zero.fontSize, 32);
    EXPECT_EQ(zero.radius, 165);
    const DialLabel& one = s.layout.labels[1];
    // The first 1000 rpm take only four intervals of 250 rpm, and each later thousand takes eight
    // of 125. Label 8 therefore stands on tick 4 + 7 x 8 = 60.
    EXPECT_EQ(one.tick, 4);
    EXPECT_EQ(one.fontSize, 50);
    EXPECT_EQ(one.radius, 158);
    EXPECT_EQ(s.layout.labels.back().tick, 60);

    // Dots halfway between two labels.
    std::vector<int> dots;
    for (const DialDot& d : s.layout.dots)
        dots.push_back(d.tick);
    EXPECT_EQ(dots, (std::vector<int>{8, 16, 24, 32, 40, 48, 56}));

    struct Zone
    {
        double rpm;
        bool red;
    };
    // Marks begin one interval above 1000 rpm below the maximum, here 7125, and turn red from 500
    // rpm below it, here 7500. The scale end itself gets no mark.
    const std::vector<Zone> expected = {{7125, false}, {7250, false}, {7375, false}, {7500, true},
                                        {7625, true},  {7750, true},  {7875, true}};
    ASSERT_EQ(s.layout.zones.size(), expected.size());
    for (std::size_t k = 0; k < expected.size(); ++k) {
        const DialZoneMark& z = s.layout.zones[k];
        EXPECT_EQ(z.rpm, expected[k].rpm);
        EXPECT_EQ(z.red, expected[k].red) << z.rpm;
        // A mark sits in the middle of the interval that follows its tick, hence the half step.
        EXPECT_NEAR(z.angle, 90 + (z.tick + 0.5) * 4.38, 1e-9);
    }
}

TEST(DialScale, TachoOtherMaxima)
{
    // The scale end is rounded up to a full thousand, but the zones follow the maximum: 7500 ends
    // at 8000 and turns red at 7000. At 12500 the multiplier is 2, so each interval covers twice
    // the rpm and labels go by twos. A maximum of 7999.5 gives the same marks as 8000.
    struct Case
    {
        double maxRpm;
        double end;
        int multiplier;
        int intervals;
        double step;
        std::vector<std::string> labels;
        std::size_t zones;
        double zoneFrom;
        double redFrom;
    } cases[] = {
        {7500, 8000, 1, 60, 4.38, counting(0, 8, 1), 11, 6625, 7000},
        {12000, 12000, 1, 92, 2.85, counting(0, 12, 1), 7, 11125, 11500},
        {12500, 13000, 2, 48, 5.47, counting(0, 12, 2), 5, 11750, 12000},
        {7999.5, 8000, 1, 60, 4.38, counting(0, 8, 1), 7, 7125, 7500},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.maxRpm);
        const TachoScale s = tachoScale(c.maxRpm);
        EXPECT_EQ(s.scaleEnd, c.end);
        EXPECT_EQ(s.multiplier, c.multiplier);
        EXPECT_EQ(s.layout.intervals, c.intervals);
        EXPECT_DOUBLE_EQ(s.layout.step, c.step);
        EXPECT_EQ(labelTexts(s.layout), c.labels);
        ASSERT_EQ(s.layout.zones.size(), c.zones);
        EXPECT_EQ(s.layout.zones.front().rpm, c.zoneFrom);
        for (const DialZoneMark& z : s.layout.zones)
            EXPECT_EQ(z.red, z.rpm >= c.redFrom) << z.rpm;
        EXPECT_LT(s.layout.zones.back().rpm, c.end);
    }
}

TEST(DialScale, TachoNeedle)
{
    const TachoScale s = tachoScale(8000);
    // The needle follows the same uneven intervals as the ticks: 4000 rpm is 4 + 3 x 8 = 28
    // intervals, and 28 x 4.38 = 122.64. Values outside the scale run on past its ends.
    struct Case
    {
        double rpm;
        double angle;
    } cases[] = {{0, 0}, {500, 8.76}, {1000, 17.52}, {4000, 122.64}, {8000, 262.8}, {9000, 297.84}, {-500, -8.76}};
    for (const Case& c : cases)
        EXPECT_NEAR(s.needleAngle(c.rpm), c.angle, 1e-9) << c.rpm;

    // Doubled: the first 2000 rpm take four intervals, and 12000 rpm stands on the tick of the label 12.
    const TachoScale d = tachoScale(12500);
    EXPECT_NEAR(d.needleAngle(2000), 4 * 5.47, 1e-9);
    EXPECT_NEAR(d.needleAngle(12000), 240.68, 1e-9);
    EXPECT_EQ(d.layout.labels.back().text, "12");
    EXPECT_NEAR(d.layout.labels.back().angle - 90, 240.68, 1e-9);
}

TEST(DialScale, SpeedoSweepsAndUnits)
{
    // Each interval is 2.5 units, giving 320 / 2.5 = 128 in km/h and 200 / 2.5 = 80 in mph. For
    // 270 degrees, 270 / 128 is cut to 2.10, so the last tick lies at 268.8. The needle uses the
    // uncut ratio 270 / 320 = 0.84375 and reaches the full 270.
    struct Case
    {
        double sweep;
        bool mph;
        int intervals;
        double step;
        double lastTick;
        double ratio;
    } cases[] = {
        {270, false, 128, 2.10, 268.8, 0.84375},
        {270, true, 80, 3.37, 269.6, 1.35},
        {228, false, 128, 1.78, 227.84, 0.7125},
        {228, true, 80, 2.85, 228, 1.14},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.sweep << (c.mph ? " mph" : " km/h"));
        const SpeedoScale s = speedoScale(c.sweep, c.mph);
        EXPECT_EQ(s.layout.intervals, c.intervals);
        EXPECT_DOUBLE_EQ(s.layout.step, c.step);
        EXPECT_NEAR(s.layout.ticks.back().angle - 90, c.lastTick, 1e-9);
        EXPECT_DOUBLE_EQ(s.ratio, c.ratio);
        EXPECT_DOUBLE_EQ(s.needleAngle(s.fullScale), c.sweep);
        EXPECT_EQ(labelTexts(s.layout), counting(0, c.mph ? 200 : 320, 20));
        EXPECT_TRUE(s.layout.zones.empty());
        for (const DialLabel& l : s.layout.labels) {
            EXPECT_EQ(l.radius, 158);
            // Labels with three digits use the smaller size.
            EXPECT_EQ(l.fontSize, std::stoi(l.text) >= 100 ? 22 : 24) << l.text;
        }
        // Dots at the odd tens.
        for (const DialDot& d : s.layout.dots)
            EXPECT_EQ(d.tick % 8, 4);
        // There is one dot between each pair of neighbouring labels, so one fewer than the labels.
        EXPECT_EQ(s.layout.dots.size(), s.layout.labels.size() - 1);
    }
}

TEST(DialScale, SpeedoNeedleIsNotClamped)
{
    const SpeedoScale narrow = speedoScale(228, false);
    EXPECT_DOUBLE_EQ(narrow.needleAngle(100), 71.25);
    EXPECT_DOUBLE_EQ(narrow.needleAngle(320), 228);
    EXPECT_NEAR(narrow.layout.labels.back().angle - 90, 227.84, 1e-9);
    const SpeedoScale wide = speedoScale(270, false);
    // Speeds off the scale keep the same ratio: 350 x 0.84375 = 295.3125, and a negative speed
    // turns the needle below zero.
    EXPECT_DOUBLE_EQ(wide.needleAngle(350), 295.3125);
    EXPECT_DOUBLE_EQ(wide.needleAngle(-20), -16.875);
}

} // namespace
} // namespace velkor::widgets
