#pragma once

#include "model/TimerService.h"
#include "platform/TimeSource.h"

namespace velkor {

/// The model's timers served by the platform's time source.
class PlatformTimers : public TimerService
{
public:
    explicit PlatformTimers(platform::TimeSource& time) : time_(time) {}

    Id start(std::int64_t delayMs, std::function<void()> fn, int count = 1) override
    {
        return time_.start(delayMs, std::move(fn), count);
    }
    void cancel(Id id) override { time_.cancel(id); }

private:
    platform::TimeSource& time_;
};

} // namespace velkor
