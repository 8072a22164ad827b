/*
 * Checks the display of one wheel corner: tyre, pressure, brake disc, suspension and three level
 * bars. Tests build a corner, fill the matching telemetry fields, call update and compare
 * positions, tints and texts. Stage width is set before a corner is made, whereas the game code is
 * applied through setView. A pressure reading above zero switches the corner to a tighter
 * arrangement, and a zero switches it back.
 */
#include "WidgetFixture.h"

#include "model/Constants.h"
#include "platform/DisplayRect.h"
#include "widgets/UIControl_Bar.h"
#include "widgets/UIControl_TireAndBrake.h"
#include "widgets/WidgetColors.h"

namespace velkor::widgets {
namespace {

using platform::Color;
using testing::textOf;

class TireAndBrakeTest : public testing::WidgetTest
{
protected:
    UIControl_TireAndBrake* make(Corner c) { return UIControl_TireAndBrake::create(root, context(), c); }

    /// Where a level bar stands: its bottom centre and full height.
    static std::tuple<double, double, double> barPlace(const UIControl_Bar* bar)
    {
        // Bundled as a tuple so that one comparison covers position and height and a failure
        // prints all three.
        return {bar->x(), bar->y(), bar->barHeight()};
    }
};

TEST_F(TireAndBrakeTest, MissingParentFails)
{
    EXPECT_EQ(UIControl_TireAndBrake::create(nullptr, context(), Corner::FL), nullptr);
}

// Left corners keep the tyre on the left and the brake parts on the right; right corners swap the
// sides. Pictures are rotated or flipped for that, while text positions are not plain mirror
// images: the tyre temperature stands at -18 on the left but 32 on the right.
TEST_F(TireAndBrakeTest, LeftAndRightHandLayouts)
{
    UIControl_TireAndBrake* fl = make(Corner::FL);
    EXPECT_EQ(fl->wheel()->pos(), QPointF(0, 0));
    EXPECT_EQ(fl->wheel()->rotation(), 0);
    EXPECT_EQ(fl->tyreTemperature()->pos(), QPointF(-18, -94));
    EXPECT_EQ(fl->pressure()->pos(), QPointF(-24, 64));
    EXPECT_FALSE(fl->pressure()->isVisible());
    EXPECT_EQ(barPlace(fl->wearBar()), std::make_tuple(-64.0, 51.0, 102.0));
    EXPECT_EQ(fl->disc()->pos(), QPointF(125, 30));
    // Before the first update the disc has its own unread tint and the tyre temperature shows
    // dashes in grey.
    EXPECT_EQ(fl->disc()->tint(), kDiscUnread);
    EXPECT_EQ(fl->brakeTemperature()->pos(), QPointF(117, -14));
    EXPECT_EQ(barPlace(fl->brakeBar()), std::make_tuple(80.0, 50.0, 40.0));
    EXPECT_EQ(fl->shockAbsorber()->pos(), QPointF(125, -85));
    EXPECT_EQ(barPlace(fl->suspensionBar()), std::make_tuple(80.0, -73.0, 40.0));
    EXPECT_EQ(textOf(fl->tyreTemperature()), "--");
    EXPECT_EQ(fl->tyreTemperature()->color(), kTextGrey);

    UIControl_TireAndBrake* rr = make(Corner::RR);
    EXPECT_EQ(rr->wheel()->rotation(), 180);
    EXPECT_EQ(rr->tyreTemperature()->pos(), QPointF(32, -94));
    EXPECT_EQ(rr->pressure()->pos(), QPointF(24, 64));
    EXPECT_EQ(barPlace(rr->wearBar()), std::make_tuple(64.0, 51.0, 102.0));
    EXPECT_EQ(rr->disc()->pos(), QPointF(-125, 30));
    // A negative scale flips the disc picture about its own position, so it faces the other way.
    EXPECT_EQ(rr->disc()->xScale(), -1);
    EXPECT_EQ(rr->brakeTemperature()->pos(), QPointF(-109, -14));
    EXPECT_EQ(barPlace(rr->brakeBar()), std::make_tuple(-80.0, 50.0, 40.0));
    EXPECT_EQ(rr->shockAbsorber()->xScale(), -1);
    EXPECT_EQ(barPlace(rr->suspensionBar()), std::make_tuple(-80.0, -73.0, 40.0));
}

TEST_F(TireAndBrakeTest, WideStagePushesOnlyTheTyreOutwards)
{
    // Has to be set before the corners are made, as they take their places at creation.
    stageWidth = 1200; // 60 units outwards
    UIControl_TireAndBrake* rl = make(Corner::RL);
    EXPECT_EQ(rl->wheel()->pos(), QPointF(-60, 0));
    EXPECT_EQ(rl->tyreTemperature()->pos(), QPointF(-78, -94));
    // The wear bar moves with the tyre, -64 - 60 = -124, while the disc below keeps its place.
    EXPECT_EQ(std::get<0>(barPlace(rl->wearBar())), -124);
    EXPECT_EQ(rl->disc()->pos(), QPointF(125, 30));
    UIControl_TireAndBrake* fr = make(Corner::FR);
    EXPECT_EQ(fr->wheel()->pos(), QPointF(60, 0));
    EXPECT_EQ(fr->pressure()->pos(), QPointF(84, 64));
}

TEST_F(TireAndBrakeTest, TyreBandEdgesAndTexts)
{
    struct Case
    {
        double temperature;
        Color colour;
        const char* text;
    } cases[] = {
        {110, {0, 1, 0, 1}, "110\xC2\xB0"},
        {110.5, {1, 0, 0, 1}, "110.5\xC2\xB0"},
        {70, {0, 1, 0, 1}, "70\xC2\xB0"},
        {69.5, kColdBlue, "69.5\xC2\xB0"},
    };
    UIControl_TireAndBrake* fl = make(Corner::FL);
    for (const Case& c : cases) {
        telemetry.flTemp = c.temperature;
        fl->update(telemetry);
        EXPECT_EQ(textOf(fl->tyreTemperature()), c.text);
        EXPECT_EQ(fl->tyreTemperature()->color(), c.colour) << c.temperature;
    }
}

// The normal brake band runs from 300 to 600 with both ends included. Green and red are mixed with
// white, 0.65 in the other channels, and text and disc take the same colour.
TEST_F(TireAndBrakeTest, BrakeBandTintsTextAndDiscPaleGreenWhenNormal)
{
    struct Case
    {
        double temperature;
        Color colour;
    } cases[] = {{600, {0.65, 1, 0.65, 1}}, {601, {1, 0.65, 0.65, 1}}, {299, kColdBlue}, {300, {0.65, 1, 0.65, 1}}};
    UIControl_TireAndBrake* fr = make(Corner::FR);
    for (const Case& c : cases) {
        telemetry.frBrakeTemp = c.temperature;
        fr->update(telemetry);
        EXPECT_EQ(fr->brakeTemperature()->color(), c.colour) << c.temperature;
        EXPECT_EQ(fr->disc()->tint(), c.colour) << c.temperature;
    }
    fr->setBrakeTempRange(500, 800, "C");
    // 700 is too hot under the first limits but normal within 500 to 800, so the pale green proves
    // the new range is in use.
    telemetry.frBrakeTemp = 700;
    fr->update(telemetry);
    EXPECT_EQ(fr->disc()->tint(), (Color{0.65, 1, 0.65, 1}));
}

TEST_F(TireAndBrakeTest, BarsTakeWearAndDamageWithHalfWear)
{
    UIControl_TireAndBrake* rr = make(Corner::RR);
    telemetry.rrWear = 30;
    telemetry.dmgBrakeRR = 80;
    telemetry.dmgSuspensionRR = 10;
    rr->update(telemetry);
    // Bars show what is left and not what is worn: 100 - 30 = 70.
    EXPECT_EQ(rr->wearBar()->shown(), 70);
    EXPECT_EQ(rr->brakeBar()->state(), LifeState::Critical);
    EXPECT_EQ(rr->suspensionBar()->shown(), 90);
    // The third option counts wear double, so 30 leaves 100 - 60 = 40 after the next update, and
    // the bar drops to its warning state.
    rr->setOptions(false, false, true);
    rr->update(telemetry);
    EXPECT_EQ(rr->wearBar()->shown(), 40);
    EXPECT_EQ(rr->wearBar()->state(), LifeState::Warning);
    EXPECT_EQ(rr->wearBar()->fill()->fillColor(), kWarningYellow);
}

TEST_F(TireAndBrakeTest, PressureLayoutFollowsThePressure)
{
    UIControl_TireAndBrake* fl = make(Corner::FL);
    telemetry.flWear = 40; // 60 %
    fl->update(telemetry);
    EXPECT_FALSE(fl->pressureLayout());

    telemetry.flKPA = 185;
    fl->update(telemetry);
    EXPECT_TRUE(fl->pressureLayout());
    EXPECT_TRUE(fl->pressure()->isVisible());
    // 185 kPa is about 26.8 psi, and the text drops the fraction without rounding up.
    EXPECT_EQ(textOf(fl->pressure()), "26 Psi");
    EXPECT_EQ(fl->wheel()->pos(), QPointF(0, -16));
    EXPECT_EQ(fl->tyreTemperature()->pos(), QPointF(-18, -100));
    // The bar is both raised and shortened, from 102 to 90 units, to leave room for the pressure
    // text.
    EXPECT_EQ(barPlace(fl->wearBar()), std::make_tuple(-64.0, 19.0, 90.0));
    EXPECT_DOUBLE_EQ(fl->wearBar()->fill()->height(), 54); // 60 % of the new height

    // The second option shows the pressure in bar with two decimals: 185 / 100 = 1.85.
    fl->setOptions(false, true, false);
    fl->update(telemetry);
    EXPECT_EQ(textOf(fl->pressure()), "1.85 Bar");

    // Zero counts as no reading: the text is hidden and each moved part must return to exactly its
    // first place.
    telemetry.flKPA = 0;
    fl->update(telemetry);
    EXPECT_FALSE(fl->pressureLayout());
    EXPECT_FALSE(fl->pressure()->isVisible());
    EXPECT_EQ(fl->wheel()->pos(), QPointF(0, 0));
    EXPECT_EQ(fl->tyreTemperature()->pos(), QPointF(-18, -94));
    EXPECT_EQ(barPlace(fl->wearBar()), std::make_tuple(-64.0, 51.0, 102.0));
}

TEST_F(TireAndBrakeTest, WithoutTyreUpdateOnlyBarsAndBrakeChange)
{
    UIControl_TireAndBrake* fl = make(Corner::FL);
    telemetry.flTemp = 90;
    fl->update(telemetry);
    telemetry.flTemp = 130;
    telemetry.flKPA = 200;
    telemetry.flBrakeTemp = 450;
    telemetry.dmgBrakeFL = 50;
    // With false as the second argument the tyre's temperature and pressure are skipped, so 130
    // and 200 leave no trace, while the brake reading and the damage still get through.
    fl->update(telemetry, false);
    EXPECT_EQ(textOf(fl->tyreTemperature()), "90\xC2\xB0");
    EXPECT_EQ(fl->tyreTemperature()->color(), (Color{0, 1, 0, 1}));
    EXPECT_FALSE(fl->pressureLayout());
    EXPECT_EQ(textOf(fl->brakeTemperature()), "450\xC2\xB0");
    EXPECT_EQ(fl->brakeBar()->shown(), 50);
}

TEST_F(TireAndBrakeTest, ViewPerGame)
{
    UIControl_TireAndBrake* fl = make(Corner::FL);
    // The code takes effect on the display through setView(), so it is changed first.
    interfaceCode = INTERFACE_IR;
    fl->setView();
    EXPECT_TRUE(fl->tyreTemperature()->isVisible());
    EXPECT_FALSE(fl->brakeTemperature()->isVisible());
    telemetry.flBrakeTemp = 700;
    fl->update(telemetry);
    // Hiding the brake text does not stop the disc: 700 is above 600, so it turns pale red.
    EXPECT_EQ(fl->disc()->tint(), (Color{1, 0.65, 0.65, 1})); // still tinted

    interfaceCode = INTERFACE_F12016;
    fl->setView();
    EXPECT_FALSE(fl->tyreTemperature()->isVisible());
    EXPECT_TRUE(fl->brakeTemperature()->isVisible());
    // The pressure arrangement depends on the reading alone and works with the tyre temperature
    // hidden.
    telemetry.flKPA = 150;
    fl->update(telemetry);
    EXPECT_TRUE(fl->pressureLayout());
}

TEST_F(TireAndBrakeTest, DestroyRemovesEverythingWithTheBars)
{
    UIControl_TireAndBrake* fl = make(Corner::FL);
    EXPECT_EQ(fl->numChildren(), 9);
    // Kept from before destroy() to show that the bar, itself one of the corner's nine children,
    // was emptied and not merely detached.
    const UIControl_Bar* bar = fl->wearBar();
    EXPECT_EQ(bar->numChildren(), 3);
    fl->destroy();
    EXPECT_EQ(fl->numChildren(), 0);
    EXPECT_EQ(bar->numChildren(), 0);
    // Both calls come after the parts are gone and must return without touching them.
    fl->update(telemetry);
    fl->setView();
}

} // namespace
} // namespace velkor::widgets
