/*
 * Checks a vertical bar that is given a used amount and shows what remains, as a fill height, a
 * percentage text and a colour. Each test starts with a new bar that has had no update. From there
 * update() turns the used amount into a whole percentage, picks a state from thresholds or from
 * flags passed in, and redraws only if that percentage changed. Tests that call update()
 * repeatedly therefore have to move the percentage whenever they expect a new look.
 */
#include "WidgetFixture.h"

#include "platform/DisplayRect.h"
#include "support/LogCapture.h"
#include "widgets/UIControl_Bar.h"
#include "widgets/WidgetColors.h"

namespace velkor::widgets {
namespace {

using platform::Color;
using testing::textOf;

class BarTest : public testing::WidgetTest
{
protected:
    // This initializer runs right after the base class is constructed and before SetUp(), so root
    // and context() must be usable by then. The pointer is not deleted here.
    UIControl_Bar* bar = UIControl_Bar::create(root, context(), 10, 20, 24, 102);
};

TEST_F(BarTest, MissingParentFailsWithALogLine)
{
    test::LogCapture log;
    EXPECT_EQ(UIControl_Bar::create(nullptr, context(), 0, 0, 10, 10), nullptr);
    EXPECT_TRUE(log.contains("You must specify a display group"));
}

TEST_F(BarTest, MadeFullGreenOnBlackWithOriginAtTheBottomCentre)
{
    // The y given to create() is the bar's centre: 20 + 102 / 2 = 71 is the bottom edge, where the
    // origin lies. Shapes therefore extend upwards into negative y.
    EXPECT_EQ(bar->pos(), QPointF(10, 71));
    EXPECT_EQ(bar->frame()->box(), QRectF(-12, -102, 24, 102));
    EXPECT_EQ(bar->frame()->fillColor(), (Color{0, 0, 0, 1}));
    EXPECT_EQ(bar->frame()->strokeColor(), (Color{1, 1, 1, 0.8}));
    EXPECT_EQ(bar->fill()->box(), QRectF(-11, -102, 22, 102));
    EXPECT_EQ(bar->fill()->fillColor(), (Color{0, 1, 0, 1}));
    EXPECT_EQ(textOf(bar->text()), "100%");
    EXPECT_EQ(bar->text()->pos(), QPointF(0, 16));
    EXPECT_EQ(bar->text()->color(), kTextGrey);
    // The text already reads 100%, but no percentage counts as shown until the first update().
    EXPECT_FALSE(bar->shown());
}

TEST_F(BarTest, StatesColourFillTextAndFrame)
{
    struct Case
    {
        double used;
        int shown;
        Color colour;
        double background;
    } cases[] = {
        {30, 70, {0, 1, 0, 1}, 0.2},   {35, 65, {0, 1, 0, 1}, 0.2}, {40, 60, kWarningYellow, 0.3},
        {75, 25, kWarningYellow, 0.3}, {80, 20, kCriticalRed, 0.3}, {120, 0, kCriticalRed, 0.3},
        {-4, 100, {0, 1, 0, 1}, 0.2},
    };
    for (const Case& c : cases) {
        bar->update(c.used);
        EXPECT_EQ(textOf(bar->text()), std::to_string(c.shown) + "%");
        EXPECT_DOUBLE_EQ(bar->fill()->height(), c.shown / 100.0 * 102);
        EXPECT_EQ(bar->fill()->fillColor(), c.colour) << c.used;
        EXPECT_EQ(bar->text()->color(), c.colour) << c.used;
        EXPECT_EQ(bar->frame()->fillColor(), withAlpha(c.colour, c.background)) << c.used;
    }
}

TEST_F(BarTest, SamePercentageSkipsTheRedrawWhateverTheFlags)
{
    bar->update(20, false, false); // 80 %, green
    // 100 - 19.6 = 80.4 rounds to the 80 already shown, so even the state stays as it was.
    bar->update(19.6, true, false);
    EXPECT_EQ(bar->state(), LifeState::Normal);
    EXPECT_EQ(bar->fill()->fillColor(), (Color{0, 1, 0, 1}));
    bar->update(21, true, false); // the percentage moves: the flag now shows
    EXPECT_EQ(bar->fill()->fillColor(), kWarningYellow);
    // Explicit flags win over the thresholds: 0 % would be critical by itself.
    bar->update(100, false, false);
    EXPECT_EQ(bar->state(), LifeState::Normal);
    EXPECT_EQ(textOf(bar->text()), "0%");
}

TEST_F(BarTest, ModifierThresholdsAndColours)
{
    bar->setModifier(2);
    // The modifier scales the used amount: 30 * 2 = 60 used leaves 40 %.
    bar->update(30);
    EXPECT_EQ(textOf(bar->text()), "40%");
    EXPECT_EQ(bar->state(), LifeState::Warning);

    bar->setModifier(1);
    bar->setWarning(50);
    bar->update(45); // 55 % is above the new threshold
    EXPECT_EQ(bar->state(), LifeState::Normal);
    bar->update(51);
    EXPECT_EQ(bar->fill()->fillColor(), kWarningYellow); // colour kept when none was given

    const Color blue{0, 0, 1, 1};
    bar->setCritical(60, blue);
    EXPECT_EQ(bar->fill()->fillColor(), kWarningYellow); // nothing redrawn yet
    // 48 % lies below both the warning level of 50 and the critical level of 60, and critical
    // takes precedence. The used amount moves from 51 to 52 because the same percentage would not
    // redraw.
    bar->update(52);
    EXPECT_EQ(bar->fill()->fillColor(), blue);
    EXPECT_EQ(bar->frame()->fillColor(), withAlpha(blue, 0.3));
}

TEST_F(BarTest, NotANumberKeepsTheDrawing)
{
    bar->update(40);
    // NaN has no integer value to convert to, so it must be caught before the percentage is
    // rounded.
    bar->update(std::nan(""));
    EXPECT_EQ(bar->shown(), 60);
    EXPECT_EQ(textOf(bar->text()), "60%");
}

TEST_F(BarTest, NewHeightKeepsBottomAndPercentage)
{
    bar->setBarHeight(90);
    EXPECT_EQ(bar->fill()->height(), 90); // full while nothing was shown
    bar->update(40);
    bar->setBarHeight(50);
    // 60 % of the new height 50. Unlike update(), setBarHeight() redraws with the percentage
    // unchanged.
    EXPECT_DOUBLE_EQ(bar->fill()->height(), 30);
    EXPECT_EQ(bar->frame()->box(), QRectF(-12, -50, 24, 50));
    EXPECT_EQ(bar->text()->pos(), QPointF(0, 16));
    EXPECT_EQ(bar->shown(), 60);
}

TEST_F(BarTest, HideTextWithoutArgumentHides)
{
    bar->hideText();
    EXPECT_FALSE(bar->text()->isVisible());
    bar->hideText(false);
    EXPECT_TRUE(bar->text()->isVisible());
    bar->hideText(true);
    EXPECT_FALSE(bar->text()->isVisible());
}

TEST_F(BarTest, DestroyRemovesEverythingAndLaterCallsAreHarmless)
{
    EXPECT_EQ(bar->numChildren(), 3);
    bar->destroy();
    EXPECT_EQ(bar->numChildren(), 0);
    // These calls have no expectations of their own; the test is that they do not touch the shapes
    // that destroy() removed.
    bar->update(50);
    bar->setBarHeight(10);
    bar->hideText(false);
}

TEST_F(BarTest, RendersTheFillColourAboveTheBottomEdge)
{
    bar->update(80); // 20 % critical: the lower 20 units are red
    // y grows downwards, so subtracting goes up from the bottom edge at 71. The fill is 20.4 units
    // high: 5 up is inside it, while 60 up shows just the frame.
    const QColor low = pixel(10, 71 - 5);
    EXPECT_GT(low.red(), 240);
    EXPECT_LT(low.green(), 20);
    // Above the fill the frame's background is the red at 0.3 over black.
    const QColor high = pixel(10, 71 - 60);
    // 0.3 * 255 is about 77; the tolerance allows for rounding in the renderer.
    EXPECT_NEAR(high.red(), 77, 6);
    EXPECT_LT(high.green(), 10);
}

} // namespace
} // namespace velkor::widgets
