/*
 * Passes application touches to a chart's gesture while the listener is on. The stored listener id
 * doubles as the on/off state: enabling saves it, disabling removes the listener by it and sets it
 * back to zero. Each event goes through the phase translation before the gesture, whose answer is
 * handed back.
 */
#include "charts/ChartTouchListener.h"

#include "platform/Input.h"
#include "platform/TouchEvent.h"

namespace velkor::charts {

std::optional<GesturePhase> gesturePhase(platform::TouchPhase phase)
{
    switch (phase) {
    case platform::TouchPhase::Began:
        return GesturePhase::Began;
    case platform::TouchPhase::Moved:
        return GesturePhase::Moved;
    case platform::TouchPhase::Ended:
        return GesturePhase::Ended;
    case platform::TouchPhase::Cancelled:
        return GesturePhase::Cancelled;
    }
    // A value outside the four phases gives nothing, which makes `handle` answer false without
    // calling the gesture.
    return std::nullopt;
}

bool ChartTouchListener::enable()
{
    if (listener_ != 0 || input_ == nullptr)
        return false;
    // The lambda keeps only a weak reference to the token, so after this object's end the expired
    // check stops it before it uses `this`.
    listener_ = input_->addTouchListener(
        [this, alive = std::weak_ptr<int>(alive_)](platform::TouchEvent& e) { return !alive.expired() && handle(e); });
    return true;
}

bool ChartTouchListener::disable()
{
    if (listener_ == 0 || input_ == nullptr)
        return false;
    input_->removeTouchListener(listener_);
    listener_ = 0;
    return true;
}

bool ChartTouchListener::handle(const platform::TouchEvent& event) const
{
    const std::optional<GesturePhase> phase = gesturePhase(event.phase);
    return phase && gesture_(*phase, event.id, event.x, event.y);
}

} // namespace velkor::charts
