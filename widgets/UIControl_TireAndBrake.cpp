/*
 * Draws one corner of the car from the readings picked out of the telemetry for that corner. The
 * constructor places everything in the layout without pressure, and update() switches to the other
 * layout and back as pressure readings come and go. The setters for bands and options only store
 * values, which update() applies, whereas setView() acts at once on the texts. The sign in side_
 * mirrors the x offsets, so one set of constants serves both sides.
 */
#include "widgets/UIControl_TireAndBrake.h"

#include "model/Constants.h"
#include "platform/DisplayImage.h"
#include "platform/DisplayText.h"
#include "widgets/UIControl_Bar.h"
#include "widgets/WidgetColors.h"
#include "widgets/WidgetSupport.h"

namespace velkor::widgets {

using namespace velkor::platform;

namespace {

// Layout of the left-hand corners; the right-hand ones mirror the x offsets (the texts sit asymmetrically).
constexpr double kReferenceStageWidth = 960;
constexpr double kDiscX = 125;
constexpr double kDiscY = 30;
constexpr double kShockAbove = 115;
constexpr double kSideBarGap = 45;
constexpr double kWearBarGap = 64;
constexpr double kPressureY = 64;

// The vertical measures that change when the pressure text appears; the x offsets are the same in
// both layouts.
struct TyreLayout
{
    double wheelY;
    double temperatureAbove;
    double wearBarHeight;
    double wearBarBottom; ///< below the wheel centre
};
// Showing the pressure lifts the wheel centre by 16, so the lower edge of the 124 high wheel goes
// from 62 to 46 and clears the text at 64. The temperature moves from -94 to -100 and the foot of
// the wear bar from 51 to 19.
constexpr TyreLayout kWithoutPressure{0, 94, 102, 51};
constexpr TyreLayout kWithPressure{-16, 84, 90, 35};

} // namespace

UIControl_TireAndBrake* UIControl_TireAndBrake::create(DisplayGroup* parent, const WidgetContext& ctx, Corner corner)
{
    if (!hasParentGroup(parent, "UIControl_TireAndBrake"))
        return nullptr;
    return new UIControl_TireAndBrake(parent, ctx, corner);
}

// A stage 1200 wide shifts the wheel by (1200 - 960) * 0.25 = 60, to -60 on the left and +60 on
// the right; at 960 or less it stays at 0. wheelX_ is computed from side_, which must therefore
// stay declared before it.
UIControl_TireAndBrake::UIControl_TireAndBrake(DisplayGroup* parent, const WidgetContext& ctx, Corner corner)
    : DisplayGroup(parent), ctx_(ctx), corner_(corner), side_(isRightHand(corner) ? 1 : -1),
      wheelX_(side_ * (ctx.stageWidth > kReferenceStageWidth ? (ctx.stageWidth - kReferenceStageWidth) * 0.25 : 0))
{
    const Font& font = ctx_.fonts.numeric;
    const bool right = isRightHand(corner);

    wheel_ = addImage(this, ctx_, "front_wheel.png", 60, 124, wheelX_, kWithoutPressure.wheelY);
    if (wheel_ != nullptr && right)
        wheel_->setRotation(180);
    tyreTemp_ = addText(this, ctx_, "--", font, 40, wheelX_ + (right ? 32 : -18), -kWithoutPressure.temperatureAbove,
                        kTextGrey);
    pressure_ = addText(this, ctx_, "--", font, 28, wheelX_ + side_ * 24, kPressureY, kTextGrey);
    pressure_->setVisible(false);
    wearBar_ = UIControl_Bar::create(this, ctx_, wheelX_ + side_ * kWearBarGap, kWithoutPressure.wheelY, 24,
                                     kWithoutPressure.wearBarHeight);

    // Disc and shock absorber sit towards the car's centre line and do not move with the wheel.
    const double discX = -side_ * kDiscX;
    // On a left-hand corner side_ is -1, which puts the disc at +125 and its bar at 125 - 45 = 80;
    // on a right-hand one they are at -125 and -80.
    disc_ = addImage(this, ctx_, "brakedisc.png", 64, 64, discX, kDiscY);
    if (disc_ != nullptr) {
        disc_->setTint(kDiscUnread);
        if (right)
            disc_->setXScale(-1);
    }
    brakeTemp_ = addText(this, ctx_, "--", font, 24, discX + (right ? 16 : -8), kDiscY - 44, kTextGrey);
    brakeBar_ = UIControl_Bar::create(this, ctx_, discX + side_ * kSideBarGap, kDiscY, 12, 40);

    const double shockY = kDiscY - kShockAbove;
    shock_ = addImage(this, ctx_, "shockabsorber.png", 64, 64, discX, shockY);
    if (shock_ != nullptr && right)
        shock_->setXScale(-1);
    suspensionBar_ = UIControl_Bar::create(this, ctx_, discX + side_ * kSideBarGap, shockY - 8, 12, 40);
}

void UIControl_TireAndBrake::setTireTempRange(double low, double high, const QString&)
{
    tyreBand_ = {low, high};
}

void UIControl_TireAndBrake::setBrakeTempRange(double low, double high, const QString&)
{
    brakeBand_ = {low, high};
}

void UIControl_TireAndBrake::setOptions(bool, bool useBar, bool halfWear)
{
    useBar_ = useBar;
    halfWear_ = halfWear;
}

void UIControl_TireAndBrake::setView()
{
    // addText() never returns null, so after construction a null tyreTemp_ can only mean that the
    // panel's objects are gone. update() uses the same test.
    if (tyreTemp_ == nullptr)
        return;
    // The interface is read only at this moment, so a change of game needs another call.
    const int game = ctx_.interfaceCode();
    tyreTemp_->setVisible(game != INTERFACE_F12016);
    brakeTemp_->setVisible(game != INTERFACE_IR);
}

void UIControl_TireAndBrake::setPressureLayout(bool on)
{
    pressureLayout_ = on;
    const TyreLayout& l = on ? kWithPressure : kWithoutPressure;
    pressure_->setVisible(on);
    if (wheel_ != nullptr)
        wheel_->setPosition(wheelX_, l.wheelY);
    // Only y changes; x keeps the side-dependent offset set in the constructor.
    tyreTemp_->setPosition(tyreTemp_->x(), l.wheelY - l.temperatureAbove);
    wearBar_->setBarHeight(l.wearBarHeight);
    wearBar_->setPosition(wearBar_->x(), l.wheelY + l.wearBarBottom);
}

void UIControl_TireAndBrake::update(const Telemetry& telemetry, bool updateTires)
{
    if (tyreTemp_ == nullptr)
        return;
    const CornerReadings r = readCorner(telemetry, corner_);
    wearBar_->setModifier(wearFactor(halfWear_));
    wearBar_->update(r.wear);
    brakeBar_->update(r.brakeDamage);
    suspensionBar_->update(r.suspensionDamage);

    if (updateTires) {
        tyreTemp_->setText(toQString(temperatureText(r.tyreTemp)));
        tyreTemp_->setColor(kTyreBandColours.of(tyreBand_.of(r.tyreTemp)));
        // The layout is switched only when the state changes, not on each reading. A NaN pressure
        // meets neither condition, so it leaves both the layout and the last text alone.
        if (r.kpa > 0) {
            if (!pressureLayout_)
                setPressureLayout(true);
            pressure_->setText(toQString(pressureText(r.kpa, useBar_)));
        } else if (r.kpa <= 0 && pressureLayout_) {
            setPressureLayout(false);
        }
    }

    // Outside the updateTires block on purpose: the brake readings are redrawn on each call, and
    // the text and disc share one colour.
    const Color& brakeColour = kCornerBrakeColours.of(brakeBand_.of(r.brakeTemp));
    brakeTemp_->setText(toQString(temperatureText(r.brakeTemp)));
    brakeTemp_->setColor(brakeColour);
    if (disc_ != nullptr)
        disc_->setTint(brakeColour);
}

void UIControl_TireAndBrake::destroy()
{
    // Each bar clears itself while its pointer is still valid; after that the bars leave this
    // group along with the other objects.
    for (UIControl_Bar* bar : {wearBar_, brakeBar_, suspensionBar_}) {
        if (bar != nullptr)
            bar->destroy();
    }
    removeObjects(wheel_, tyreTemp_, pressure_, wearBar_, disc_, brakeTemp_, brakeBar_, shock_, suspensionBar_);
}

} // namespace velkor::widgets
