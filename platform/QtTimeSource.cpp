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
        timer = new QTimer;
        timer->setTimerType(Qt::PreciseTimer);
        ++made_;
    }
    timer->setInterval(static_cast<int>(std::clamp<std::int64_t>(delayMs, 0, std::numeric_limits<int>::max())));
    timer->setSingleShot(count == 1);
    const QMetaObject::Connection connection =
        QObject::connect(timer, &QTimer::timeout, timer, [this, id] { fire(id); });
    timers_[id] = Timer{timer, std::max(count, 0), std::move(fn), connection};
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
    QObject::disconnect(it->second.connection);
    timers_.erase(it);
    idle_.push_back(timer);
}

void QtTimeSource::fire(TimerId id)
{
    const auto it = timers_.find(id);
    if (it == timers_.end())
        return;
    auto fn = it->second.fn; // the callback may cancel its own timer
    if (it->second.remaining == 1) {
        cancel(id);
    } else if (it->second.remaining > 1) {
        --it->second.remaining;
    }
    fn();
}

} // namespace velkor::platform
