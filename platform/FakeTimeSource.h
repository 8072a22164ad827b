#pragma once

#include "platform/TimeSource.h"

#include <map>

namespace velkor::platform {

/// A time source that only moves when told to. Timers fire in due order while advancing.
class FakeTimeSource : public TimeSource
{
public:
    std::int64_t nowMs() const override { return now_; }
    TimerId start(std::int64_t delayMs, std::function<void()> fn, int count = 1) override;
    void cancel(TimerId id) override;

    /// Moves the clock forward by ms, firing every timer that falls due on the way.
    void advance(std::int64_t ms);

    /// Number of timers still pending.
    std::size_t pending() const { return timers_.size(); }

private:
    struct Timer
    {
        std::int64_t due;
        std::int64_t interval;
        int remaining; // 0: forever
        std::function<void()> fn;
    };

    std::int64_t now_ = 0;
    TimerId next_ = 1;
    std::map<TimerId, Timer> timers_;
};

} // namespace velkor::platform
