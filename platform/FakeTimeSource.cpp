#include "platform/FakeTimeSource.h"

#include <algorithm>

namespace velkor::platform {

TimerId FakeTimeSource::start(std::int64_t delayMs, std::function<void()> fn, int count)
{
    const std::int64_t interval = std::max<std::int64_t>(delayMs, 0);
    const TimerId id = next_++;
    timers_[id] = Timer{now_ + interval, interval, std::max(count, 0), std::move(fn)};
    return id;
}

void FakeTimeSource::cancel(TimerId id)
{
    timers_.erase(id);
}

void FakeTimeSource::advance(std::int64_t ms)
{
    const std::int64_t target = now_ + std::max<std::int64_t>(ms, 0);
    for (;;) {
        // The earliest due timer; ties go to the one started first.
        auto next = timers_.end();
        for (auto it = timers_.begin(); it != timers_.end(); ++it) {
            if (it->second.due <= target && (next == timers_.end() || it->second.due < next->second.due))
                next = it;
        }
        if (next == timers_.end())
            break;
        now_ = std::max(now_, next->second.due);
        auto fn = next->second.fn;
        if (next->second.remaining == 1) {
            timers_.erase(next);
        } else {
            if (next->second.remaining > 1)
                --next->second.remaining;
            // A zero interval still moves forward so a repeating timer cannot spin forever.
            next->second.due += std::max<std::int64_t>(next->second.interval, 1);
        }
        fn();
    }
    now_ = target;
}

} // namespace velkor::platform
