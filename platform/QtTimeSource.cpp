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
}

std::int64_t QtTimeSource::nowMs() const
{
    return clock_.elapsed();
}

TimerId QtTimeSource::start(std::int64_t delayMs, std::function<void()> fn, int count)
{
    const TimerId id = next_++;
    auto* timer = new QTimer;
    timer->setTimerType(Qt::PreciseTimer);
    timer->setInterval(static_cast<int>(std::clamp<std::int64_t>(delayMs, 0, std::numeric_limits<int>::max())));
    timer->setSingleShot(count == 1);
    QObject::connect(timer, &QTimer::timeout, timer, [this, id] { fire(id); });
    timers_[id] = Timer{timer, std::max(count, 0), std::move(fn)};
    timer->start();
    return id;
}

void QtTimeSource::cancel(TimerId id)
{
    const auto it = timers_.find(id);
    if (it == timers_.end())
        return;
    it->second.timer->stop();
    // The timer may be the one whose timeout is running right now.
    it->second.timer->deleteLater();
    timers_.erase(it);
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
