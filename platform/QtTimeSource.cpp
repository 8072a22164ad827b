#include "platform/QtTimeSource.h"

#include <QTimer>

#include <algorithm>
#include <limits>

namespace velkor::platform {

QtTimeSource::QtTimeSource()
{
    clock_.start();
}

QtTimeSource::~QtTimeSource()
{
    for (auto& [id, t] : timers_)
        delete t.timer;
    for (QTimer* timer : idle_)
        delete timer;
}

std::int64_t QtTimeSource::nowMs() const
{
    return clock_.elapsed();
}

TimerId QtTimeSource::start(std::int64_t delayMs, std::function<void()> fn, int count)
{
    const TimerId id = next_++;
    QTimer* timer = nullptr;
    if (!idle_.empty()) {
        timer = idle_.back();
        idle_.pop_back();
    } else {
        // Each object is connected once and serves one timer after another.
        timer = new QTimer;
        timer->setTimerType(Qt::PreciseTimer);
        QObject::connect(timer, &QTimer::timeout, timer, [this, timer] { fire(timer); });
        ++made_;
    }
    timer->setInterval(static_cast<int>(std::clamp<std::int64_t>(delayMs, 0, std::numeric_limits<int>::max())));
    timer->setSingleShot(count == 1);
    timers_[id] = Timer{timer, std::max(count, 0), std::move(fn)};
    running_[timer] = id;
    timer->start();
    return id;
}

void QtTimeSource::cancel(TimerId id)
{
    const auto it = timers_.find(id);
    if (it == timers_.end())
        return;
    QTimer* timer = it->second.timer;
    timer->stop();
    // The object may be the one whose timeout is running right now: it is kept, not deleted, and serves the next
    // start.
    running_.erase(timer);
    timers_.erase(it);
    idle_.push_back(timer);
}

void QtTimeSource::fire(QTimer* timer)
{
    const auto running = running_.find(timer);
    if (running == running_.end())
        return;
    const TimerId id = running->second;
    const auto it = timers_.find(id);
    if (it == timers_.end())
        return;
    // The callback may cancel its own timer, or start another on this object: it runs from its own copy.
    if (it->second.remaining == 1) {
        std::function<void()> fn = std::move(it->second.fn);
        cancel(id);
        fn();
        return;
    }
    if (it->second.remaining > 1)
        --it->second.remaining;
    std::function<void()> fn = it->second.fn;
    fn();
}

} // namespace velkor::platform
