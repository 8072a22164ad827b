#pragma once

#include "platform/DisplayGroup.h"
#include "widgets/AnalogDialParts.h"
#include "widgets/DialScale.h"

namespace velkor {
struct Telemetry;
class SettingsView;
} // namespace velkor

namespace velkor::widgets {

struct WidgetContext;

/// The analog speedometer of the light HUD on the tachometer's dial art: a fixed scale of 0 to 320 km/h or 0 to
/// 200 mph over a given sweep, a needle and an LCD speed read-out. The scale is drawn into a cached layer that is
/// rendered only on a unit change, a colour change or a resume of the app.
class UIControl_Speedo : public platform::DisplayGroup
{
public:
    static constexpr double kDefaultSweep = 270;

    /// A speedometer centred on (x, y) inside `parent` whose scale spans `sweep` degrees; null (with a log line)
    /// without a parent. Reads the unit ("useMph", nothing stored when unset) and the face colour.
    static UIControl_Speedo* create(platform::DisplayGroup* parent, const WidgetContext& ctx, double x, double y,
                                    double sweep = kDefaultSweep);

    /// Turns the needle to `speed` (not clamped) and writes it. The shift flags are accepted and ignored.
    void update(const Telemetry& telemetry, bool yellow = false, bool red = false);

    /// Re-colours face, read-out and numerals; then, when "useMph" changed, switches the caption and rebuilds the
    /// scale for the new unit.
    void updateOptions();

    /// Stops listening to resume and removes every object; the owner removes the group.
    void destroy();

    bool usesMph() const { return mph_; }
    const SpeedoScale& scale() const { return scale_; }
    int scaleBuilds() const { return builds_; }
    int scaleRenders() const { return parts_.scale().renders(); }
    const DialScaleDrawing& scaleDrawing() const { return parts_.scale(); }
    const platform::Color& numeralColour() const { return parts_.numeralColour(); }
    const platform::DisplayImage* face() const { return parts_.face; }
    const platform::DisplayImage* needle() const { return parts_.needle; }
    const platform::DisplayText* speedText() const { return parts_.speed; }
    const platform::DisplayText* caption() const { return parts_.caption; }

private:
    UIControl_Speedo(platform::DisplayGroup* parent, const WidgetContext& ctx, double sweep, bool mph);
    void rebuild();

    const SettingsView* config_;
    double sweep_;
    bool mph_;
    AnalogDialParts parts_;
    SpeedoScale scale_;
    int builds_ = 0;
};

} // namespace velkor::widgets
