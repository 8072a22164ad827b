/*
 * Builds a water or oil dial from stacked images, a needle, a figure and a unit caption. create()
 * makes the parts through the constructor, then runs updateOptions() for the colours and unit;
 * update() afterwards moves only the reading. The settings are read nowhere else, so
 * updateOptions() must run again after they change. For any other gauge type the parts stay null
 * and the methods do nothing visible.
 */
#include "widgets/UIControl_BacklitGauge.h"

#include "base/Log.h"
#include "model/SettingsView.h"
#include "platform/DisplayImage.h"
#include "platform/DisplayText.h"
#include "platform/FontCatalog.h"
#include "widgets/CornerRules.h"
#include "widgets/WidgetSupport.h"

#include <string>

namespace velkor::widgets {

using namespace velkor::platform;

namespace {
constexpr double kDialSize = 256;
// The width of the LCD window the face artwork draws around the figure.
constexpr double kValueRoom = 80;
constexpr Color kLcdRed{0.96, 0.18, 0.16, 1};
} // namespace

UIControl_BacklitGauge* UIControl_BacklitGauge::create(std::string_view gaugeType, DisplayGroup* parent,
                                                       const WidgetContext& ctx, double x, double y)
{
    if (!hasParentGroup(parent, "UIControl_BacklitGauge"))
        return nullptr;
    std::optional<DialKind> kind = dialKindFromName(gaugeType);
    // Fuel is a valid dial name, but this gauge has only water and oil artwork, so it is handled
    // like an unknown one.
    if (kind == DialKind::Fuel)
        kind.reset();
    if (!kind)
        logLine("[UIControl_BacklitGauge] unknown gauge type \"" + std::string(gaugeType) + "\": nothing drawn");
    // An unknown type still yields a gauge, empty but usable; only a failed parent check returns
    // null.
    auto* gauge = new UIControl_BacklitGauge(kind, parent, ctx);
    gauge->setPosition(x, y);
    gauge->updateOptions();
    return gauge;
}

UIControl_BacklitGauge::UIControl_BacklitGauge(std::optional<DialKind> kind, DisplayGroup* parent,
                                               const WidgetContext& ctx)
    : DisplayGroup(parent), ctx_(ctx), kind_(kind)
{
    if (!kind_)
        return;
    const bool water = *kind_ == DialKind::Water;
    base_ = addImage(this, ctx_, water ? "water_gauge2.png" : "oil_gauge2.png", kDialSize, kDialSize, 0, 0);
    faceImage_ = addImage(this, ctx_, water ? "water_gaugeface.png" : "oil_gaugeface.png", kDialSize, kDialSize, 0, 0);
    markingsImage_ =
        addImage(this, ctx_, water ? "water_gaugemarkings.png" : "oil_gaugemarkings.png", kDialSize, kDialSize, 0, 0);
    needle_ = addImage(this, ctx_, "tachoneedle.png", 512, 512, 0, 0);
    // Scaled by 0.4, the 512 unit needle image spans 204.8 units and fits the 256 unit dial.
    if (needle_ != nullptr)
        needle_->setScales(0.4, 0.4);
    value_ = addText(this, ctx_, "--", Font::file(toQString(kDigitFontPath)), 24, 40, 32, kLcdRed);
    unit_ = addUnitCaption(this, ctx_);
}

void UIControl_BacklitGauge::setUnitStr(const QString& unit)
{
    if (unit_ != nullptr)
        unit_->setText(unit);
}

void UIControl_BacklitGauge::updateOptions()
{
    face_ = dialFaceColour(ctx_.settings ? ctx_.settings->getValue(keys::AnalogGaugeColor) : nlohmann::json());
    // The markings colour is derived from the face colour, so the face must be set first.
    markings_ = dialMarkingsColour(face_);
    if (faceImage_ != nullptr)
        faceImage_->setTint(face_);
    if (markingsImage_ != nullptr)
        markingsImage_->setTint(markings_);
    // Without settings the caption falls back to Celsius. This call also replaces any text given
    // earlier through setUnitStr().
    const bool degF = ctx_.settings != nullptr && ctx_.settings->toggle(keys::UseDegF);
    setUnitStr(toQString(std::string(kDegreeSymbol) + (degF ? "F" : "C")));
}

void UIControl_BacklitGauge::update(const Telemetry& telemetry)
{
    // The kind is tested first because it is dereferenced in the call.
    if (kind_ && value_ != nullptr)
        showEngineReading(*kind_, telemetry, needle_, value_, kValueRoom);
}

void UIControl_BacklitGauge::destroy()
{
    removeObjects(base_, faceImage_, markingsImage_, needle_, value_, unit_);
}

} // namespace velkor::widgets
