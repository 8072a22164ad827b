#pragma once

#include <cstdint>
#include <functional>

namespace velkor {

/// Timers for the Qt-free code. The app adapts its platform time source to this; tests step a fake.
class TimerService
{
public:
    using Id = std::uint64_t;

    virtual ~TimerService() = default;

    /// Calls fn after delayMs, then every delayMs again, `count` times in all (0: until cancelled).
    /// Returns an id that is never 0.
    virtual Id start(std::int64_t delayMs, std::function<void()> fn, int count = 1) = 0;

    /// Cancels a pending timer; unknown or finished ids are ignored. Safe inside the timer's own callback.
    virtual void cancel(Id id) = 0;
};

} // namespace velkor
