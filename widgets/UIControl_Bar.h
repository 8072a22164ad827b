#pragma once

#include "platform/Color.h"
#include "platform/DisplayGroup.h"
#include "widgets/CornerRules.h"

#include <optional>

namespace velkor::platform {
class DisplayRect;
class DisplayText;
} // namespace velkor::platform

namespace velkor::widgets {

struct WidgetContext;

/// A small vertical level bar that fills from the bottom with what is left of something (wear, damage, fuel
/// used), as a whole percentage in a normal, warning or critical colour. The group's origin is the bottom centre
/// of the bar.
class UIControl_Bar : public platform::DisplayGroup
{
public:
    /// A bar of w x h centred on (x, y) inside `parent`; null (with a log line) without a parent.
    static UIControl_Bar* create(platform::DisplayGroup* parent, const WidgetContext& ctx, double x, double y, double w,
                                 double h);

    /// Shows 100 - wearPercent x modifier (whole, 0..100). A flag that is given decides its state instead of the
    /// threshold. Nothing is redrawn while the whole percentage stays the same, whatever the flags say.
    void update(double wearPercent, std::optional<bool> warning = std::nullopt,
                std::optional<bool> critical = std::nullopt);

    /// The factor applied to later values (2 for half tyre wear).
    void setModifier(double modifier) { modifier_ = modifier; }
    /// The warning threshold and, when given, the warning colour; shown at the next update that draws.
    void setWarning(double percent, std::optional<platform::Color> colour = std::nullopt);
    /// The critical threshold and, when given, the critical colour.
    void setCritical(double percent, std::optional<platform::Color> colour = std::nullopt);
    /// Hides the percentage text; only hideText(false) shows it.
    void hideText(bool hide = true);
    /// A new full height; the bottom stays and the fill shows the last percentage of the new height at once.
    void setBarHeight(double height);
    /// Removes the frame, the fill and the text; the owner removes the group.
    void destroy();

    /// The last percentage drawn; nothing before the first update.
    std::optional<int> shown() const { return shown_; }
    LifeState state() const { return state_; }
    double barHeight() const { return height_; }
    const platform::DisplayRect* frame() const { return frame_; }
    const platform::DisplayRect* fill() const { return fill_; }
    const platform::DisplayText* text() const { return text_; }

private:
    UIControl_Bar(platform::DisplayGroup* parent, const WidgetContext& ctx, double w, double h);
    void applyFillHeight();

    LifeThresholds thresholds_;
    double modifier_ = 1;
    std::optional<int> shown_;
    LifeState state_ = LifeState::Normal;
    double height_;
    platform::Color warningColour_;
    platform::Color criticalColour_;
    platform::DisplayRect* frame_ = nullptr;
    platform::DisplayRect* fill_ = nullptr;
    platform::DisplayText* text_ = nullptr;
};

} // namespace velkor::widgets
