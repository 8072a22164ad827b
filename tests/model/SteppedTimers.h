/*
 * Test doubles that replace real time and the real screen setting. Timers wait in a map by id
 * until advance moves the clock, running each due callback on the caller's stack. With start(100,
 * fn, 2), advance(250) calls fn at 100 and 200, drops the timer and leaves the clock at 250.
 */
#pragma once

#include "model/ScreenSleepControl.h"
#include "model/TimerService.h"

#include <map>
#include <vector>

namespace velkor::test {

/// A timer service whose clock moves only when told to; due timers fire in order while advancing.
class SteppedTimers : public TimerService
{
public:
    Id start(std::int64_t delayMs, std::function<void()> fn, int count = 1) override
    {
        const Id id = next_++;
        timers_[id] = Timer{now_ + delayMs, delayMs, count, std::move(fn)};
        return id;
    }

    void cancel(Id id) override { timers_.erase(id); }

    void advance(std::int64_t ms)
    {
        const std::int64_t end = now_ + ms;
        for (;;) {
            auto due = timers_.end();
            for (auto it = timers_.begin(); it != timers_.end(); ++it) {
                // The strict comparison lets the lowest id win a tie, so timers due together fire
                // in the order they were started.
                if (it->second.due <= end && (due == timers_.end() || it->second.due < due->second.due)) {
                    due = it;
                }
            }
            if (due == timers_.end()) {
                break;
            }
            now_ = due->second.due;
            // The callback is copied because the entry may be erased before the call, or by the
            // callback cancelling itself.
            auto fn = due->second.fn;
            if (due->second.remaining == 1) {
                timers_.erase(due);
            } else {
                // A count of 0 or less is never lowered, so such a timer repeats until cancelled.
                if (due->second.remaining > 1) {
                    --due->second.remaining;
                }
                due->second.due += due->second.interval;
            }
            fn();
        }
        now_ = end;
    }

    std::int64_t now() const { return now_; }
    std::size_t pending() const { return timers_.size(); }

private:
    struct Timer
    {
        std::int64_t due;
        std::int64_t interval;
        int remaining;
        std::function<void()> fn;
    };
    std::int64_t now_ = 0;
    Id next_ = 1;
    std::map<Id, Timer> timers_;
};

/// Records every change of the screen-sleep setting.
class RecordingScreenSleep : public ScreenSleepControl
{
public:
    void setSleepAllowed(bool allowed) override { calls.push_back(allowed); }
    std::vector<bool> calls;
};

} // namespace velkor::test
