/*
 * Turns a touch on a track or thumb into a value and shows it as a thumb position and a text.
 * onTouch() decides whether a drag is running, follow() converts the touch into a value, and
 * setValue() stores it and redraws through show(). follow() calls the owner's callback last, so
 * the owner sees a slider that is already up to date. The scale converts in both directions
 * between values and places on the track.
 */
#include "widgets/UIControl_Slider.h"

#include "platform/DisplayRect.h"
#include "platform/DisplayText.h"
#include "widgets/NumberText.h"
#include "widgets/WidgetContext.h"
#include "widgets/WidgetSupport.h"

namespace velkor::widgets {

using namespace velkor::platform;

namespace {

constexpr Color kTrackBorder = Color::grey(0.8);
constexpr Color kThumbBorder = Color::grey(0.6);
constexpr Color kTextColour = Color::grey(0.78);
constexpr double kTextSize = 20;
const Gradient kThumbShine{{0.88, 0.92, 0.97, 1}, {0.39, 0.42, 0.45, 1}, Gradient::Direction::DownRight};

Color thumbTint(const QString& name)
{
    if (name == QLatin1String("aqua"))
        return {0, 1, 1, 1};
    if (name == QLatin1String("purple"))
        return {1, 0, 1, 1};
    return {0, 1, 0, 1};
}

} // namespace

UIControl_Slider* UIControl_Slider::create(DisplayGroup* parentLayer, const WidgetContext& ctx,
                                           const StageGeometry& stage, double w, double h, double minValue,
                                           double maxValue, double step, const QString& suffix, const QString& color)
{
    if (!hasParentGroup(parentLayer, "UIControl_Slider"))
        return nullptr;
    auto* slider = new UIControl_Slider(parentLayer, stage, w, h, minValue, maxValue, step, suffix);
    const bool vertical = slider->vertical_;

    slider->track_ = new DisplayRect(slider, 0, 0, w, h);
    slider->track_->setFillColor({0, 0, 0, 1});
    slider->track_->setStrokeWidth(1);
    slider->track_->setStrokeColor(kTrackBorder);

    // The thumb is sized from the track's short side: 1.5 times along the track and 2.5 times
    // across it. A horizontal track 20 high gets a thumb 30 wide and 50 high.
    const double thumbW = vertical ? w * 2.5 : h * 1.5;
    const double thumbH = vertical ? w * 1.5 : h * 2.5;
    slider->thumb_ = new DisplayRect(slider, 0, 0, thumbW, thumbH);
    // The gradient gives only the grey shading and the tint adds the colour, so one gradient
    // serves all three thumb colours.
    slider->thumb_->setFillGradient(kThumbShine);
    slider->thumb_->setFillTint(thumbTint(color));
    slider->thumb_->setStrokeWidth(1);
    slider->thumb_->setStrokeColor(kThumbBorder);

    // A horizontal slider's text must clear the thumb, which sticks out below the track. With h =
    // 20 the thumb ends at 25 and the text sits at 10 + 35 = 45. A vertical one only has to clear
    // the track's lower end.
    const double textY = vertical ? h / 2 + 20 : h / 2 + thumbH * 0.7;
    slider->text_ = addText(slider, ctx, QString(), ctx.fonts.numeric, kTextSize, 0, textY, kTextColour);

    // Both parts share one handler, which holds a plain pointer to the slider; destroy() therefore
    // has to detach it.
    for (DisplayRect* part : {slider->track_, slider->thumb_})
        part->addTouchListener([slider](TouchEvent& e) { return slider->onTouch(e); });
    slider->show();
    return slider;
}

// The longer side becomes the scale's length, and a square slider counts as horizontal. The parts
// stay null until create() makes them.
UIControl_Slider::UIControl_Slider(DisplayGroup* parent, const StageGeometry& stage, double w, double h,
                                   double minValue, double maxValue, double step, const QString& suffix)
    : DisplayGroup(parent), vertical_(w < h), scale_{minValue, maxValue, step, w < h ? h : w},
      stageCentre_(stage.centre()), value_(minValue), suffix_(suffix)
{}

void UIControl_Slider::setValue(double newValue)
{
    value_ = scale_.limit(newValue);
    show();
}

void UIControl_Slider::setDisplayParams(const std::optional<QString>& inSuffix,
                                        std::optional<double> inDisplayMultiplier)
{
    if (inSuffix)
        suffix_ = *inSuffix;
    if (inDisplayMultiplier)
        multiplier_ = *inDisplayMultiplier;
    show();
}

void UIControl_Slider::show()
{
    // The multiplier affects only the text: a value of 0.5 with a multiplier of 100 is written as
    // 50, while the thumb stays at the place for 0.5. The null checks let the value change when
    // there is nothing to draw.
    const double along = scale_.position(value_);
    if (thumb_ != nullptr)
        thumb_->setPosition(vertical_ ? 0 : along, vertical_ ? along : 0);
    if (text_ != nullptr)
        text_->setText(toQString(numberText(value_ * multiplier_)) + suffix_);
}

void UIControl_Slider::follow(const TouchEvent& event)
{
    // Subtracting the stage centre and the group's own position leaves the distance from the
    // track's middle. A touch at x = 500 with the centre at 400 and the slider at 60 gives 40.
    const double coordinate = vertical_ ? event.y - stageCentre_.y() - y() : event.x - stageCentre_.x() - x();
    setValue(scale_.valueAt(coordinate));
    // There is no comparison with the previous value, so successive moves that give the same value
    // call the owner again.
    if (onChange_) {
        const ChangeCallback onChange = onChange_; // the owner may replace it from the call
        onChange(value_);
    }
}

bool UIControl_Slider::onTouch(TouchEvent& event)
{
    switch (event.phase) {
    case TouchPhase::Began:
        // A touch that began on the track also goes to the thumb, so the drag goes on when the
        // finger leaves the narrow track.
        if (event.focus != nullptr && thumb_ != nullptr)
            event.focus->capture(event.id, thumb_);
        dragging_ = true;
        follow(event);
        break;
    case TouchPhase::Moved:
        // A finger that slides in from elsewhere had no "began" here, so its moves change nothing.
        if (dragging_)
            follow(event);
        break;
    case TouchPhase::Ended:
    case TouchPhase::Cancelled:
        // Only a drag started here is released; the last value stays as it is.
        if (dragging_) {
            event.release();
            dragging_ = false;
        }
        break;
    }
    return true;
}

void UIControl_Slider::destroy()
{
    // The listeners go before the objects they are attached to, as they point back at this slider.
    if (track_ != nullptr)
        track_->removeTouchListeners();
    if (thumb_ != nullptr)
        thumb_->removeTouchListeners();
    removeObjects(thumb_, text_, track_);
    dragging_ = false;
}

} // namespace velkor::widgets
