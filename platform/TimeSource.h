#pragma once

#include <cstdint>
#include <functional>

namespace velkor::platform {

using TimerId = std::uint64_t;

/// The one source of time for the app: a millisecond clock and timers. Everything that waits
/// goes through it, so tests can replace it with FakeTimeSource and step time without sleeping.
class TimeSource
{
public:
    virtual ~TimeSource() = default;

    /// Milliseconds since an arbitrary start; never goes backwards.
    virtual std::int64_t nowMs() const = 0;

    /// Calls fn after delayMs, then every delayMs again, `count` times in all (0: until cancelled).
    /// Returns an id that is never 0.
    virtual TimerId start(std::int64_t delayMs, std::function<void()> fn, int count = 1) = 0;

    /// Cancels a pending timer; unknown or finished ids are ignored. Safe inside the timer's own callback.
    virtual void cancel(TimerId id) = 0;
};

} // namespace velkor::platform
