#pragma once

#include <cstdint>
#include <string_view>

namespace velkor::platform {

class DisplayObject;

/// Identifies one finger (or the mouse) for the whole of its touch.
using TouchId = std::int64_t;

/// The id of the touch synthesized from the mouse; real touch points get ids from 1.
inline constexpr TouchId kMouseTouchId = 0;

enum class TouchPhase
{
    Began,
    Moved,
    Ended,
    Cancelled,
};

/// "began", "moved", "ended" or "cancelled".
std::string_view touchPhaseName(TouchPhase phase);

/// Where touch capture is kept; the input router implements it.
class TouchFocus
{
public:
    virtual ~TouchFocus() = default;
    /// From now on every event of touch `id` goes to `object` first, until released or the touch ends.
    virtual void capture(TouchId id, DisplayObject* object) = 0;
    virtual void release(TouchId id) = 0;
    virtual DisplayObject* captured(TouchId id) const = 0;
};

/// One touch event. Positions are in content units of the stage.
struct TouchEvent
{
    TouchPhase phase = TouchPhase::Began;
    TouchId id = kMouseTouchId;
    double x = 0;
    double y = 0;
    double xStart = 0; ///< where this touch began
    double yStart = 0;
    std::int64_t timeMs = 0;
    /// The object whose listener is being called; null for application-level listeners.
    DisplayObject* target = nullptr;
    TouchFocus* focus = nullptr;

    /// Keeps the rest of this touch on `target` (the button and the slider hold their touch this way).
    void capture() const
    {
        if (focus && target)
            focus->capture(id, target);
    }
    /// Gives up a capture of this touch.
    void release() const
    {
        if (focus)
            focus->release(id);
    }
    bool isCaptured() const { return focus && focus->captured(id) != nullptr; }
};

} // namespace velkor::platform
