/*
 * While auto-hide is on, mouse events refill a count that timer ticks lower; at zero the cursor is
 * hidden and the timer stops, until the next mouse event shows the cursor and starts it again.
 */
#include "app/CursorAutoHide.h"

#include "app/DeviceWindow.h"
#include "app/FrameContext.h"

namespace velkor {

CursorAutoHide::CursorAutoHide(platform::TimeSource& time, DeviceWindow& window, FrameContext& frame)
    : time_(time), window_(window), frame_(frame)
{}

CursorAutoHide::~CursorAutoHide()
{
    // The tick callback captures this object, so it must not outlive it.
    stopTimer();
}

void CursorAutoHide::startTimer()
{
    stopTimer();
    timer_ = time_.start(
        TICK_MS, [this] { checkCursor(); }, 0);
}

void CursorAutoHide::stopTimer()
{
    time_.cancel(timer_);
    timer_ = 0;
}

void CursorAutoHide::checkCursor()
{
    --countdown_;
    if (countdown_ > 0)
        return;
    window_.setCursorVisible(false);
    frame_.bCursorHidden = true;
    stopTimer();
    // A copy: the callback may clear its own slot.
    if (const auto hide = hide_)
        hide();
}

void CursorAutoHide::onMouseEvent()
{
    if (!autoHide_)
        return;
    // Refilled even while the cursor is visible: from 4, the fourth tick reaches 0 and hides it.
    countdown_ = COUNTDOWN_AFTER_MOUSE;
    if (!frame_.bCursorHidden)
        return;
    frame_.bCursorHidden = false;
    window_.setCursorVisible(true);
    stopTimer();
    if (const auto show = show_)
        show();
    startTimer();
}

} // namespace velkor
