/*
 * Turns a wear figure into a remaining percentage and paints it as a fill height, a text and a
 * state colour. The constructor builds frame, fill and text once; update changes them only when
 * the whole percentage has moved, so new thresholds, colours or flags wait for that. Height is the
 * exception: setBarHeight resizes frame and fill at once through applyFillHeight, which update
 * shares.
 */
#include "widgets/UIControl_Bar.h"

#include "platform/DisplayRect.h"
#include "platform/DisplayText.h"
#include "widgets/WidgetColors.h"
#include "widgets/WidgetContext.h"
#include "widgets/WidgetSupport.h"

namespace velkor::widgets {

using namespace velkor::platform;

namespace {
constexpr Color kNormalGreen{0, 1, 0, 1};
}

UIControl_Bar* UIControl_Bar::create(DisplayGroup* parent, const WidgetContext& ctx, double x, double y, double w,
                                     double h)
{
    if (!hasParentGroup(parent, "UIControl_Bar"))
        return nullptr;
    auto* bar = new UIControl_Bar(parent, ctx, w, h);
    // Moves the origin to the bottom edge: y = 100 with h = 40 gives 120, and the bottom anchors
    // set in the constructor make the bar span 80 to 120.
    bar->setPosition(x, y + h / 2);
    return bar;
}

UIControl_Bar::UIControl_Bar(DisplayGroup* parent, const WidgetContext& ctx, double w, double h)
    : DisplayGroup(parent), height_(h), warningColour_(kWarningYellow), criticalColour_(kCriticalRed)
{
    frame_ = new DisplayRect(this, 0, 0, w, h);
    frame_->setAnchor(0.5, 1);
    frame_->setFillColor({0, 0, 0, 1});
    frame_->setStrokeWidth(1);
    frame_->setStrokeColor({1, 1, 1, 0.8});

    fill_ = new DisplayRect(this, 0, 0, w - 2, h);
    fill_->setAnchor(0.5, 1);
    fill_->setFillColor(kNormalGreen);

    text_ = addText(this, ctx, "100%", ctx.fonts.numeric, 16, 0, 16, kTextGrey);
}

void UIControl_Bar::update(double wearPercent, std::optional<bool> warning, std::optional<bool> critical)
{
    // A wear of 10 with modifier 2 shows 80. An empty result leaves the last drawing and state as
    // they are.
    const std::optional<int> shown = remainingPercent(wearPercent, modifier_);
    if (!shown || shown == shown_ || fill_ == nullptr)
        return;
    shown_ = shown;
    text_->setText(QString::number(*shown) + '%');
    applyFillHeight();

    state_ = lifeState(*shown, thresholds_, warning, critical);
    Color colour = kNormalGreen;
    double background = 0.2;
    if (state_ == LifeState::Warning) {
        colour = warningColour_;
        background = 0.3;
    } else if (state_ == LifeState::Critical) {
        colour = criticalColour_;
        background = 0.3;
    }
    fill_->setFillColor(withAlpha(colour, 1));
    text_->setColor(withAlpha(colour, 1));
    frame_->setFillColor(withAlpha(colour, background));
}

void UIControl_Bar::applyFillHeight()
{
    // At 25 percent a height of 40 gives 10. Before the first update the fill takes the full
    // height, matching the initial "100%".
    fill_->setHeight(shown_ ? *shown_ / 100.0 * height_ : height_);
}

void UIControl_Bar::setWarning(double percent, std::optional<Color> colour)
{
    thresholds_.warning = percent;
    if (colour)
        warningColour_ = *colour;
}

void UIControl_Bar::setCritical(double percent, std::optional<Color> colour)
{
    thresholds_.critical = percent;
    if (colour)
        criticalColour_ = *colour;
}

void UIControl_Bar::hideText(bool hide)
{
    if (text_ != nullptr)
        text_->setVisible(!hide);
}

void UIControl_Bar::setBarHeight(double height)
{
    height_ = height;
    if (frame_ == nullptr)
        return;
    frame_->setHeight(height);
    applyFillHeight();
}

void UIControl_Bar::destroy()
{
    removeObjects(frame_, fill_, text_);
}

} // namespace velkor::widgets
