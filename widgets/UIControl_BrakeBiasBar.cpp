/*
 * Shows a front share as two labels and a marker that slides along a fixed track. The constructor
 * lays everything out around the group's origin; update then rewrites both labels and moves the
 * marker from one biasReading result, so the three agree on the same sample.
 */
#include "widgets/UIControl_BrakeBiasBar.h"

#include "platform/DisplayRect.h"
#include "platform/DisplayText.h"
#include "widgets/InstrumentRules.h"
#include "widgets/WidgetColors.h"
#include "widgets/WidgetContext.h"
#include "widgets/WidgetSupport.h"

namespace velkor::widgets {

using namespace velkor::platform;

UIControl_BrakeBiasBar* UIControl_BrakeBiasBar::create(DisplayGroup* parent, const WidgetContext& ctx, double x,
                                                       double y, double w, double h)
{
    if (!hasParentGroup(parent, "UIControl_BrakeBiasBar"))
        return nullptr;
    auto* bias = new UIControl_BrakeBiasBar(parent, ctx, w, h);
    bias->setPosition(x, y + h / 2);
    return bias;
}

UIControl_BrakeBiasBar::UIControl_BrakeBiasBar(DisplayGroup* parent, const WidgetContext& ctx, double w, double h)
    : DisplayGroup(parent), width_(w)
{
    // The origin is the middle of the track's top edge: with h = 10 the track spans 0 to 10, the
    // marker -7.5 to 17.5, and the labels sit at 21.
    track_ = new DisplayRect(this, 0, h / 2, w, h);
    track_->setFillColor({0, 0, 0, 1});
    track_->setStrokeWidth(1);
    track_->setStrokeColor({1, 1, 1, 0.8});
    marker_ = new DisplayRect(this, 0, h / 2, 4, 2.5 * h);
    marker_->setFillColor({0, 1, 0, 1});
    const double labelY = h / 2 + h + 6;
    front_ = addText(this, ctx, "F - 50%", ctx.fonts.text, 12, -w / 2 + 16, labelY, kTextGrey);
    rear_ = addText(this, ctx, "50% - R", ctx.fonts.text, 12, w / 2 - 16, labelY, kTextGrey);
}

void UIControl_BrakeBiasBar::update(double frontBias)
{
    const std::optional<BiasReading> reading = biasReading(frontBias, width_);
    if (!reading || marker_ == nullptr)
        return;
    front_->setText(toQString(reading->front));
    rear_->setText(toQString(reading->rear));
    // Only x follows the bias; y stays where the constructor put it.
    marker_->setPosition(reading->markerX, marker_->y());
}

void UIControl_BrakeBiasBar::destroy()
{
    removeObjects(track_, marker_, front_, rear_);
}

} // namespace velkor::widgets
