#pragma once

#include "platform/DisplayGroup.h"
#include "widgets/CornerRules.h"
#include "widgets/LifeBox.h"
#include "widgets/WidgetContext.h"

#include <array>
#include <optional>

namespace velkor::platform {
class DisplayImage;
} // namespace velkor::platform

namespace velkor::widgets {

/// The suspension panel: for each corner a shock absorber in a box that fills with the remaining suspension life
/// in four colour steps, and a cross over the shock absorber when it is nearly destroyed.
class UIControl_Suspension : public platform::DisplayGroup
{
public:
    static constexpr double kDefaultGap = 70;

    /// The panel inside `parent` with its corners at (+-xGap, +-yGap); null (with a log line) without a parent.
    static UIControl_Suspension* create(platform::DisplayGroup* parent, const WidgetContext& ctx,
                                        std::optional<double> xGap = std::nullopt,
                                        std::optional<double> yGap = std::nullopt);

    /// Moves boxes, fills, shock absorbers and crosses to the new gaps.
    void setGap(double xGap, double yGap);
    /// Has no effect.
    void setOptions(bool useDegF, bool useBar);
    /// Redraws the four corners from the model.
    void update(const Telemetry& telemetry);
    /// Removes every display object of the panel.
    void destroy();

    struct CornerItems
    {
        std::optional<LifeBox> box;
        platform::DisplayImage* shock = nullptr;
        platform::DisplayImage* cross = nullptr;
    };
    const CornerItems& corner(Corner c) const { return corners_[static_cast<std::size_t>(c)]; }

private:
    UIControl_Suspension(platform::DisplayGroup* parent, const WidgetContext& ctx, double xGap, double yGap);
    CornerItems& items(Corner c) { return corners_[static_cast<std::size_t>(c)]; }

    bool destroyed_ = false;
    std::array<CornerItems, 4> corners_{};
};

} // namespace velkor::widgets
