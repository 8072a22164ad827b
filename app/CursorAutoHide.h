#pragma once

#include "platform/TimeSource.h"

#include <functional>

namespace velkor {

class DeviceWindow;
struct FrameContext;

/// Hides the desktop's mouse cursor after a few seconds without mouse activity: a repeating 1000 ms tick counts
/// down, a mouse event starts the count again, and the page on screen hears through one show and one hide
/// callback when the cursor appears or goes. bCursorHidden of the frame context follows it.
class CursorAutoHide
{
public:
    static constexpr std::int64_t TICK_MS = 1000;
    static constexpr int COUNTDOWN_AT_START = 5;
    static constexpr int COUNTDOWN_AFTER_MOUSE = 4;

    CursorAutoHide(platform::TimeSource& time, DeviceWindow& window, FrameContext& frame);
    ~CursorAutoHide();
    CursorAutoHide(const CursorAutoHide&) = delete;
    CursorAutoHide& operator=(const CursorAutoHide&) = delete;

    /// Turns mouse-driven hiding on or off.
    void setAutoHide(bool on) { autoHide_ = on; }
    bool autoHide() const { return autoHide_; }
    void setCountdown(int ticks) { countdown_ = ticks; }
    int countdown() const { return countdown_; }
    /// Starts the repeating tick (replacing a running one).
    void startTimer();
    bool timerRunning() const { return timer_ != 0; }

    /// One tick: counts down and hides the cursor at 0.
    void checkCursor();
    /// Movement or a button: the count starts again, and a hidden cursor comes back. Never consumes the event.
    void onMouseEvent();

    /// The page on screen hears when the cursor comes back or goes: one slot each; an empty function clears it.
    void GLOBALFUNC_setShowMouseCursorCallback(std::function<void()> callback) { show_ = std::move(callback); }
    void GLOBALFUNC_setHideMouseCursorCallback(std::function<void()> callback) { hide_ = std::move(callback); }

private:
    void stopTimer();

    platform::TimeSource& time_;
    DeviceWindow& window_;
    FrameContext& frame_;
    bool autoHide_ = false;
    int countdown_ = COUNTDOWN_AT_START;
    platform::TimerId timer_ = 0;
    std::function<void()> show_;
    std::function<void()> hide_;
};

} // namespace velkor
