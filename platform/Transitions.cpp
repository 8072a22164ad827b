/*
 * Animates numeric properties of display objects over time. to() records a transition and starts a
 * one-shot timer for its end, while one repeating ticker shared by all transitions drives the
 * frames. Both call tick(), which works out values from the clock rather than by counting calls,
 * so a late or extra call still gives the value for that moment. Each change to running_ is
 * followed by updateTicker(), which keeps the ticker only while something runs.
 */
#include "platform/Transitions.h"

#include "platform/DisplayObject.h"

#include <algorithm>
#include <array>
#include <vector>

namespace velkor::platform {
namespace {

enum Prop
{
    X,
    Y,
    Alpha,
    Rotation,
    XScale,
    YScale,
    PropCount,
};

// The order must match Prop, since tick() indexes this array by it; an empty optional leaves that
// property untouched.
std::array<std::optional<double>, PropCount> targets(const TransitionSpec& s)
{
    return {s.x, s.y, s.alpha, s.rotation, s.xScale, s.yScale};
}

double read(const DisplayObject& o, int prop)
{
    switch (prop) {
    case X:
        return o.x();
    case Y:
        return o.y();
    case Alpha:
        return o.alpha();
    case Rotation:
        return o.rotation();
    case XScale:
        return o.xScale();
    default:
        return o.yScale();
    }
}

void write(DisplayObject& o, int prop, double v)
{
    switch (prop) {
    case X:
        o.setX(v);
        break;
    case Y:
        o.setY(v);
        break;
    case Alpha:
        o.setAlpha(v);
        break;
    case Rotation:
        o.setRotation(v);
        break;
    case XScale:
        o.setXScale(v);
        break;
    default:
        o.setYScale(v);
        break;
    }
}

} // namespace

Transitions::Transitions(TimeSource& time) : time_(time)
{}

Transitions::~Transitions()
{
    // The timer callbacks capture `this`, so none may stay pending once the object is gone.
    for (const auto& [id, r] : running_)
        time_.cancel(r.endTimer);
    time_.cancel(ticker_);
}

TransitionId Transitions::to(DisplayObject* target, TransitionSpec spec)
{
    if (!target)
        return 0;
    const TransitionId id = next_++;
    Running r;
    r.target = target;
    r.spec = std::move(spec);
    r.spec.timeMs = std::max<std::int64_t>(r.spec.timeMs, 0);
    r.spec.delayMs = std::max<std::int64_t>(r.spec.delayMs, 0);
    r.startMs = time_.nowMs();
    // A frame may fall just short of the end; this timer lands the last step on the exact end time.
    r.endTimer = time_.start(r.spec.delayMs + r.spec.timeMs, [this] { tick(); });
    running_.emplace(id, std::move(r));
    updateTicker();
    return id;
}

void Transitions::cancel(TransitionId id)
{
    const auto it = running_.find(id);
    if (it == running_.end())
        return;
    time_.cancel(it->second.endTimer);
    running_.erase(it);
    updateTicker();
}

void Transitions::cancelAll(const DisplayObject* target)
{
    // Ids are gathered first because cancel() erases from running_, which would invalidate the
    // iterator of a loop over it.
    std::vector<TransitionId> ids;
    for (const auto& [id, r] : running_) {
        if (r.target == target)
            ids.push_back(id);
    }
    for (const TransitionId id : ids)
        cancel(id);
}

void Transitions::tick()
{
    const std::int64_t now = time_.nowMs();
    std::vector<std::function<void()>> completions;
    for (auto it = running_.begin(); it != running_.end();) {
        Running& r = it->second;
        if (!r.target || r.target->isRemoved()) {
            time_.cancel(r.endTimer);
            it = running_.erase(it);
            continue;
        }
        // Started at 1000 with a delay of 200 and a time of 400, a tick at 1300 gives 100, a
        // progress of 0.25; below zero the delay still runs.
        const std::int64_t elapsed = now - r.startMs - r.spec.delayMs;
        if (elapsed < 0) {
            ++it;
            continue;
        }
        // Start values are read once the delay is over, not in to(), so changes made to the target
        // meanwhile are taken up.
        if (!r.begun) {
            r.begun = true;
            const auto ends = targets(r.spec);
            for (int p = 0; p < PropCount; ++p) {
                if (ends[p])
                    r.props[p] = Property{read(*r.target, p), *ends[p]};
            }
        }
        // A zero duration jumps straight to the end instead of dividing by zero.
        const double progress = r.spec.timeMs == 0 ? 1.0 : std::min(1.0, double(elapsed) / double(r.spec.timeMs));
        const double eased = progress >= 1 ? 1.0 : ease(r.spec.easing, progress);
        for (const auto& [p, v] : r.props)
            write(*r.target, p, v.from + (v.to - v.from) * eased);
        if (progress >= 1) {
            // The ticker may get here before the end timer has fired.
            time_.cancel(r.endTimer);
            if (r.spec.onComplete)
                completions.push_back(std::move(r.spec.onComplete));
            it = running_.erase(it);
        } else {
            ++it;
        }
    }
    updateTicker();
    // After the bookkeeping: a completion may start or cancel transitions.
    for (auto& done : completions)
        done();
}

void Transitions::updateTicker()
{
    // 0 stands for no ticker, as start() never returns it.
    if (running_.empty() && ticker_) {
        time_.cancel(ticker_);
        ticker_ = 0;
    } else if (!running_.empty() && !ticker_) {
        ticker_ = time_.start(
            kFrameMs, [this] { tick(); }, 0);
    }
}

} // namespace velkor::platform
