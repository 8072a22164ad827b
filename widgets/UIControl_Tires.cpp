/*
 * Draws the four tyres on a metal frame and colours them from telemetry. The constructor makes the
 * shapes without real positions or sizes, and layout() derives all of these from the two gaps,
 * both at construction and after setGap(). Bands and options are stored and take effect in
 * update(), which handles each corner on its own. A null spine_ marks a destroyed diagram:
 * layout(), setView() and update() test it and return.
 */
#include "widgets/UIControl_Tires.h"

#include "model/Constants.h"
#include "platform/DisplayCircle.h"
#include "platform/DisplayContext.h"
#include "platform/DisplayImage.h"
#include "platform/DisplayRect.h"
#include "platform/DisplayText.h"
#include "widgets/WidgetColors.h"
#include "widgets/WidgetSupport.h"

#include <algorithm>

namespace velkor::widgets {

using namespace velkor::platform;

namespace {

// Also the scale for wear: one percent of drawn wear is 128 / 100 = 1.28 units of mask travel.
constexpr double kTyreSize = 128;
constexpr int kTyreFrame = 2;
constexpr double kTemperatureAbove = 84;
constexpr double kPressureBelow = 80;
constexpr double kPressureMaxWidth = 100;
constexpr Gradient::Direction kAcross = Gradient::Direction::Right;
constexpr Gradient::Direction kDown = Gradient::Direction::Down;

// A template because rectangles and circles take the same three styling calls.
template <class Shape> void styleMetal(Shape* shape, double strokeWidth, Gradient::Direction direction)
{
    shape->setStrokeWidth(strokeWidth);
    shape->setStrokeColor(Color::grey(0.3));
    shape->setFillGradient({Color::grey(0.48), Color::grey(0.18), direction});
}

} // namespace

UIControl_Tires* UIControl_Tires::create(DisplayGroup* parent, const WidgetContext& ctx, bool hideText,
                                         std::optional<double> xGap, std::optional<double> yGap)
{
    if (!hasParentGroup(parent, "UIControl_Tires"))
        return nullptr;
    return new UIControl_Tires(parent, ctx, hideText, xGap.value_or(kDefaultGap), yGap.value_or(kDefaultGap));
}

UIControl_Tires::UIControl_Tires(DisplayGroup* parent, const WidgetContext& ctx, bool hideText, double xGap,
                                 double yGap)
    : DisplayGroup(parent), ctx_(ctx), hideText_(hideText), xGap_(xGap), yGap_(yGap)
{
    // The zero lengths are placeholders; layout() at the end of the constructor sets the spine's
    // height and the axles' widths.
    spine_ = new DisplayRect(this, 0, 0, 12, 0);
    styleMetal(spine_, 1, kAcross);
    frontAxle_ = new DisplayRect(this, 0, 0, 0, 12);
    rearAxle_ = new DisplayRect(this, 0, 0, 0, 12);
    frontHub_ = new DisplayCircle(this, 0, 0, 16);
    rearHub_ = new DisplayCircle(this, 0, 0, 16);
    for (DisplayRect* axle : {frontAxle_, rearAxle_})
        styleMetal(axle, 1, kDown);
    for (DisplayCircle* hub : {frontHub_, rearHub_})
        styleMetal(hub, 2, kDown);

    const ImageSheetPtr sheet = ctx_.display.loadSheet("tyre.png");
    for (Corner c : kCorners) {
        CornerItems& it = items(c);
        // Wheel and overlay use the same sheet frame at the same size, so they coincide exactly
        // and only the mask makes them differ. Either may be null, which later code tests.
        it.wheel = DisplayImage::fromSheet(this, sheet, kTyreFrame, kTyreSize, kTyreSize);
        it.overlay = DisplayImage::fromSheet(this, sheet, kTyreFrame, kTyreSize, kTyreSize);
        if (it.overlay != nullptr) {
            it.overlay->setTint({0, 1, 0, 1});
            it.overlay->setMask(ctx_.display, "tyremask.png");
        }
        for (DisplayImage* image : {it.wheel, it.overlay}) {
            if (image != nullptr && isRightHand(c))
                image->setXScale(-1);
        }
    }

    // Pressure texts are squeezed once for the widest text they can show, so every later text fits.
    double pressureScale = 1;
    // The factor is measured at FL and carried on to the corners after it, so FL has to come first
    // in kCorners; a corner before it would keep a factor of 1. A natural width of 125 gives 100 /
    // 125 = 0.8.
    for (Corner c : kCorners) {
        CornerItems& it = items(c);
        it.temperature = addText(this, ctx_, "--", ctx_.fonts.numeric, 40, 0, 0, kTextGrey);
        it.pressure = addText(this, ctx_, "9.99 Bar", ctx_.fonts.numeric, 28, 0, 0, kTextGrey);
        if (c == Corner::FL && it.pressure->naturalWidth() > kPressureMaxWidth)
            pressureScale = kPressureMaxWidth / it.pressure->naturalWidth();
        it.pressure->setXScale(pressureScale);
        // The wide sample text was needed only for measuring and is replaced before the first
        // update.
        it.pressure->setText("--");
        it.temperature->setVisible(!hideText_);
        it.pressure->setVisible(!hideText_);
    }
    layout();
}

void UIControl_Tires::layout()
{
    if (spine_ == nullptr)
        return;
    spine_->setHeight(2 * yGap_);
    // Each axle end stops 33 short of the wheel centre: a gap of 70 gives a width of 2 * (70 - 33)
    // = 74. Gaps under 33 would make it negative, so it is held at 0.
    const double axleWidth = std::max(0.0, 2 * (xGap_ - 33));
    frontAxle_->setPosition(0, -yGap_);
    frontAxle_->setWidth(axleWidth);
    rearAxle_->setPosition(0, yGap_);
    rearAxle_->setWidth(axleWidth);
    frontHub_->setPosition(0, -yGap_);
    rearHub_->setPosition(0, yGap_);
    for (Corner c : kCorners) {
        CornerItems& it = items(c);
        const auto [x, y] = cornerPoint(c, xGap_, yGap_);
        for (DisplayImage* image : {it.wheel, it.overlay}) {
            if (image != nullptr)
                image->setPosition(x, y);
        }
        it.temperature->setPosition(x, y - kTemperatureAbove);
        it.pressure->setPosition(x, y + kPressureBelow);
    }
}

// After destroy() the gaps are still stored, but layout() returns without touching any shape.
void UIControl_Tires::setGap(double xGap, double yGap)
{
    xGap_ = xGap;
    yGap_ = yGap;
    layout();
}

void UIControl_Tires::setTireTempRange(double low, double high, const QString&)
{
    band_ = {low, high};
}

void UIControl_Tires::setOptions(bool, bool useBar, bool halfWear)
{
    useBar_ = useBar;
    wearFactor_ = wearFactor(halfWear);
}

void UIControl_Tires::setView()
{
    // Without the hideText_ test, the setVisible() calls below would bring back texts that the
    // creator asked never to show.
    if (hideText_ || spine_ == nullptr)
        return;
    const int game = ctx_.interfaceCode();
    for (Corner c : kCorners) {
        items(c).temperature->setVisible(game != INTERFACE_F12016);
        items(c).pressure->setVisible(game != INTERFACE_IR);
    }
}

// Bright overlay and dim wheel share the band colour, so a worn part still shows the tyre's
// temperature at half opacity.
void UIControl_Tires::update(const Telemetry& telemetry)
{
    if (spine_ == nullptr)
        return;
    for (Corner c : kCorners) {
        CornerItems& it = items(c);
        const CornerReadings r = readCorner(telemetry, c);
        const Band band = band_.of(r.tyreTemp);
        const Color& colour = kTyreBandColours.of(band);
        if (it.overlay != nullptr) {
            // The mask slides down with the wear, so the bright part keeps the lower (100 - wear) % of the tyre.
            it.overlay->setMaskOffset(0, drawnWear(r.wear, wearFactor_) * (kTyreSize / 100));
            it.overlay->setTint(colour);
        }
        if (it.wheel != nullptr)
            it.wheel->setTint(withAlpha(colour, 0.5));
        // Hidden texts are not even written, so they keep their initial dashes.
        if (!hideText_) {
            it.temperature->setText(toQString(temperatureText(r.tyreTemp)));
            it.temperature->setColor(colour);
            it.pressure->setText(toQString(pressureText(r.kpa, useBar_)));
        }
    }
}

void UIControl_Tires::destroy()
{
    // Iterates by reference so that the stored pointers themselves are passed on, not those of a
    // copied CornerItems.
    for (CornerItems& it : corners_)
        removeObjects(it.wheel, it.overlay, it.temperature, it.pressure);
    removeObjects(spine_, frontAxle_, rearAxle_, frontHub_, rearHub_);
}

} // namespace velkor::widgets
