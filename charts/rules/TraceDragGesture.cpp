/*
 * Tells a tap from a sideways drag by following one touch id from its start to its end. Each event
 * returns whether it was consumed and, while dragging, the shift for the caller to apply.
 */
#include "charts/rules/TraceDragGesture.h"

#include <cmath>

namespace velkor::charts {

TraceDragGesture::Outcome TraceDragGesture::touch(GesturePhase phase, std::int64_t id, double x, double y)
{
    // Another finger ends the following.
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
        lastX_ = x;
        return {true, std::nullopt};
    case GesturePhase::Moved:
        if (state_ == State::ClickBegin && std::hypot(x - startX_, y - startY_) >= kDragDistance)
            state_ = State::ScrollGraph;
        if (state_ == State::ScrollGraph) {
            // The first shift includes the distance covered before the drag was recognised, as
            // lastX_ still holds the start: from 100 through 105 to 112 it is 12.
            const double by = x - lastX_;
            lastX_ = x;
            return {true, by};
        }
        return {true, std::nullopt};
    case GesturePhase::Ended: {
        followed_.reset();
        const bool dragged = state_ != State::ClickBegin;
        state_ = State::Idle;
        return {dragged, std::nullopt};
    }
    case GesturePhase::Cancelled:
        break;
    }
    return {true, std::nullopt};
}

} // namespace velkor::charts
