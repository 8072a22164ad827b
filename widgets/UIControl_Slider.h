#pragma once

#include "platform/DisplayGroup.h"
#include "widgets/SliderScale.h"
#include "widgets/StageGeometry.h"

#include <QString>

#include <functional>
#include <optional>

namespace velkor::platform {
class DisplayRect;
class DisplayText;
} // namespace velkor::platform

namespace velkor::widgets {

struct WidgetContext;

/// A stepped slider: a track, a thumb the user drags and the value with its unit under the track. It lies
/// horizontally, or vertically (minimum at the top) when it is narrower than tall. The owner places the group. A
/// touch that begins on the track or the thumb is captured by the thumb until it ends; "began" and every "moved"
/// set the value under the finger and call the change callback, "ended" and "cancelled" do not. Touches are turned
/// into track coordinates with the stage offsets read when the slider is made, which is right while the owner's
/// group sits unscaled at the stage centre.
class UIControl_Slider : public platform::DisplayGroup
{
public:
    using ChangeCallback = std::function<void(double newValue)>;

    /// A w x h slider from `minValue` to `maxValue` in steps of `step`, at its minimum, showing it followed by
    /// `suffix`. `color` "aqua" or "purple" tints the thumb; anything else makes it green. Null, with a log line,
    /// without a parent.
    static UIControl_Slider* create(platform::DisplayGroup* parentLayer, const WidgetContext& ctx,
                                    const StageGeometry& stage, double w, double h, double minValue, double maxValue,
                                    double step, const QString& suffix = {}, const QString& color = {});

    /// The current value, without the display multiplier.
    double getValue() const { return value_; }
    /// Sets the value limited to the range (not snapped to the step), moves the thumb and rewrites the text; never
    /// calls the change callback.
    void setValue(double newValue);
    /// Replaces the suffix and the display multiplier where given, and rewrites the text at once.
    void setDisplayParams(const std::optional<QString>& inSuffix,
                          std::optional<double> inDisplayMultiplier = std::nullopt);
    /// The one function called as callback(newValue) when the user moves the slider.
    void setOnChangeCallback(ChangeCallback callback) { onChange_ = std::move(callback); }
    /// Detaches the touch handlers and removes thumb, text and track; the group stays for its owner.
    void destroy();

    bool isVertical() const { return vertical_; }
    bool isDragging() const { return dragging_; }
    const SliderScale& scale() const { return scale_; }
    const platform::DisplayRect* track() const { return track_; }
    const platform::DisplayRect* thumb() const { return thumb_; }
    const platform::DisplayText* valueText() const { return text_; }

private:
    UIControl_Slider(platform::DisplayGroup* parent, const StageGeometry& stage, double w, double h, double minValue,
                     double maxValue, double step, const QString& suffix);
    bool onTouch(platform::TouchEvent& event);
    void follow(const platform::TouchEvent& event);
    void show();

    bool vertical_;
    SliderScale scale_;
    QPointF stageCentre_; ///< read when the slider is made
    double value_;
    QString suffix_;
    double multiplier_ = 1;
    bool dragging_ = false;
    ChangeCallback onChange_;
    platform::DisplayRect* track_ = nullptr;
    platform::DisplayRect* thumb_ = nullptr;
    platform::DisplayText* text_ = nullptr;
};

} // namespace velkor::widgets
