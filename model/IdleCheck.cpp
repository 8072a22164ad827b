/*
 * Counts down on a repeating timer, gives screen sleep back when the countdown is used up, and
 * takes it away again in wake().
 */
#include "model/IdleCheck.h"

#include "base/Log.h"

namespace velkor {

IdleCheck::IdleCheck(TimerService& timers, ScreenSleepControl& screen, std::function<void()> onIdle)
    : timers_(timers), screen_(screen), onIdle_(std::move(onIdle))
{}

IdleCheck::~IdleCheck()
{
    // The timer's callback captures this object, so it must be cancelled before the object goes.
    stop();
}

void IdleCheck::start(int checks)
{
    // Restarting without this would leave two timers lowering one countdown.
    stop();
    countdown_ = checks;
    timer_ = timers_.start(
        IDLE_CHECK_PERIOD_MS, [this] { check(); }, 0);
}

void IdleCheck::stop()
{
    if (timer_ != 0) {
        timers_.cancel(timer_);
        timer_ = 0;
    }
}

void IdleCheck::wake()
{
    if (idleEnabled_) {
        screen_.setSleepAllowed(false);
        idleEnabled_ = false;
    }
}

void IdleCheck::check()
{
    if (countdown_ > 0) {
        --countdown_;
        return;
    }
    screen_.setSleepAllowed(true);
    idleEnabled_ = true;
    logLine("System Idle Timer Re-enabled, no TX activity in 60 seconds");
    if (onIdle_) {
        onIdle_();
    }
}

} // namespace velkor
