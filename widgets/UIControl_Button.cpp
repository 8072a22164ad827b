/*
 * Builds a clickable rectangle with a label and an optional icon, and turns touch phases into a
 * pressed look and a click. The touch listener sits on the background and leads to onTouch, which
 * uses isInside both for the pressed colour and to decide whether the release counts as a click.
 * Label and icon take no part in the hit test.
 */
#include "widgets/UIControl_Button.h"

#include "base/Log.h"
#include "platform/DisplayImage.h"
#include "platform/DisplayRect.h"
#include "platform/DisplayText.h"
#include "widgets/ControlColors.h"
#include "widgets/ControlParts.h"
#include "widgets/WidgetContext.h"
#include "widgets/WidgetSupport.h"

#include <cmath>

namespace velkor::widgets {

using namespace velkor::platform;

UIControl_Button* UIControl_Button::create(DisplayGroup* parentLayer, const WidgetContext& ctx,
                                           const StageGeometry& stage, double x, double y, double w, double h,
                                           const QString& inText, ClickCallback onClickCallback, nlohmann::json inTag,
                                           const ButtonIcon& icon)
{
    if (!hasParentGroup(parentLayer, "UIControl_Button"))
        return nullptr;
    if (!onClickCallback) {
        logLine("[UIControl_Button] You must specify an onClick callback");
        return nullptr;
    }
    auto* button = new UIControl_Button(parentLayer, stage, std::move(onClickCallback), std::move(inTag));

    button->background_ = addControlFace(button, x, y, w, h);
    // The listener holds a plain pointer to the button, so it must not outlive it; destroy removes
    // the background that carries it.
    button->background_->addTouchListener([button](TouchEvent& e) { return button->onTouch(e); });

    double labelX = x;
    if (!icon.image.isEmpty() && icon.width > 0 && icon.height > 0) {
        button->icon_ = DisplayImage::create(button, ctx.display, icon.image, icon.width, icon.height);
        if (button->icon_ != nullptr) {
            const bool right = icon.align == QLatin1String("right");
            // With x = 0, w = 200 and an icon 40 wide the inset is 24: a left icon sits at -76 and
            // the label moves to 24, a right one at 76 with the label at -24. The offsets shift
            // the icon but not the label.
            const double inset = 0.6 * icon.width;
            button->icon_->setPosition((right ? x + w / 2 - inset : x - w / 2 + inset) + icon.xOffset,
                                       y + icon.yOffset);
            labelX = right ? x - inset : x + inset;
        }
    }
    button->label_ = addText(button, ctx, inText, ctx.fonts.text, std::floor(h * 0.5), labelX, y, kControlLabel);
    return button;
}

UIControl_Button::UIControl_Button(DisplayGroup* parent, const StageGeometry& stage, ClickCallback onClick,
                                   nlohmann::json tag)
    : DisplayGroup(parent), stage_(stage), onClick_(std::move(onClick)), tag_(std::move(tag))
{}

QString UIControl_Button::text() const
{
    return label_ != nullptr ? label_->text() : QString();
}

void UIControl_Button::setText(const std::optional<QString>& text)
{
    if (text && label_ != nullptr)
        label_->setText(*text);
}

bool UIControl_Button::isInside(double x, double y) const
{
    // Compares with the background's own position, adding no group or parent offset. Edges count
    // as inside: a 100 x 40 button at (0, 200) accepts x from -50 to 50 and y from 180 to 220.
    const QPointF at = stage_.centred(x, y);
    const QPointF c = background_->pos();
    const double halfW = background_->width() / 2;
    const double halfH = background_->height() / 2;
    return at.x() >= c.x() - halfW && at.x() <= c.x() + halfW && at.y() >= c.y() - halfH && at.y() <= c.y() + halfH;
}

void UIControl_Button::setPressed(bool pressed)
{
    pressed_ = pressed;
    if (background_ != nullptr)
        background_->setFillColor(pressed ? kControlPressed : kControlFace);
}

bool UIControl_Button::onTouch(TouchEvent& event)
{
    switch (event.phase) {
    case TouchPhase::Began:
        setPressed(true);
        // Capturing keeps later phases coming here when the finger leaves the rectangle, so
        // sliding out clears the pressed look and sliding back restores it.
        event.capture();
        break;
    case TouchPhase::Moved:
        setPressed(isInside(event.x, event.y));
        break;
    case TouchPhase::Ended:
    case TouchPhase::Cancelled: {
        // Look and capture are reset before the click, because the callback may destroy the
        // button; after it returns no member is touched. A cancelled touch gets the same reset but
        // no click.
        setPressed(false);
        event.release();
        if (event.phase == TouchPhase::Ended && isInside(event.x, event.y)) {
            // The owner may destroy or remove the button from its click; keep the callback alive for the call.
            const ClickCallback onClick = onClick_;
            onClick(*this);
        }
        break;
    }
    }
    return true;
}

void UIControl_Button::destroy()
{
    removeObjects(background_, label_, icon_);
    pressed_ = false;
}

} // namespace velkor::widgets
