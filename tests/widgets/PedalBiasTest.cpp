/*
 * Checks two driving displays that telemetry feeds directly: the three pedal bars with their
 * numbers, and the brake bias bar with its marker. Each is built under the root, given a series of
 * values and read back through its display objects. Both keep the objects made at creation and
 * only change them on update, and both must accept an update after destroy().
 */
#include "WidgetFixture.h"

#include "platform/DisplayRect.h"
#include "widgets/UIControl_BrakeBiasBar.h"
#include "widgets/UIControl_TBC.h"
#include "widgets/WidgetColors.h"

namespace velkor::widgets {
namespace {

using platform::Color;
using testing::textOf;

using PedalsTest = testing::WidgetTest;
using BiasTest = testing::WidgetTest;

// A missing parent gives no control. The loop covers the starting look: the bars stand side by
// side, 50 apart, and the numbers read 100 before any telemetry has arrived.
TEST_F(PedalsTest, MadeWithBarsOnTheBottomLine)
{
    EXPECT_EQ(UIControl_TBC::create(nullptr, context(), 0, 0), nullptr);
    UIControl_TBC* tbc = UIControl_TBC::create(root, context(), 30, 40);
    EXPECT_EQ(tbc->pos(), QPointF(30, 40));
    struct Case
    {
        UIControl_TBC::Pedal pedal;
        double x;
        Color tint;
    } cases[] = {{UIControl_TBC::Clutch, -50, {0, 0, 1, 1}},
                 {UIControl_TBC::Brake, 0, {1, 0, 0, 1}},
                 {UIControl_TBC::Throttle, 50, {0, 1, 0, 1}}};
    for (const Case& c : cases) {
        const platform::DisplayImage* bar = tbc->bar(c.pedal);
        EXPECT_EQ(bar->pos(), QPointF(c.x, 50));
        EXPECT_EQ(bar->tint(), c.tint);
        EXPECT_EQ(bar->boundingRect().bottom(), 0); // stands on its origin and grows upwards
        EXPECT_EQ(bar->width(), 32);
        EXPECT_EQ(textOf(tbc->text(c.pedal)), "100");
        EXPECT_EQ(tbc->text(c.pedal)->pos(), QPointF(c.x, 60));
        EXPECT_EQ(tbc->text(c.pedal)->color(), (Color{0.27, 0.71, 0.04, 1}));
    }
}

TEST_F(PedalsTest, HeightsAndTexts)
{
    // The height is the value plus one, floored: 37.5 gives 38. The text shows the value itself
    // and is not limited to 100.
    struct Case
    {
        double value;
        double height;
        const char* text;
    } cases[] = {{0, 1, "0"}, {100, 101, "100"}, {37.5, 38, "37.5"}, {120, 121, "120"}};
    UIControl_TBC* tbc = UIControl_TBC::create(root, context(), 0, 0);
    for (const Case& c : cases) {
        telemetry.clutch = c.value;
        // The three pedals get different values, so a mix-up between the bars would show.
        telemetry.brake = c.value / 2;
        telemetry.throttle = 100 - c.value;
        tbc->update(telemetry);
        EXPECT_EQ(tbc->bar(UIControl_TBC::Clutch)->height(), c.height) << c.value;
        EXPECT_EQ(textOf(tbc->text(UIControl_TBC::Clutch)), c.text);
        EXPECT_EQ(tbc->bar(UIControl_TBC::Brake)->height(), std::floor(c.value / 2 + 1));
        // Throttle goes negative in the last case: 100 - 120 + 1 = -19, which the bar has to show
        // as a height of 0.
        EXPECT_EQ(tbc->bar(UIControl_TBC::Throttle)->height(), std::max(0.0, std::floor(100 - c.value + 1)));
    }
    // Still seven after four updates, so an update changes the existing objects and adds none.
    EXPECT_EQ(tbc->numChildren(), 7);
    tbc->destroy();
    EXPECT_EQ(tbc->numChildren(), 0);
    // Without its bars and texts, the control just has to return.
    tbc->update(telemetry);
}

TEST_F(BiasTest, MadeAtTheCentre)
{
    EXPECT_EQ(UIControl_BrakeBiasBar::create(nullptr, context(), 0, 0, 128, 8), nullptr);
    UIControl_BrakeBiasBar* bias = UIControl_BrakeBiasBar::create(root, context(), 10, 100, 128, 8);
    // The control is moved down by half its height, 100 + 8 / 2 = 104. The track and the marker
    // then lie another 4 below its origin.
    EXPECT_EQ(bias->pos(), QPointF(10, 104));
    EXPECT_EQ(bias->track()->pos(), QPointF(0, 4));
    // The box is centred on the track's position, so the 128 units reach from -64 to 64, and an
    // even bias puts the marker at 0.
    EXPECT_EQ(bias->track()->box(), QRectF(-64, -4, 128, 8));
    EXPECT_EQ(bias->track()->strokeColor(), (Color{1, 1, 1, 0.8}));
    EXPECT_EQ(bias->marker()->pos(), QPointF(0, 4));
    EXPECT_EQ(bias->marker()->box(), QRectF(-2, -10, 4, 20));
    EXPECT_EQ(bias->marker()->fillColor(), (Color{0, 1, 0, 1}));
    EXPECT_EQ(textOf(bias->frontLabel()), "F - 50%");
    EXPECT_EQ(textOf(bias->rearLabel()), "50% - R");
    EXPECT_EQ(bias->frontLabel()->pos(), QPointF(-48, 18));
    EXPECT_EQ(bias->rearLabel()->pos(), QPointF(48, 18));
    EXPECT_EQ(bias->frontLabel()->size(), 12);
    EXPECT_EQ(bias->frontLabel()->color(), kTextGrey);
}

TEST_F(BiasTest, TextsClampAndTheMarkerDoesNot)
{
    // The marker's x is (0.5 - share) * 128: 0 gives 64, the right end of the track, and 1.5 gives
    // -128, well beyond the left end. The texts stop at 0% and 100%.
    struct Case
    {
        double share;
        const char* front;
        const char* rear;
        double x;
    } cases[] = {{0.56, "F - 56%", "44% - R", -7.68},
                 {0.575, "F - 57.5%", "42.5% - R", -9.6},
                 {-1, "F - 0%", "100% - R", 192},
                 {1.5, "F - 100%", "0% - R", -128},
                 {0, "F - 0%", "100% - R", 64}};
    UIControl_BrakeBiasBar* bias = UIControl_BrakeBiasBar::create(root, context(), 0, 0, 128, 8);
    for (const Case& c : cases) {
        bias->update(c.share);
        EXPECT_EQ(textOf(bias->frontLabel()), c.front);
        EXPECT_EQ(textOf(bias->rearLabel()), c.rear);
        EXPECT_NEAR(bias->marker()->x(), c.x, 1e-9) << c.share;
        EXPECT_EQ(bias->marker()->y(), 4);
    }
    // An undefined share changes nothing, so the text is still the one from the last case, a share
    // of 0.
    bias->update(std::nan(""));
    EXPECT_EQ(textOf(bias->frontLabel()), "F - 0%");
    bias->destroy();
    EXPECT_EQ(bias->numChildren(), 0);
    // The labels and the marker are gone by now, so this update must not touch them.
    bias->update(0.5);
}

} // namespace
} // namespace velkor::widgets
