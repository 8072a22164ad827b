#pragma once

#include "model/Telemetry.h"
#include "platform/DisplayGroup.h"

namespace velkor::platform {
class DisplayImage;
class DisplayRect;
class DisplayText;
} // namespace velkor::platform

namespace velkor::widgets {

struct WidgetContext;

/// The steering indicator: a steering wheel turned by the steering input, the input as a number, and a bar that
/// grows from the centre line to the side of the deflection.
class UIControl_Steering : public platform::DisplayGroup
{
public:
    /// The indicator of totalWidth x totalHeight centred on (x, y) inside `parent`; null (with a log line)
    /// without a parent.
    static UIControl_Steering* create(platform::DisplayGroup* parent, const WidgetContext& ctx, double x, double y,
                                      double totalWidth, double totalHeight);

    /// Turns the wheel by `steering` degrees and redraws text and bar; a value that is not a number is ignored.
    void update(const Telemetry& telemetry);
    /// Has no effect (the graph page calls it on a session change).
    void reset() {}
    /// Removes the background, the wheel, the text and the bar.
    void destroy();

    const platform::DisplayImage* wheel() const { return wheel_; }
    const platform::DisplayText* text() const { return text_; }
    const platform::DisplayRect* bar() const { return bar_; }

private:
    UIControl_Steering(platform::DisplayGroup* parent, const WidgetContext& ctx, double width, double height);

    double halfWidth_;
    platform::DisplayRect* background_ = nullptr;
    platform::DisplayImage* wheel_ = nullptr;
    platform::DisplayRect* bar_ = nullptr;
    platform::DisplayText* text_ = nullptr;
};

} // namespace velkor::widgets
