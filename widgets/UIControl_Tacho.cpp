/*
 * Drives an rpm dial from telemetry: an update first swaps the scale if the maximum has changed,
 * then turns the needle against the scale in force and refreshes the texts and LEDs. Scales are
 * drawn through rebuild(), whether the constructor, a changed maximum or the callback given to the
 * dial parts asks for one. Images and LEDs may be null and are tested before use. After destroy(),
 * the destroyed() test turns rebuild(), setLayout() and update() into no-ops.
 */
#include "widgets/UIControl_Tacho.h"

#include "base/Log.h"
#include "model/Telemetry.h"
#include "platform/DisplayContext.h"
#include "platform/DisplayImage.h"
#include "platform/DisplaySprite.h"
#include "platform/DisplayText.h"
#include "platform/FontCatalog.h"
#include "widgets/NumberText.h"
#include "widgets/WidgetSupport.h"

#include <cmath>

namespace velkor::widgets {

using namespace velkor::platform;

namespace {
constexpr QPointF kGearInBox{0, -84};
constexpr QPointF kGearBesideSpeed{84, 120};
} // namespace

UIControl_Tacho* UIControl_Tacho::create(DisplayGroup* parent, const WidgetContext& ctx, double x, double y)
{
    if (!hasParentGroup(parent, "UIControl_Tacho"))
        return nullptr;
    auto* tacho = new UIControl_Tacho(parent, ctx);
    tacho->setPosition(x, y);
    return tacho;
}

// The callback redraws at the maximum already in force. It must not run before the constructor
// body, because scale_ is declared after parts_ and so is initialised later.
UIControl_Tacho::UIControl_Tacho(DisplayGroup* parent, const WidgetContext& ctx)
    : DisplayGroup(parent), parts_(*this, ctx, QStringLiteral("rpm x 1000"), 14, [this] { rebuild(scale_.maxRpm); })
{
    // The gear box and digit sit between the face and the speed read-out.
    const int belowSpeed = indexOf(parts_.speed);
    gearBox_ = addImage(this, ctx, "digitalgearbox.png", 128, 128, 0, -85);
    if (gearBox_ != nullptr)
        insert(belowSpeed, gearBox_);
    gear_ = addText(this, ctx, QStringLiteral("N"), Font::file(toQString(kDigitFontPath)), 80, kGearInBox.x(),
                    kGearInBox.y(), AnalogDialParts::kLcdColour);
    // The digit goes one place above the box, or into the box's place when that image could not be
    // made: with the read-out at index 3, box 3 and digit 4, or digit 3 alone.
    insert(belowSpeed + (gearBox_ != nullptr ? 1 : 0), gear_);

    const ImageSheetPtr leds = ctx.display.loadSheet(QStringLiteral("leds.png"));
    yellowLed_ = DisplaySprite::create(this, leds, kYellowDark, 80, 80);
    if (yellowLed_ != nullptr)
        yellowLed_->setPosition(65, 20);
    redLed_ = DisplaySprite::create(this, leds, kRedDark, 80, 80);
    if (redLed_ != nullptr)
        redLed_->setPosition(110, 20);

    rebuild(kInitialMaxRpm);
}

void UIControl_Tacho::rebuild(double maxRpm)
{
    if (parts_.destroyed())
        return;
    scale_ = tachoScale(maxRpm);
    parts_.scale().draw(scale_.layout, parts_.numeralColour());
    ++builds_;
}

void UIControl_Tacho::setLayout(std::string_view layout)
{
    if (parts_.destroyed())
        return;
    bool speedo;
    if (layout == "GearOnly")
        speedo = false;
    else if (layout == "GearAndSpeedo")
        speedo = true;
    else
        return;
    parts_.speed->setVisible(speedo);
    if (gearBox_ != nullptr)
        gearBox_->setVisible(speedo);
    gear_->setPos(speedo ? kGearInBox : kGearBesideSpeed);
}

void UIControl_Tacho::update(const Telemetry& telemetry, bool yellow, bool red)
{
    if (parts_.destroyed())
        return;
    // Comparing with the scale in force avoids a redraw on each update: with 8000 drawn, another
    // 8000 or a 1000 changes nothing, while 12000 rebuilds.
    const double maxRpm = telemetry.maxRPM;
    // A broken datagram can carry any number; only a plausible maximum builds a scale.
    if (std::isfinite(maxRpm) && maxRpm > 1000 && maxRpm <= kTachoMaxRpmLimit && maxRpm != scale_.maxRpm) {
        logLine("TACHO - new max RPM = " + numberText(maxRpm));
        rebuild(maxRpm);
    }

    // Must follow the rebuild, so that the angle is taken from the new scale.
    if (parts_.needle != nullptr && std::isfinite(telemetry.rpm))
        parts_.needle->setRotation(scale_.needleAngle(telemetry.rpm));
    parts_.speed->setText(QString::number(telemetry.speed));
    gear_->setText(telemetry.gear == -1  ? QStringLiteral("R")
                   : telemetry.gear == 0 ? QStringLiteral("N")
                                         : QString::number(telemetry.gear));

    // Red implies yellow: red alone gives frames 3 and 4, yellow alone 3 and 8, neither 7 and 8.
    const bool yellowLit = red || yellow;
    if (yellowLed_ != nullptr)
        yellowLed_->setFrame(yellowLit ? kYellowLit : kYellowDark);
    if (redLed_ != nullptr)
        redLed_->setFrame(red ? kRedLit : kRedDark);
}

void UIControl_Tacho::updateOptions()
{
    parts_.applyColours({gear_, parts_.speed});
}

void UIControl_Tacho::destroy()
{
    if (parts_.destroyed())
        return;
    parts_.destroy();
    removeObjects(gearBox_, gear_, yellowLed_, redLed_);
}

} // namespace velkor::widgets
