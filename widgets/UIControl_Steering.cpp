/*
 * Shows one steering value as a turned wheel, a number and a bar on either side of a centre line.
 * The constructor makes the parts from back to front, and update() redraws them together from one
 * reading. A reading without a bar scale leaves the previous picture whole.
 */
#include "widgets/UIControl_Steering.h"

#include "platform/DisplayImage.h"
#include "platform/DisplayRect.h"
#include "platform/DisplayText.h"
#include "widgets/InstrumentRules.h"
#include "widgets/NumberText.h"
#include "widgets/WidgetContext.h"
#include "widgets/WidgetSupport.h"

#include <cmath>

namespace velkor::widgets {

using namespace velkor::platform;

UIControl_Steering* UIControl_Steering::create(DisplayGroup* parent, const WidgetContext& ctx, double x, double y,
                                               double totalWidth, double totalHeight)
{
    if (!hasParentGroup(parent, "UIControl_Steering"))
        return nullptr;
    auto* panel = new UIControl_Steering(parent, ctx, totalWidth, totalHeight);
    panel->setPosition(x, y);
    return panel;
}

UIControl_Steering::UIControl_Steering(DisplayGroup* parent, const WidgetContext& ctx, double width, double height)
    : DisplayGroup(parent), halfWidth_(width / 2)
{
    background_ = addPanelBackground(this, width, height);
    wheel_ = addImage(this, ctx, "steeringwheel.png", 128, 128, 0, -16);
    const double textY = height / 2 - 16;
    // The bar starts on the centre line and grows to one side; made before the text so the text lies over it.
    bar_ = new DisplayRect(this, 0, textY + 1, halfWidth_, 28);
    // Anchoring the left edge keeps it on the centre line when the width changes; update()
    // switches the edge for the other side.
    bar_->setAnchor(0, 0.5);
    bar_->setFillColor({0.3, 0.3, 0, 1});
    text_ = addText(this, ctx, "0", ctx.fonts.numeric, 24, 0, textY, {1, 1, 1, 1});
}

void UIControl_Steering::update(const Telemetry& telemetry)
{
    const std::optional<double> scale = steeringBarScale(telemetry.steering);
    // Checked before anything is drawn, so wheel, number and bar cannot show different readings.
    // The text_ check also stands for bar_, which is used below without one and is removed
    // together with the text.
    if (text_ == nullptr || !scale)
        return;
    if (wheel_ != nullptr)
        wheel_->setRotation(telemetry.steering);
    text_->setText(toQString(numberText(telemetry.steering)));
    bar_->setVisible(*scale != 0);
    // The sign picks the fixed edge and the size gives the length. With a half width of 100, a
    // scale of -0.5 pins the right edge to the centre line and draws 50 units to the left.
    bar_->setAnchor(*scale < 0 ? 1 : 0, 0.5);
    bar_->setWidth(std::abs(*scale) * halfWidth_);
}

void UIControl_Steering::destroy()
{
    removeObjects(background_, wheel_, bar_, text_);
}

} // namespace velkor::widgets
