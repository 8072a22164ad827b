#pragma once

#include "platform/Color.h"

namespace velkor::platform {
class DisplayGroup;
class DisplayRect;
} // namespace velkor::platform

namespace velkor::widgets {

/// The box of the brake and suspension panels: 120 x 110, black with a grey outline, and a life fill that grows
/// upwards from just inside the bottom edge to the shown share of 108 units.
class LifeBox
{
public:
    static constexpr double kWidth = 120;
    static constexpr double kHeight = 110;
    static constexpr double kFullFill = 108;
    /// The fill of a box with all its life left.
    static constexpr platform::Color kIntactFill{1, 1, 1, 0.12};
    static constexpr platform::Color kIntactBox{0, 0, 0, 1};

    /// Adds the box and its (full) fill to `parent`; the box is not an object itself.
    explicit LifeBox(platform::DisplayGroup* parent);

    /// Centres the box on (x, y).
    void setCentre(double x, double y);
    /// Fills `shown` per cent of the box in `fill` and paints the box `box`.
    void show(int shown, const platform::Color& fill, const platform::Color& box);
    /// Removes the box and the fill.
    void destroy();

    const platform::DisplayRect* box() const { return box_; }
    const platform::DisplayRect* fill() const { return fill_; }

private:
    platform::DisplayRect* box_ = nullptr;
    platform::DisplayRect* fill_ = nullptr;
};

} // namespace velkor::widgets
