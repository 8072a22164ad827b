#pragma once

#include "platform/DisplayGroup.h"
#include "widgets/CornerRules.h"
#include "widgets/LifeBox.h"
#include "widgets/WidgetContext.h"

#include <array>
#include <optional>

namespace velkor::platform {
class DisplayImage;
class DisplayText;
} // namespace velkor::platform

namespace velkor::widgets {

/// The brake panel: for each corner a brake disc tinted by its temperature band, its temperature, and a box that
/// fills with the remaining brake life.
class UIControl_Brakes : public platform::DisplayGroup
{
public:
    static constexpr double kDefaultGap = 70;

    /// The panel inside `parent` with its corners at (+-xGap, +-yGap); null (with a log line) without a parent.
    static UIControl_Brakes* create(platform::DisplayGroup* parent, const WidgetContext& ctx,
                                    std::optional<double> xGap = std::nullopt,
                                    std::optional<double> yGap = std::nullopt);

    /// Moves boxes, fills, discs and texts to the new gaps.
    void setGap(double xGap, double yGap);
    /// The brake band; `unit` is accepted and not shown.
    void setBrakeTempRange(double low, double high, const QString& unit = {});
    /// Has no effect.
    void setOptions(bool useDegF, bool useBar);
    /// iRacing hides the temperatures; every other game shows them.
    void setView();
    /// Redraws the four corners from the model.
    void update(const Telemetry& telemetry);
    /// Removes every display object of the panel.
    void destroy();

    struct CornerItems
    {
        std::optional<LifeBox> box;
        platform::DisplayImage* disc = nullptr;
        platform::DisplayText* temperature = nullptr;
    };
    const CornerItems& corner(Corner c) const { return corners_[static_cast<std::size_t>(c)]; }

private:
    UIControl_Brakes(platform::DisplayGroup* parent, const WidgetContext& ctx, double xGap, double yGap);
    CornerItems& items(Corner c) { return corners_[static_cast<std::size_t>(c)]; }

    WidgetContext ctx_;
    TempBand band_ = kDefaultBrakeBand;
    bool destroyed_ = false;
    std::array<CornerItems, 4> corners_{};
};

} // namespace velkor::widgets
