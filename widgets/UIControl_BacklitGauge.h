#pragma once

#include "platform/Color.h"
#include "platform/DisplayGroup.h"
#include "widgets/DialParts.h"
#include "widgets/WidgetContext.h"

#include <optional>
#include <string_view>

namespace velkor::platform {
class DisplayImage;
class DisplayText;
} // namespace velkor::platform

namespace velkor::widgets {

/// The tinted oil or water dial of the light heads-up display: its face takes the dial colour the user chose for
/// the analog instruments, its markings show light on the black face only, and it reads the temperature unit by
/// itself.
class UIControl_BacklitGauge : public platform::DisplayGroup
{
public:
    /// The dial of `gaugeType` ("oil" or "water") placed at (x, y) inside `parent`, showing the stored colour and
    /// unit at once; null (with a log line) without a parent. Another type builds no elements.
    static UIControl_BacklitGauge* create(std::string_view gaugeType, platform::DisplayGroup* parent,
                                          const WidgetContext& ctx, double x, double y);

    /// Replaces the unit caption's text.
    void setUnitStr(const QString& unit);
    /// Re-reads "AnalogGaugeColor" and "useDegF" and tints face, markings and caption by them.
    void updateOptions();
    /// Redraws the needle and the figure from the model.
    void update(const Telemetry& telemetry);
    /// Removes every element the dial made; the group is left to its owner.
    void destroy();

    const platform::Color& faceColour() const { return face_; }
    const platform::Color& markingsColour() const { return markings_; }
    const platform::DisplayImage* base() const { return base_; }
    const platform::DisplayImage* face() const { return faceImage_; }
    const platform::DisplayImage* markings() const { return markingsImage_; }
    const platform::DisplayImage* needle() const { return needle_; }
    const platform::DisplayText* valueText() const { return value_; }
    const platform::DisplayText* unitCaption() const { return unit_; }

private:
    UIControl_BacklitGauge(std::optional<DialKind> kind, platform::DisplayGroup* parent, const WidgetContext& ctx);

    WidgetContext ctx_;
    std::optional<DialKind> kind_;
    platform::Color face_{1, 1, 1, 1};
    platform::Color markings_{1, 1, 1, 0};
    platform::DisplayImage* base_ = nullptr;
    platform::DisplayImage* faceImage_ = nullptr;
    platform::DisplayImage* markingsImage_ = nullptr;
    platform::DisplayImage* needle_ = nullptr;
    platform::DisplayText* value_ = nullptr;
    platform::DisplayText* unit_ = nullptr;
};

} // namespace velkor::widgets
