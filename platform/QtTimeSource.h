#pragma once

#include "platform/TimeSource.h"

#include <QElapsedTimer>

#include <cstddef>
#include <map>
#include <unordered_map>
#include <vector>

class QTimer;

namespace velkor::platform {

/// The real time source: a monotonic clock from the moment it was made, and timers of the Qt event loop.
class QtTimeSource : public TimeSource
{
public:
    QtTimeSource();
    ~QtTimeSource() override;
    QtTimeSource(const QtTimeSource&) = delete;
    QtTimeSource& operator=(const QtTimeSource&) = delete;

    std::int64_t nowMs() const override;
    TimerId start(std::int64_t delayMs, std::function<void()> fn, int count = 1) override;
    void cancel(TimerId id) override;

    /// Timer objects made so far: a finished or cancelled timer's object is reused by the next start, so a poll
    /// that re-arms itself every millisecond keeps using the same one.
    std::size_t timerObjects() const { return made_; }

private:
    struct Timer
    {
        QTimer* timer;
        int remaining; // 0: forever
        std::function<void()> fn;
    };

    void fire(QTimer* timer);

    QElapsedTimer clock_;
    TimerId next_ = 1;
    std::map<TimerId, Timer> timers_;
    std::vector<QTimer*> idle_;
    std::unordered_map<const QTimer*, TimerId> running_; ///< the timer each running object serves
    std::size_t made_ = 0;
};

} // namespace velkor::platform
