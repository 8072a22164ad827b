/*
 * Checks the brake and suspension widgets, which both draw four corners around a centre and colour
 * a life box in each from telemetry. A test writes damage or temperature into the fixture's
 * telemetry, passes it to update() and then reads the shapes of a corner. The two widgets share
 * the box geometry but not the colour rule: brakes have a normal, a warning and a critical look,
 * while suspension has one more step and a cross. Positions come from the gap, which can be
 * changed after creation.
 */
#include "WidgetFixture.h"

#include "model/Constants.h"
#include "platform/DisplayRect.h"
#include "widgets/UIControl_Brakes.h"
#include "widgets/UIControl_Suspension.h"
#include "widgets/WidgetColors.h"

namespace velkor::widgets {
namespace {

using platform::Color;
using testing::textOf;

// The fill of an undamaged box; its background is then plain black instead of a tint of the state
// colour.
constexpr Color kFaintWhite{1, 1, 1, 0.12};
constexpr Color kBlack{0, 0, 0, 1};
// Used by the suspension alone, for the step between yellow and red.
constexpr Color kOrange{1, 0.54, 0.2, 1};

using BrakesTest = testing::WidgetTest;
using SuspensionTest = testing::WidgetTest;

TEST_F(BrakesTest, MissingParentFails)
{
    // Both suite names are aliases of the same fixture, so the suspension can be checked here too.
    EXPECT_EQ(UIControl_Brakes::create(nullptr, context()), nullptr);
    EXPECT_EQ(UIControl_Suspension::create(nullptr, context()), nullptr);
}

TEST_F(BrakesTest, CornersSitAtTheGaps)
{
    UIControl_Brakes* brakes = UIControl_Brakes::create(root, context());
    const auto& fr = brakes->corner(Corner::FR);
    // The default gap is 70 both ways. Right corners have positive x and front corners negative y,
    // so FR lies at (70, -70) and RL at (-70, 70).
    EXPECT_EQ(fr.box->box()->pos(), QPointF(70, -70));
    EXPECT_EQ(fr.box->box()->box(), QRectF(-60, -55, 120, 110));
    EXPECT_EQ(fr.box->box()->strokeColor(), Color::grey(0.2));
    // The fill's bottom edge lies one unit above the box's, and a full fill reaches one unit below its top.
    EXPECT_EQ(fr.box->fill()->pos(), QPointF(70, -16));
    // The box is 120 by 110 and the fill keeps one unit free on each side, leaving 118 by 108. One
    // percent of life is therefore 1.08 units high.
    EXPECT_EQ(fr.box->fill()->box(), QRectF(-59, -108, 118, 108));
    EXPECT_EQ(fr.box->fill()->fillColor(), kFaintWhite);
    EXPECT_EQ(fr.disc->pos(), QPointF(70, -62));
    // The right-hand disc is the left one mirrored.
    EXPECT_EQ(fr.disc->xScale(), -1);
    EXPECT_EQ(fr.disc->tint(), kDiscUnread);
    EXPECT_EQ(fr.temperature->pos(), QPointF(70, -106));
    EXPECT_EQ(fr.temperature->color(), (Color{1, 1, 1, 1}));
    EXPECT_EQ(textOf(fr.temperature), "--");

    brakes->setGap(210, 110);
    const auto& rl = brakes->corner(Corner::RL);
    EXPECT_EQ(rl.box->box()->pos(), QPointF(-210, 110));
    // Disc and temperature keep their distance from the corner when the gap changes: 8 below it
    // (110 + 8) and 36 above it (110 - 36).
    EXPECT_EQ(rl.disc->pos(), QPointF(-210, 118));
    EXPECT_EQ(rl.disc->xScale(), 1);
    EXPECT_EQ(rl.temperature->pos(), QPointF(-210, 74));
}

TEST_F(BrakesTest, LifeBoxByTheRemainingLifeRule)
{
    struct Case
    {
        double damage;
        double fillHeight;
        Color fill;
        Color box;
    } cases[] = {
        {0, 108, kFaintWhite, kBlack},
        {35, 65 * 1.08, kFaintWhite, kBlack},
        {36, 64 * 1.08, kWarningYellow, withAlpha(kWarningYellow, 0.3)},
        {76, 24 * 1.08, kCriticalRed, withAlpha(kCriticalRed, 0.3)},
        {150, 0, kCriticalRed, withAlpha(kCriticalRed, 0.3)},
    };
    UIControl_Brakes* brakes = UIControl_Brakes::create(root, context());
    for (const Case& c : cases) {
        telemetry.dmgBrakeRL = c.damage;
        brakes->update(telemetry);
        const LifeBox& box = *brakes->corner(Corner::RL).box;
        EXPECT_NEAR(box.fill()->height(), c.fillHeight, 1e-9) << c.damage;
        EXPECT_EQ(box.fill()->fillColor(), c.fill) << c.damage;
        EXPECT_EQ(box.box()->fillColor(), c.box) << c.damage;
    }
}

TEST_F(BrakesTest, DiscTintIsFullGreenWhenNormalAndTextStaysWhite)
{
    struct Case
    {
        double temperature;
        Color tint;
    } cases[] = {{600, {0, 1, 0, 1}}, {600.5, {1, 0.65, 0.65, 1}}, {300, {0, 1, 0, 1}}, {250, kColdBlue}};
    UIControl_Brakes* brakes = UIControl_Brakes::create(root, context());
    for (const Case& c : cases) {
        telemetry.flBrakeTemp = c.temperature;
        brakes->update(telemetry);
        EXPECT_EQ(brakes->corner(Corner::FL).disc->tint(), c.tint) << c.temperature;
        EXPECT_EQ(brakes->corner(Corner::FL).temperature->color(), (Color{1, 1, 1, 1}));
    }
    // The loop ends on 250, so that is the text left standing. The two escaped bytes are the
    // degree sign in UTF-8.
    EXPECT_EQ(textOf(brakes->corner(Corner::FL).temperature), "250\xC2\xB0");
}

TEST_F(BrakesTest, IRacingHidesTheTemperaturesOnly)
{
    UIControl_Brakes* brakes = UIControl_Brakes::create(root, context());
    interfaceCode = INTERFACE_IR;
    // The view is applied after the code has changed, here and again below, where the text must
    // come back.
    brakes->setView();
    telemetry.rrBrakeTemp = 700;
    brakes->update(telemetry);
    EXPECT_FALSE(brakes->corner(Corner::RR).temperature->isVisible());
    // The disc goes on following the temperature although its number is hidden.
    EXPECT_EQ(brakes->corner(Corner::RR).disc->tint(), (Color{1, 0.65, 0.65, 1}));
    interfaceCode = INTERFACE_R3E;
    brakes->setView();
    EXPECT_TRUE(brakes->corner(Corner::RR).temperature->isVisible());
}

TEST_F(BrakesTest, DestroyRemovesEverything)
{
    UIControl_Brakes* brakes = UIControl_Brakes::create(root, context());
    // Four shapes for each of four corners: box, fill, disc and temperature.
    EXPECT_EQ(brakes->numChildren(), 16);
    brakes->destroy();
    EXPECT_EQ(brakes->numChildren(), 0);
    // Calls after destroy() must not reach for shapes that are gone.
    brakes->update(telemetry);
    brakes->setGap(1, 1);
    brakes->setView();
}

TEST_F(SuspensionTest, StepTableAndCross)
{
    struct Case
    {
        double damage;
        int shown;
        Color fill;
        Color box;
        bool cross;
    } cases[] = {
        {0, 100, kFaintWhite, kBlack, false},
        {1, 99, kWarningYellow, withAlpha(kWarningYellow, 0.3), false},
        {30, 70, kWarningYellow, withAlpha(kWarningYellow, 0.3), false},
        {31, 69, kOrange, withAlpha(kOrange, 0.3), false},
        {60, 40, kOrange, withAlpha(kOrange, 0.3), false},
        {61, 39, kCriticalRed, withAlpha(kCriticalRed, 0.3), false},
        {89, 11, kCriticalRed, withAlpha(kCriticalRed, 0.3), false},
        {89.5, 10, kCriticalRed, withAlpha(kCriticalRed, 0.3), true},
        {90, 10, kCriticalRed, withAlpha(kCriticalRed, 0.3), true},
        {120, 0, kCriticalRed, withAlpha(kCriticalRed, 0.3), true},
    };
    UIControl_Suspension* suspension = UIControl_Suspension::create(root, context());
    for (const Case& c : cases) {
        telemetry.dmgSuspensionFR = c.damage;
        suspension->update(telemetry);
        const auto& fr = suspension->corner(Corner::FR);
        // The height follows the whole percentage, not the raw damage: 89.5 gives 10 * 1.08 = 10.8
        // units, not 11.34.
        EXPECT_NEAR(fr.box->fill()->height(), c.shown * 1.08, 1e-9) << c.damage;
        EXPECT_EQ(fr.box->fill()->fillColor(), c.fill) << c.damage;
        EXPECT_EQ(fr.box->box()->fillColor(), c.box) << c.damage;
        EXPECT_EQ(fr.cross->isVisible(), c.cross) << c.damage;
        // Only FR is damaged, so a cross at FL would mean that the corners are mixed up.
        EXPECT_FALSE(suspension->corner(Corner::FL).cross->isVisible());
    }
}

TEST_F(SuspensionTest, LayoutAndDestroy)
{
    UIControl_Suspension* suspension = UIControl_Suspension::create(root, context(), 60, 55);
    const auto& rr = suspension->corner(Corner::RR);
    // Shock, cross and box share one centre, so setGap() has to move them together.
    EXPECT_EQ(rr.shock->pos(), QPointF(60, 55));
    EXPECT_EQ(rr.shock->xScale(), -1);
    EXPECT_EQ(rr.cross->pos(), QPointF(60, 55));
    EXPECT_EQ(rr.box->box()->pos(), QPointF(60, 55));
    suspension->setGap(210, 110);
    EXPECT_EQ(suspension->corner(Corner::FL).shock->pos(), QPointF(-210, -110));
    // Again four shapes a corner: box, fill, shock and cross.
    EXPECT_EQ(suspension->numChildren(), 16);
    suspension->destroy();
    EXPECT_EQ(suspension->numChildren(), 0);
    suspension->update(telemetry);
}

} // namespace
} // namespace velkor::widgets
