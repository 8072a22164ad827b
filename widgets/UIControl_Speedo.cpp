/*
 * Shows speed on a dial whose scale depends on the sweep and the unit. rebuild() computes that
 * scale and draws it, at construction, on a unit change and whenever the dial parts ask for it
 * through their callback. update() is kept light: it only turns the needle and writes the number.
 * After destroy() these methods return without touching the parts.
 */
#include "widgets/UIControl_Speedo.h"

#include "model/SettingsView.h"
#include "model/Telemetry.h"
#include "platform/DisplayImage.h"
#include "platform/DisplayText.h"
#include "widgets/WidgetSupport.h"

namespace velkor::widgets {

using namespace velkor::platform;

namespace {

bool readMph(const SettingsView* config)
{
    // Read without a default: an unset toggle means km/h and stays unset.
    return config != nullptr && config->toggle(keys::UseMph);
}

QString unitCaption(bool mph)
{
    return mph ? QStringLiteral("mph") : QStringLiteral("km/h");
}

} // namespace

UIControl_Speedo* UIControl_Speedo::create(DisplayGroup* parent, const WidgetContext& ctx, double x, double y,
                                           double sweep)
{
    if (!hasParentGroup(parent, "UIControl_Speedo"))
        return nullptr;
    auto* speedo = new UIControl_Speedo(parent, ctx, sweep, readMph(ctx.settings));
    speedo->setPosition(x, y);
    return speedo;
}

UIControl_Speedo::UIControl_Speedo(DisplayGroup* parent, const WidgetContext& ctx, double sweep, bool mph)
    : DisplayGroup(parent), config_(ctx.settings), sweep_(sweep), mph_(mph),
      parts_(*this, ctx, unitCaption(mph), 16, [this] { rebuild(); })
{
    // Done in the body because scale_ and builds_ are declared after parts_ and are not yet
    // initialised while parts_ is being built.
    rebuild();
}

void UIControl_Speedo::rebuild()
{
    if (parts_.destroyed())
        return;
    // The needle uses this same scale in update(), which keeps it in step with the drawn numerals.
    scale_ = speedoScale(sweep_, mph_);
    parts_.scale().draw(scale_.layout, parts_.numeralColour());
    ++builds_;
}

void UIControl_Speedo::update(const Telemetry& telemetry, bool, bool)
{
    if (parts_.destroyed())
        return;
    if (parts_.needle != nullptr)
        parts_.needle->setRotation(scale_.needleAngle(telemetry.speed));
    parts_.speed->setText(QString::number(telemetry.speed));
}

void UIControl_Speedo::updateOptions()
{
    if (parts_.destroyed())
        return;
    // Comes before the unit check, since a colour can change while the unit does not.
    parts_.applyColours({parts_.speed});
    const bool mph = readMph(config_);
    if (mph == mph_)
        return;
    // Has to be stored before rebuild(), which reads it to choose the scale.
    mph_ = mph;
    parts_.caption->setText(unitCaption(mph));
    rebuild();
}

void UIControl_Speedo::destroy()
{
    parts_.destroy();
}

} // namespace velkor::widgets
