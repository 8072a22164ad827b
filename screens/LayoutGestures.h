#pragma once

#include "app/FrameInput.h"

#include <cstdint>
#include <optional>

namespace velkor::screens {

/// The touch states of a page with layouts.
enum TouchState
{
    STATE_IDLE = 0,
    STATE_CLICKBEGIN = 1,
    STATE_SWIPING_LEFT = 3,
    STATE_SWIPING_RIGHT = 4,
};

/// A layout step asked for by a gesture.
enum class LayoutStep
{
    None,
    Next,
    Previous,
};

/// What a page's touch callback answers: whether the touch is consumed (an unconsumed end turns the page) and
/// which layout step to take.
struct GestureResult
{
    bool consumed = false;
    LayoutStep step = LayoutStep::None;

    bool operator==(const GestureResult&) const = default;
};

/// The layout gestures of the race page and the light heads-up display: one tracked touch that becomes a swipe
/// once it has moved 20 content units mostly sideways (left: next layout, right: previous), a tap that is left to
/// the frame (which turns the page), and the secondary mouse button, whose release selects the next layout.
class LayoutGestures
{
public:
    /// A touch must move at least this far before it counts as a swipe.
    static constexpr double kSwipeDistance = 20;

    GestureResult onTouch(const TouchInput& event);
    /// A mouse event with the secondary button's state after it; Next on its release.
    LayoutStep onMouse(bool secondaryDown);

    /// "Next" runs 2 -> 1 -> 0 -> 2, "previous" 0 -> 1 -> 2 -> 0.
    static int nextLayout(int layout) { return layout > 0 ? layout - 1 : 2; }
    static int prevLayout(int layout) { return layout < 2 ? layout + 1 : 0; }

    std::optional<std::int64_t> trackedTouch() const { return lastTouchID_; }
    TouchState state() const { return touchState_; }
    bool secondaryHeld() const { return bRightMouseDown_; }

private:
    std::optional<std::int64_t> lastTouchID_;
    TouchState touchState_ = STATE_IDLE;
    bool bRightMouseDown_ = false;
};

} // namespace velkor::screens
