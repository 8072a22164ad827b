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
class UIControl_Bar;

/// The fuel panel: a fuel icon, a level bar with the remaining share of the tank, and the litres left or, when
/// fuel runs short, the laps left. Icon, bar and text warn at 5 laps left and turn critical at 2.
class UIControl_FuelBar : public platform::DisplayGroup
{
public:
    /// The panel of width x height centred on (x, y) inside `parent`; null (with a log line) without a parent.
    static UIControl_FuelBar* create(platform::DisplayGroup* parent, const WidgetContext& ctx, double x, double y,
                                     double width, double height);

    /// Redraws text, bar and icon from `fuelLevel`, `fuelCap` and `fuelPerLap`. While the capacity is 0 or less
    /// the bar keeps its last drawing.
    void update(const Telemetry& telemetry);
    /// Removes the background, the icon, the level bar and the text.
    void destroy();

    const platform::DisplayRect* background() const { return background_; }
    const platform::DisplayImage* icon() const { return icon_; }
    const UIControl_Bar* bar() const { return bar_; }
    const platform::DisplayText* text() const { return text_; }

private:
    UIControl_FuelBar(platform::DisplayGroup* parent, const WidgetContext& ctx, double width, double height);

    double width_;
    int measuredWidth_ = -1; ///< the text's natural width, in whole units, when it was last fitted
    platform::DisplayRect* background_ = nullptr;
    platform::DisplayImage* icon_ = nullptr;
    UIControl_Bar* bar_ = nullptr;
    platform::DisplayText* text_ = nullptr;
};

} // namespace velkor::widgets
