/*
 * Feeds telemetry to a fuel panel and a steering panel and checks the texts, tints and bar
 * geometry that result. Each fixture creates its widget under the shared root; the tests set
 * fields on the shared telemetry object and pass it to update(). Those fields keep their values
 * between updates, so a later step builds on what an earlier one set.
 */
#include "WidgetFixture.h"

#include "platform/DisplayRect.h"
#include "widgets/UIControl_Bar.h"
#include "widgets/UIControl_FuelBar.h"
#include "widgets/UIControl_Steering.h"
#include "widgets/WidgetColors.h"

namespace velkor::widgets {
namespace {

using platform::Color;
using testing::textOf;

constexpr Color kGrey{0.5, 0.5, 0.5, 1};
constexpr Color kYellow{1, 1, 0, 1};
constexpr Color kRed{1, 0.1, 0.1, 1};

class FuelBarTest : public testing::WidgetTest
{
protected:
    // The initialiser runs after the base fixture is constructed, so root and context() are ready
    // for it.
    UIControl_FuelBar* fuel = UIControl_FuelBar::create(root, context(), 100, 50, 160, 126);
};

TEST_F(FuelBarTest, MissingParentFails)
{
    EXPECT_EQ(UIControl_FuelBar::create(nullptr, context(), 0, 0, 10, 10), nullptr);
}

TEST_F(FuelBarTest, MadeGreyWithAFullBarAndNoPercentage)
{
    EXPECT_EQ(fuel->pos(), QPointF(100, 50));
    EXPECT_EQ(fuel->background()->box(), QRectF(-80, -63, 160, 126));
    EXPECT_EQ(fuel->icon()->pos(), QPointF(24, 0));
    EXPECT_EQ(fuel->icon()->tint(), kGrey);
    // The bar is placed by its lower end: the centre at -16 plus half of 76 gives 22.
    EXPECT_EQ(fuel->bar()->pos(), QPointF(-20, -16 + 38)); // 76 high, centred 16 above the panel centre
    EXPECT_EQ(fuel->bar()->barHeight(), 76);
    EXPECT_FALSE(fuel->bar()->text()->isVisible());
    EXPECT_EQ(textOf(fuel->text()), "Fuel");
    EXPECT_EQ(fuel->text()->pos(), QPointF(0, 43));
}

TEST_F(FuelBarTest, TextsAndTintsByLapsLeft)
{
    // Laps left are level / perLap, cut down: 11.9 / 2 = 5.95 shows 5 laps and 1.9 / 2 = 0.95
    // shows less than one. At 12.5 / 2 = 6.25 the litres appear instead, as they do when perLap is
    // 0 and there is nothing to divide by.
    struct Case
    {
        double level;
        double perLap;
        const char* text;
        Color tint;
        Color barColour;
    } cases[] = {
        {12.5, 2, "12.5 L", kGrey, {0, 1, 0, 1}}, {11.9, 2, "~5 Laps", kYellow, kWarningYellow},
        {5.9, 2, "~2 Laps", kRed, kCriticalRed},  {3.9, 2, "~1 Lap", kRed, kCriticalRed},
        {1.9, 2, "< 1 Lap", kRed, kCriticalRed},  {0.5, 2, "Empty!", kRed, kCriticalRed},
        {30, 0, "30.0 L", kGrey, {0, 1, 0, 1}},   {123.4, 0, "123 L", kGrey, {0, 1, 0, 1}},
    };
    for (const Case& c : cases) {
        telemetry.fuelLevel = c.level;
        telemetry.fuelPerLap = c.perLap;
        fuel->update(telemetry);
        EXPECT_EQ(textOf(fuel->text()), c.text);
        EXPECT_EQ(fuel->icon()->tint(), c.tint) << c.text;
        EXPECT_EQ(fuel->bar()->fill()->fillColor(), c.barColour) << c.text;
    }
}

TEST_F(FuelBarTest, BarShowsTheRemainingShareAndKeepsItWithoutACapacity)
{
    telemetry.fuelLevel = 45;
    telemetry.fuelCap = 60;
    fuel->update(telemetry);
    EXPECT_EQ(fuel->bar()->shown(), 75);
    // None of these capacities gives a usable share, so the bar stays at 45 / 60 = 75 percent
    // while the text still follows the new level.
    for (double cap : {0.0, -10.0, std::nan("")}) {
        telemetry.fuelCap = cap;
        telemetry.fuelLevel = 10;
        fuel->update(telemetry);
        EXPECT_EQ(fuel->bar()->shown(), 75) << cap;
        EXPECT_EQ(textOf(fuel->text()), "10.0 L");
    }
}

TEST_F(FuelBarTest, LongTextIsSqueezedToThePanelWidth)
{
    UIControl_FuelBar* narrow = UIControl_FuelBar::create(root, context(), 0, 0, 40, 126);
    telemetry.fuelLevel = 45.5;
    narrow->update(telemetry);
    const double natural = narrow->text()->naturalWidth();
    ASSERT_GT(natural, 40);
    // The natural width is floored before the division, so 50.6 would give 40 / 50 = 0.8. A text
    // that already fits keeps scale 1 and is not stretched.
    EXPECT_NEAR(narrow->text()->xScale(), 40 / std::floor(natural), 1e-9);
    fuel->update(telemetry);
    EXPECT_EQ(fuel->text()->xScale(), 1);
}

TEST_F(FuelBarTest, DestroyRemovesEverything)
{
    EXPECT_EQ(fuel->numChildren(), 4);
    fuel->destroy();
    EXPECT_EQ(fuel->numChildren(), 0);
    // No expectation follows: the point is that update() returns normally once the children are
    // gone.
    fuel->update(telemetry);
}

class SteeringTest : public testing::WidgetTest
{
protected:
    UIControl_Steering* steering = UIControl_Steering::create(root, context(), -100, 50, 200, 126);
};

TEST_F(SteeringTest, MadeUprightWithAFullBarToTheRight)
{
    EXPECT_EQ(UIControl_Steering::create(nullptr, context(), 0, 0, 10, 10), nullptr);
    EXPECT_EQ(steering->pos(), QPointF(-100, 50));
    EXPECT_EQ(steering->wheel()->pos(), QPointF(0, -16));
    EXPECT_EQ(steering->wheel()->rotation(), 0);
    EXPECT_EQ(textOf(steering->text()), "0");
    EXPECT_EQ(steering->text()->pos(), QPointF(0, 47));
    EXPECT_EQ(steering->bar()->box(), QRectF(0, -14, 100, 28));
    EXPECT_EQ(steering->bar()->pos(), QPointF(0, 48));
    EXPECT_EQ(steering->bar()->fillColor(), (Color{0.3, 0.3, 0, 1}));
    // The text lies over the bar.
    EXPECT_GT(steering->indexOf(steering->text()), steering->indexOf(steering->bar()));
}

TEST_F(SteeringTest, BarSidesAndText)
{
    // The bar grows from the centre by one unit per unit of steering and stops at half the panel
    // width: 150 gives 100, and -30.5 gives a box from -30.5 to 0. Wheel and text still use the
    // full 150.
    struct Case
    {
        double steering;
        const char* text;
        bool visible;
        QRectF box;
    } cases[] = {
        {50, "50", true, {0, -14, 50, 28}},    {-30.5, "-30.5", true, {-30.5, -14, 30.5, 28}},
        {150, "150", true, {0, -14, 100, 28}}, {-100, "-100", true, {-100, -14, 100, 28}},
        {0, "0", false, {0, -14, 0, 28}},
    };
    for (const Case& c : cases) {
        telemetry.steering = c.steering;
        steering->update(telemetry);
        EXPECT_EQ(steering->wheel()->rotation(), c.steering);
        EXPECT_EQ(textOf(steering->text()), c.text);
        EXPECT_EQ(steering->bar()->isVisible(), c.visible) << c.steering;
        const QRectF box = steering->bar()->box();
        EXPECT_NEAR(box.left(), c.box.left(), 1e-9) << c.steering;
        EXPECT_NEAR(box.width(), c.box.width(), 1e-9) << c.steering;
    }
    telemetry.steering = std::nan("");
    steering->update(telemetry);
    EXPECT_EQ(textOf(steering->text()), "0");
}

TEST_F(SteeringTest, ResetDoesNothingAndDestroyRemovesEverything)
{
    telemetry.steering = 20;
    steering->update(telemetry);
    steering->reset();
    // The wheel keeps its last angle through reset(); it takes another update() to move it.
    EXPECT_EQ(steering->wheel()->rotation(), 20);
    EXPECT_EQ(steering->numChildren(), 4);
    steering->destroy();
    EXPECT_EQ(steering->numChildren(), 0);
    steering->update(telemetry);
}

} // namespace
} // namespace velkor::widgets
