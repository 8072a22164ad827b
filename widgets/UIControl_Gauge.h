#pragma once

#include "platform/DisplayGroup.h"
#include "widgets/DialParts.h"
#include "widgets/InstrumentRules.h"

#include <optional>
#include <string_view>

namespace velkor::platform {
class DisplayImage;
class DisplayText;
} // namespace velkor::platform

namespace velkor::widgets {

struct WidgetContext;

/// The plain image dial of the vehicle page: "oil" and "water" show a pressure needle and the temperature,
/// "fuel" a pressure needle, a level needle and the level in litres.
class UIControl_Gauge : public platform::DisplayGroup
{
public:
    /// The dial of `gaugeType` placed at (x, y) inside `parent`; null (with a log line) without a parent. Any type
    /// other than "oil", "water" and "fuel" builds no elements, and its update does nothing.
    static UIControl_Gauge* create(std::string_view gaugeType, platform::DisplayGroup* parent, const WidgetContext& ctx,
                                   double x, double y);

    /// Replaces the unit caption's text; the fuel dial has none.
    void setUnitStr(const QString& unit);
    /// Redraws needles and figure from the model.
    void update(const Telemetry& telemetry);
    /// Removes every element the dial made; the group is left to its owner.
    void destroy();

    std::optional<DialKind> kind() const { return kind_; }
    const platform::DisplayImage* dial() const { return dial_; }
    const platform::DisplayImage* needle() const { return needle_; }
    const platform::DisplayImage* levelNeedle() const { return levelNeedle_; }
    const platform::DisplayText* valueText() const { return value_; }
    const platform::DisplayText* unitCaption() const { return unit_; }
    /// Degrees of level needle per litre (fuel dial).
    double fuelRatio() const { return fuelScale_.ratio(); }

private:
    UIControl_Gauge(std::optional<DialKind> kind, platform::DisplayGroup* parent, const WidgetContext& ctx);

    std::optional<DialKind> kind_;
    FuelLevelScale fuelScale_;
    platform::DisplayImage* dial_ = nullptr;
    platform::DisplayImage* needle_ = nullptr;
    platform::DisplayImage* levelNeedle_ = nullptr;
    platform::DisplayText* value_ = nullptr;
    platform::DisplayText* unit_ = nullptr;
};

} // namespace velkor::widgets
