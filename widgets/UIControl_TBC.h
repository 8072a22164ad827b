#pragma once

#include "model/Telemetry.h"
#include "platform/DisplayGroup.h"

#include <array>

namespace velkor::platform {
class DisplayImage;
class DisplayText;
} // namespace velkor::platform

namespace velkor::widgets {

struct WidgetContext;

/// The pedal bars: clutch, brake and throttle as vertical bars standing on the panel's bottom line, each with its
/// value below it.
class UIControl_TBC : public platform::DisplayGroup
{
public:
    enum Pedal
    {
        Clutch,
        Brake,
        Throttle
    };

    /// The pedal bars with their origin at (x, y) inside `parent`; null (with a log line) without a parent.
    static UIControl_TBC* create(platform::DisplayGroup* parent, const WidgetContext& ctx, double x, double y);

    /// Redraws the three bars and texts from `clutch`, `brake` and `throttle` (0 to 100, not clamped).
    void update(const Telemetry& telemetry);
    /// Removes every element the control made; the group is left to its owner.
    void destroy();

    const platform::DisplayImage* bar(Pedal p) const { return bars_[p]; }
    const platform::DisplayText* text(Pedal p) const { return texts_[p]; }

private:
    UIControl_TBC(platform::DisplayGroup* parent, const WidgetContext& ctx);

    platform::DisplayImage* background_ = nullptr;
    std::array<platform::DisplayImage*, 3> bars_{};
    std::array<platform::DisplayText*, 3> texts_{};
};

} // namespace velkor::widgets
