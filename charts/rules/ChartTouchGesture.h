#pragma once

#include <cstdint>
#include <optional>

namespace velkor::charts {

/// The phases of one touch as the gesture sees them.
enum class GesturePhase
{
    Began,
    Moved,
    Ended,
    Cancelled,
};

/// The touch gesture the timing charts share: the chart follows one touch; a move of 20 units or more from where it
/// began decides by its larger axis between scrolling and a swipe. The outcome lasts past the touch's end until the
/// next touch begins, so the page reads it while it handles that touch's "ended".
class ChartTouchGesture
{
public:
    enum class State
    {
        Idle = 0,
        ClickBegin = 1,
        ScrollTiming = 2,
        SwipingLeft = 3,  ///< the finger moved right
        SwipingRight = 4, ///< the finger moved left
    };

    static constexpr double kDecideDistance = 20;

    /// What one touch event asks of the chart.
    struct Outcome
    {
        bool handled = false;
        /// The vertical drag to apply to the lines (only while scrolling).
        std::optional<double> scrollBy;
    };

    Outcome touch(GesturePhase phase, std::int64_t id, double x, double y);

    State state() const { return state_; }
    bool isScrolling() const { return state_ == State::ScrollTiming; }
    /// 1 when the finger moved left, -1 when it moved right, else 0.
    int isSwiping() const;
    /// The touch being followed; nothing for none.
    std::optional<std::int64_t> followed() const { return followed_; }

private:
    State state_ = State::Idle;
    std::optional<std::int64_t> followed_;
    double startX_ = 0;
    double startY_ = 0;
    double lastY_ = 0;
};

} // namespace velkor::charts
