/*
 * Checks the tyre display through its public calls: a control is built under the fixture's root,
 * the shared telemetry or interface code is changed, and update() or setView() carries the change
 * to the four corners. The expectations then read positions, tints, texts and visibility straight
 * from the corner objects, and the last test renders the scene and probes pixels. Changing
 * telemetry alone alters nothing on screen, so the order is set, update, expect. Options and the
 * temperature range are likewise set before the update() that is to use them.
 */
#include "WidgetFixture.h"

#include "model/Constants.h"
#include "platform/DisplayCircle.h"
#include "platform/DisplayRect.h"
#include "widgets/UIControl_Tires.h"
#include "widgets/WidgetColors.h"

namespace velkor::widgets {
namespace {

using platform::Color;
using testing::textOf;

class TiresTest : public testing::WidgetTest
{
protected:
    // Omitted gaps reach create() as empty optionals, which makes the control use its own
    // defaults; the x gap then reads 70. Tests that depend on exact positions pass both gaps
    // instead.
    UIControl_Tires* make(bool hideText = false, std::optional<double> x = {}, std::optional<double> y = {})
    {
        return UIControl_Tires::create(root, context(), hideText, x, y);
    }
};

TEST_F(TiresTest, MissingParentFails)
{
    EXPECT_EQ(UIControl_Tires::create(nullptr, context(), false), nullptr);
}

TEST_F(TiresTest, LayoutFollowsTheGaps)
{
    // The gaps are distances from the control's centre to a wheel's centre, so 90 and 110 put the
    // front left wheel at (-90, -110) and the rear right one at (90, 110). The right side reuses
    // the left artwork mirrored by an x scale of -1, and the overlay has to be flipped with its
    // wheel.
    UIControl_Tires* tires = make(false, 90, 110);
    const auto& rr = tires->corner(Corner::RR);
    const auto& fl = tires->corner(Corner::FL);
    ASSERT_NE(rr.wheel, nullptr);
    EXPECT_EQ(fl.wheel->pos(), QPointF(-90, -110));
    EXPECT_EQ(rr.wheel->pos(), QPointF(90, 110));
    EXPECT_EQ(rr.wheel->xScale(), -1);
    EXPECT_EQ(rr.overlay->xScale(), -1);
    EXPECT_EQ(fl.wheel->xScale(), 1);
    EXPECT_EQ(fl.wheel->width(), 128);
    // Texts keep a fixed distance from their wheel: temperature 84 above its centre (-110 - 84 =
    // -194), pressure 80 below it (-110 + 80 = -30).
    EXPECT_EQ(fl.temperature->pos(), QPointF(-90, -194));
    EXPECT_EQ(fl.pressure->pos(), QPointF(-90, -30));
    EXPECT_EQ(tires->spine()->height(), 220);
    EXPECT_EQ(tires->spine()->width(), 12);
    // An axle spans twice the x gap less 66: 2 * 90 - 66 = 114 here, and 2 * 60 - 66 = 54 after
    // the gap changes below.
    EXPECT_EQ(tires->axle(true)->width(), 114);
    EXPECT_EQ(tires->axle(true)->pos(), QPointF(0, -110));
    EXPECT_EQ(tires->hub(false)->pos(), QPointF(0, 110));
    EXPECT_EQ(tires->hub(false)->strokeWidth(), 2);

    tires->setGap(60, 55);
    EXPECT_EQ(rr.wheel->pos(), QPointF(60, 55));
    EXPECT_EQ(rr.pressure->pos(), QPointF(60, 135));
    EXPECT_EQ(tires->spine()->height(), 110);
    EXPECT_EQ(tires->axle(false)->width(), 54);
    EXPECT_EQ(tires->axle(false)->pos(), QPointF(0, 55));
}

TEST_F(TiresTest, MadeWithGreenOverlaysAndDashes)
{
    UIControl_Tires* tires = make();
    EXPECT_EQ(tires->xGap(), 70);
    const auto& fr = tires->corner(Corner::FR);
    EXPECT_EQ(fr.overlay->tint(), (Color{0, 1, 0, 1}));
    EXPECT_TRUE(fr.overlay->hasMask());
    EXPECT_EQ(fr.overlay->maskOffset(), QPointF(0, 0));
    EXPECT_EQ(textOf(fr.temperature), "--");
    EXPECT_EQ(textOf(fr.pressure), "--");
    // The widest pressure text fits 100 units.
    EXPECT_LE(fr.pressure->xScale(), 1);
}

// Wear slides the overlay's mask down by its share of the 128 unit wheel: 25 gives 0.25 * 128 =
// 32. With half wear, 50 already counts as fully worn, so 30 gives 30 / 50 * 128 = 76.8 and 60
// stops at 128. Negative wear stops at 0. The front left check proves that one wheel's wear leaves
// another's mask alone.
TEST_F(TiresTest, WearMovesTheMaskDown)
{
    struct Case
    {
        double wear;
        bool halfWear;
        double offset;
    } cases[] = {
        {0, false, 0},   {50, false, 64}, {100, false, 128}, {30, true, 76.8},
        {60, true, 128}, {-10, false, 0}, {140, false, 128}, {25, false, 32},
    };
    UIControl_Tires* tires = make();
    for (const Case& c : cases) {
        tires->setOptions(false, false, c.halfWear);
        telemetry.rlWear = c.wear;
        tires->update(telemetry);
        EXPECT_DOUBLE_EQ(tires->corner(Corner::RL).overlay->maskOffset().y(), c.offset) << c.wear;
        EXPECT_EQ(tires->corner(Corner::FL).overlay->maskOffset().y(), 0);
    }
}

// Both ends of the default range count as normal: 70 and 110 stay green, while 69 turns blue and
// 111 red. The wheel takes the same colour at half alpha, so the opaque overlay stands out against
// it.
TEST_F(TiresTest, TemperatureBandTintsWheelOverlayAndText)
{
    struct Case
    {
        double temperature;
        Color colour;
    } cases[] = {
        {110, {0, 1, 0, 1}},
        {111, {1, 0, 0, 1}},
        {70, {0, 1, 0, 1}},
        {69, kColdBlue},
    };
    UIControl_Tires* tires = make();
    for (const Case& c : cases) {
        telemetry.frTemp = c.temperature;
        tires->update(telemetry);
        const auto& fr = tires->corner(Corner::FR);
        EXPECT_EQ(fr.overlay->tint(), c.colour) << c.temperature;
        EXPECT_EQ(fr.wheel->tint(), withAlpha(c.colour, 0.5)) << c.temperature;
        EXPECT_EQ(fr.temperature->color(), c.colour) << c.temperature;
        EXPECT_EQ(textOf(fr.temperature), std::to_string(int(c.temperature)) + "\xC2\xB0");
    }
    // A reading of 200 would be red under the default range. It is green here because it is
    // compared directly with the new limits, 158 and 230.
    tires->setTireTempRange(158, 230, "F");
    telemetry.frTemp = 200;
    tires->update(telemetry);
    EXPECT_EQ(tires->corner(Corner::FR).overlay->tint(), (Color{0, 1, 0, 1}));
}

// 185 kPa is about 26.8 psi and shows as 26, so the fraction is cut off rather than rounded; bar
// keeps two decimals. A zero pressure is printed as a number and does not fall back to the dashes.
TEST_F(TiresTest, PressureTextsInPsiAndBarAlsoAtZero)
{
    UIControl_Tires* tires = make();
    telemetry.flKPA = 185;
    tires->update(telemetry);
    EXPECT_EQ(textOf(tires->corner(Corner::FL).pressure), "26 Psi");
    EXPECT_EQ(textOf(tires->corner(Corner::RR).pressure), "0 Psi");
    tires->setOptions(true, true, false);
    tires->update(telemetry);
    EXPECT_EQ(textOf(tires->corner(Corner::FL).pressure), "1.85 Bar");
    EXPECT_EQ(textOf(tires->corner(Corner::RR).pressure), "0.00 Bar");
    EXPECT_EQ(tires->corner(Corner::FL).pressure->color(), kTextGrey);
}

TEST_F(TiresTest, ViewPerGame)
{
    UIControl_Tires* tires = make();
    // The context's callback reads this member when it is called, so a control that already exists
    // sees the new code at its next setView().
    interfaceCode = INTERFACE_IR;
    tires->setView();
    for (Corner c : kCorners) {
        EXPECT_TRUE(tires->corner(c).temperature->isVisible());
        EXPECT_FALSE(tires->corner(c).pressure->isVisible());
    }
    interfaceCode = INTERFACE_F12016;
    tires->setView();
    for (Corner c : kCorners) {
        EXPECT_FALSE(tires->corner(c).temperature->isVisible());
        EXPECT_TRUE(tires->corner(c).pressure->isVisible());
    }
    interfaceCode = INTERFACE_PCARS2;
    tires->setView();
    EXPECT_TRUE(tires->corner(Corner::RL).temperature->isVisible());
    EXPECT_TRUE(tires->corner(Corner::RL).pressure->isVisible());
}

TEST_F(TiresTest, HiddenTextsStayHidden)
{
    UIControl_Tires* tires = make(true);
    interfaceCode = INTERFACE_PCARS2;
    tires->setView();
    telemetry.flTemp = 90;
    tires->update(telemetry);
    for (Corner c : kCorners) {
        EXPECT_FALSE(tires->corner(c).temperature->isVisible());
        EXPECT_FALSE(tires->corner(c).pressure->isVisible());
    }
    // The dashes remain although a temperature arrived, so update() leaves hidden texts unwritten.
    EXPECT_EQ(textOf(tires->corner(Corner::FL).temperature), "--");
}

TEST_F(TiresTest, DestroyRemovesEverything)
{
    UIControl_Tires* tires = make();
    // Five shared parts (the spine, two axles, two hubs) plus wheel, overlay, temperature and
    // pressure at four corners make 21 children.
    EXPECT_EQ(tires->numChildren(), 5 + 4 * 4);
    tires->destroy();
    EXPECT_EQ(tires->numChildren(), 0);
    // These calls carry no expectation: they must simply return normally once the parts are gone.
    tires->update(telemetry);
    tires->setGap(10, 10);
    tires->setView();
}

TEST_F(TiresTest, OverlayShowsOnlyBelowTheMaskLine)
{
    UIControl_Tires* tires = make(true);
    telemetry.flTemp = 90; // normal: green
    telemetry.flWear = 50; // the line lies at the wheel centre, y -70
    tires->update(telemetry);
    // Both probes lie 30 units from the wheel's centre, well inside its 64 unit half height.
    // pixel() fills the image with black first, so a missing wheel would fail the last check.
    const QColor above = pixel(-70, -70 - 30);
    const QColor below = pixel(-70, -70 + 30);
    // Below the line the opaque overlay lies over the half-transparent wheel; above it only the wheel.
    EXPECT_GT(below.green(), above.green() + 60) << above.name().toStdString() << " " << below.name().toStdString();
    EXPECT_LT(below.red(), 30);
    EXPECT_GT(above.green(), 40);
}

} // namespace
} // namespace velkor::widgets
