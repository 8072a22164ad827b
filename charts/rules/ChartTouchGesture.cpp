/*
 * Sorts the moves of one finger into a tap, a vertical scroll or a swipe. A began event stores the
 * start point, moves are measured against it until one axis wins, and later moves then report
 * scroll steps. Lifting the finger ends the following but leaves the decided state to be read.
 */
#include "charts/rules/ChartTouchGesture.h"

#include <cmath>

namespace velkor::charts {

int ChartTouchGesture::isSwiping() const
{
    if (state_ == State::SwipingRight)
        return 1;
    if (state_ == State::SwipingLeft)
        return -1;
    return 0;
}

ChartTouchGesture::Outcome ChartTouchGesture::touch(GesturePhase phase, std::int64_t id, double x, double y)
{
    // A second finger ends the following; what the first touch decided stays.
    if (followed_ && *followed_ != id) {
        followed_.reset();
        return {true, std::nullopt};
    }
    if (!followed_ && phase != GesturePhase::Began)
        return {false, std::nullopt};

    switch (phase) {
    case GesturePhase::Began:
        followed_ = id;
        state_ = State::ClickBegin;
        startX_ = x;
        startY_ = y;
        lastY_ = y;
        return {true, std::nullopt};
    case GesturePhase::Moved: {
        if (state_ == State::ClickBegin) {
            const double dx = x - startX_;
            const double dy = y - startY_;
            if (std::hypot(dx, dy) < kDecideDistance)
                return {true, std::nullopt};
            // Equal axes decide nothing, so the next move tries again.
            if (std::fabs(dy) > std::fabs(dx)) {
                state_ = State::ScrollTiming;
            } else if (std::fabs(dx) > std::fabs(dy)) {
                // The state names run against the finger: x from 100 to 70 gives dx = -30 and
                // SwipingRight, which isSwiping() reports as 1.
                state_ = dx < 0 ? State::SwipingRight : State::SwipingLeft;
            }
        }
        if (state_ == State::ScrollTiming) {
            // lastY_ still holds the start until scrolling is decided, so y going 100, 110, 125
            // gives a first step of 25.
            const double by = y - lastY_;
            lastY_ = y;
            return {true, by};
        }
        return {true, std::nullopt};
    }
    case GesturePhase::Ended: {
        followed_.reset();
        // A tap ends unconsumed, so the frame may turn the page.
        return {state_ != State::ClickBegin, std::nullopt};
    }
    case GesturePhase::Cancelled:
        break;
    }
    return {true, std::nullopt};
}

} // namespace velkor::charts
