/*
 * Turns touch and mouse events into layout steps. A touch is tracked from its start, classified
 * while it moves and answered when it ends, so a touch yields a step only at the end of a swipe.
 * The mouse path keeps its own held flag and shares no state with the touch path.
 */
#include "screens/LayoutGestures.h"

#include <cmath>

namespace velkor::screens {

GestureResult LayoutGestures::onTouch(const TouchInput& event)
{
    if (lastTouchID_ && *lastTouchID_ != event.id) {
        // A second finger: stop tracking; from here on neither touch is consumed.
        lastTouchID_.reset();
        return {true, LayoutStep::None};
    }
    if (!lastTouchID_ && event.phase != TouchPhase::Began)
        return {false, LayoutStep::None};

    switch (event.phase) {
    case TouchPhase::Began:
        lastTouchID_ = event.id;
        touchState_ = STATE_CLICKBEGIN;
        return {true, LayoutStep::None};
    case TouchPhase::Moved:
        if (touchState_ == STATE_CLICKBEGIN) {
            const double dx = event.x - event.xStart;
            const double dy = event.y - event.yStart;
            // The direction is fixed by the first move that qualifies; moving back later does not
            // change it. With dx -25 and dy 10 the distance is about 26.9, so this is a left
            // swipe; dx 12 and dy 16 reach 20 but are too steep, so the touch still ends as a tap.
            if (std::sqrt(dx * dx + dy * dy) >= kSwipeDistance && std::abs(dx) > std::abs(dy))
                touchState_ = dx < 0 ? STATE_SWIPING_LEFT : STATE_SWIPING_RIGHT;
        }
        return {true, LayoutStep::None};
    case TouchPhase::Ended:
        lastTouchID_.reset();
        switch (touchState_) {
        case STATE_CLICKBEGIN:
            return {false, LayoutStep::None};
        case STATE_SWIPING_LEFT:
            return {true, LayoutStep::Next};
        case STATE_SWIPING_RIGHT:
            return {true, LayoutStep::Previous};
        case STATE_IDLE:
            break;
        }
        touchState_ = STATE_IDLE;
        return {true, LayoutStep::None};
    case TouchPhase::Cancelled:
        break;
    }
    // A cancelled touch stays tracked until a touch of another id clears it.
    return {true, LayoutStep::None};
}

LayoutStep LayoutGestures::onMouse(bool secondaryDown)
{
    // Only changes count: down, down, up gives None, None, Next.
    if (secondaryDown && !bRightMouseDown_) {
        bRightMouseDown_ = true;
    } else if (!secondaryDown && bRightMouseDown_) {
        bRightMouseDown_ = false;
        return LayoutStep::Next;
    }
    return LayoutStep::None;
}

} // namespace velkor::screens
