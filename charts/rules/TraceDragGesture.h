#pragma once

#include "charts/rules/ChartTouchGesture.h"

#include <cstdint>
#include <optional>

namespace velkor::charts {

/// The trace graph's sideways drag: the graph follows one touch; once it has moved 10 units from where it began
/// it scrolls by each change of x. A tap (a touch that never got that far) ends unconsumed, so the page beneath
/// may take it; a drag is consumed. A cancelled touch is consumed and stays followed: the next touch, having
/// another id, only ends the following.
class TraceDragGesture
{
public:
    enum class State
    {
        Idle = 0,
        ClickBegin = 1,
        ScrollGraph = 2,
    };

    static constexpr double kDragDistance = 10;

    struct Outcome
    {
        bool handled = false;
        /// The sideways shift to apply to the content (only while dragging).
        std::optional<double> scrollBy;
    };

    Outcome touch(GesturePhase phase, std::int64_t id, double x, double y);

    State state() const { return state_; }
    std::optional<std::int64_t> followed() const { return followed_; }

private:
    State state_ = State::Idle;
    std::optional<std::int64_t> followed_;
    double startX_ = 0;
    double startY_ = 0;
    double lastX_ = 0;
};

} // namespace velkor::charts
