/*
 * Turns fuel level and consumption per lap into one reading, a text with a low and a critical
 * flag, and feeds text, bar and icon from it so that they change at the same thresholds. The text
 * is squeezed horizontally when it is wider than the panel.
 */
#include "widgets/UIControl_FuelBar.h"

#include "platform/DisplayImage.h"
#include "platform/DisplayRect.h"
#include "platform/DisplayText.h"
#include "widgets/InstrumentRules.h"
#include "widgets/UIControl_Bar.h"
#include "widgets/WidgetContext.h"
#include "widgets/WidgetSupport.h"

namespace velkor::widgets {

using namespace velkor::platform;

namespace {
constexpr Color kIconGrey{0.5, 0.5, 0.5, 1};
constexpr Color kIconLow{1, 1, 0, 1};
constexpr Color kIconCritical{1, 0.1, 0.1, 1};
} // namespace

UIControl_FuelBar* UIControl_FuelBar::create(DisplayGroup* parent, const WidgetContext& ctx, double x, double y,
                                             double width, double height)
{
    if (!hasParentGroup(parent, "UIControl_FuelBar"))
        return nullptr;
    auto* panel = new UIControl_FuelBar(parent, ctx, width, height);
    panel->setPosition(x, y);
    return panel;
}

UIControl_FuelBar::UIControl_FuelBar(DisplayGroup* parent, const WidgetContext& ctx, double width, double height)
    : DisplayGroup(parent), width_(width)
{
    background_ = addPanelBackground(this, width, height);
    icon_ = addImage(this, ctx, "fuel.png", 64, 64, 24, 0);
    if (icon_ != nullptr)
        icon_->setTint(kIconGrey);
    bar_ = UIControl_Bar::create(this, ctx, -20, -16, 24, height - 50);
    // The panel writes its own value below, so the bar's text is switched off.
    bar_->hideText();
    text_ = addText(this, ctx, "Fuel", ctx.fonts.numeric, 32, 0, height / 2 - 20, Color::grey(0.9));
}

void UIControl_FuelBar::update(const Telemetry& telemetry)
{
    if (text_ == nullptr)
        return;
    const FuelPanelReading reading = fuelPanelReading(telemetry.fuelLevel, telemetry.fuelPerLap);
    text_->setText(toQString(reading.text));
    const int natural = static_cast<int>(text_->naturalWidth());
    // The scale is worked out again only when the whole-unit width changes; the initial -1 makes
    // the first update do it. A text of 125 in a panel of 100 gets 0.8, and one of 80 stays at 1
    // instead of being stretched.
    if (natural != measuredWidth_) {
        measuredWidth_ = natural;
        const double fit = natural > 0 ? width_ / natural : 1;
        text_->setXScale(fit < 1 ? fit : 1);
    }

    // Without a value the bar keeps its colours too, while text and icon still follow the new
    // reading.
    if (const std::optional<double> used = fuelUsedPercent(telemetry.fuelLevel, telemetry.fuelCap))
        bar_->update(*used, reading.low, reading.critical);

    // Critical is tested first, so it wins when both flags are set.
    if (icon_ != nullptr)
        icon_->setTint(reading.critical ? kIconCritical : reading.low ? kIconLow : kIconGrey);
}

void UIControl_FuelBar::destroy()
{
    // The bar clears its own contents before its group is removed below.
    if (bar_ != nullptr)
        bar_->destroy();
    removeObjects(background_, icon_, bar_, text_);
}

} // namespace velkor::widgets
