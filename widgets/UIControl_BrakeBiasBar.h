#pragma once

#include "platform/DisplayGroup.h"

namespace velkor::platform {
class DisplayRect;
class DisplayText;
} // namespace velkor::platform

namespace velkor::widgets {

struct WidgetContext;

/// The brake bias as a marker on a horizontal track, with the front share at the left end ("F - 50%") and the
/// rear share at the right end ("50% - R").
class UIControl_BrakeBiasBar : public platform::DisplayGroup
{
public:
    /// A track of w x h; the group's origin at (x, y + h/2) inside `parent`. Null (with a log line) without a
    /// parent.
    static UIControl_BrakeBiasBar* create(platform::DisplayGroup* parent, const WidgetContext& ctx, double x, double y,
                                          double w, double h);

    /// `frontBias`: the front share 0 to 1 (the model's `brakeBias`, -1 when the game sends none). The labels
    /// clamp it to 0..100 %, the marker follows it unclamped; a value that is not a number is ignored.
    void update(double frontBias);
    /// Removes every element the control made; the group is left to its owner.
    void destroy();

    const platform::DisplayRect* track() const { return track_; }
    const platform::DisplayRect* marker() const { return marker_; }
    const platform::DisplayText* frontLabel() const { return front_; }
    const platform::DisplayText* rearLabel() const { return rear_; }

private:
    UIControl_BrakeBiasBar(platform::DisplayGroup* parent, const WidgetContext& ctx, double w, double h);

    double width_;
    platform::DisplayRect* track_ = nullptr;
    platform::DisplayRect* marker_ = nullptr;
    platform::DisplayText* front_ = nullptr;
    platform::DisplayText* rear_ = nullptr;
};

} // namespace velkor::widgets
