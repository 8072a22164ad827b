/*
 * Builds one round instrument from stacked images and a text, then refreshes it from telemetry.
 * create() turns the type name into an optional kind, and the constructor adds the parts that kind
 * needs. update() branches on the stored kind: oil and water share one helper, while fuel drives
 * two needles and a figure itself. With no kind there are no parts, and update() returns at once.
 */
#include "widgets/UIControl_Gauge.h"

#include "base/Log.h"
#include "platform/DisplayImage.h"
#include "platform/DisplayText.h"
#include "widgets/WidgetContext.h"
#include "widgets/WidgetSupport.h"

#include <string>

namespace velkor::widgets {

using namespace velkor::platform;

namespace {
constexpr double kDialSize = 208;
// The width of the read-out recess the dial artwork draws around the figure.
constexpr double kValueRoom = 40; // the fuel dial's (the oil and water recesses are wider)
constexpr Color kFigureYellow{0.98, 0.94, 0.2, 1};

const char* dialImage(DialKind kind)
{
    switch (kind) {
    case DialKind::Oil:
        return "oil_gauge.png";
    case DialKind::Water:
        return "water_gauge.png";
    // Fuel leaves the switch for the final return, so the function has a result on every path.
    case DialKind::Fuel:
        break;
    }
    return "fuel_gauge.png";
}
} // namespace

UIControl_Gauge* UIControl_Gauge::create(std::string_view gaugeType, DisplayGroup* parent, const WidgetContext& ctx,
                                         double x, double y)
{
    if (!hasParentGroup(parent, "UIControl_Gauge"))
        return nullptr;
    const std::optional<DialKind> kind = dialKindFromName(gaugeType);
    if (!kind)
        logLine("[UIControl_Gauge] unknown gauge type \"" + std::string(gaugeType) + "\": nothing drawn");
    // An unknown name still yields a group, so a null result means a missing parent and nothing
    // else.
    auto* gauge = new UIControl_Gauge(kind, parent, ctx);
    gauge->setPosition(x, y);
    return gauge;
}

UIControl_Gauge::UIControl_Gauge(std::optional<DialKind> kind, DisplayGroup* parent, const WidgetContext& ctx)
    : DisplayGroup(parent), kind_(kind)
{
    if (!kind_)
        return;
    dial_ = addImage(this, ctx, dialImage(*kind_), kDialSize, kDialSize, 0, 0);
    needle_ = addImage(this, ctx, "needle.png", kDialSize, kDialSize, 0, 0);
    if (*kind_ == DialKind::Fuel) {
        levelNeedle_ = addImage(this, ctx, "needle.png", kDialSize, kDialSize, 0, 0);
        // The needle rests at the empty mark until the first update() turns it.
        if (levelNeedle_ != nullptr)
            levelNeedle_->setRotation(FuelLevelScale::kEmptyAngle);
    }
    value_ = addText(this, ctx, "--", ctx.fonts.numeric, 20, 40, 32, kFigureYellow);
    if (*kind_ != DialKind::Fuel)
        unit_ = addUnitCaption(this, ctx);
}

void UIControl_Gauge::setUnitStr(const QString& unit)
{
    if (unit_ != nullptr)
        unit_->setText(unit);
}

void UIControl_Gauge::update(const Telemetry& t)
{
    if (!kind_ || value_ == nullptr)
        return;
    if (*kind_ != DialKind::Fuel) {
        showEngineReading(*kind_, t, needle_, value_, kValueRoom);
        return;
    }
    // The capacity determines the degrees per litre, so it is set before needleAngle() converts
    // the level.
    fuelScale_.setCapacity(t.fuelCap);
    turnNeedle(needle_, pressureNeedleAngle(t.fuelKPA));
    turnNeedle(levelNeedle_, fuelScale_.needleAngle(t.fuelLevel));
    value_->setText(toQString(fuelDialText(t.fuelLevel)));
    shrinkToFit(value_, kValueRoom);
}

void UIControl_Gauge::destroy()
{
    removeObjects(dial_, needle_, levelNeedle_, value_, unit_);
}

} // namespace velkor::widgets
