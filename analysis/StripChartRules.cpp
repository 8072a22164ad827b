/*
 * Turns telemetry samples into points on a strip chart and works out how far the strip is
 * scrolled. An accepted sample moves the pen one unit right and adds a point at that x to all the
 * traces, so their series stay aligned and the first can answer for the oldest x. Past the right
 * edge the offset falls by one per sample, and touch shifts the same offset within the points
 * still kept. startStrip begins the strip afresh.
 */
#include "analysis/StripChartRules.h"

#include "model/Telemetry.h"

#include <algorithm>
#include <cmath>

namespace velkor::analysis {

StripChartRules::StripChartRules(double stageWidth, double stageHeight)
    : halfWidth_(stageWidth / 2), halfHeight_(stageHeight / 2),
      capacity_(static_cast<std::size_t>(std::max(1.0, std::floor(kKeptWidths * stageWidth)))),
      bands_(bandsFor(stageHeight)), series_(kTraceCount, charts::RollingSeries(capacity_))
{
    startStrip();
}

// Heights run downward from the stage's centre. For a stage 640 high, r is 1, b1 is 316, b2 is 166
// and t is 23, with grid lines from -293 to 318.
StripChartRules::Bands StripChartRules::bandsFor(double stageHeight)
{
    const double r = stageHeight / 640;
    const double half = stageHeight / 2;
    Bands b;
    b.b1 = half - 4;
    b.b2 = b.b1 - std::floor(150 * r);
    b.t = b.b2 - std::floor(145 * r) + 2;
    b.grid = {-half + 27, b.t - 240, b.t - 160, b.t - 80, b.t, b.b2 + 2, b.b1 + 2};
    return b;
}

double StripChartRules::baseOf(std::size_t trace) const
{
    switch (trace) {
    case Throttle:
    case Brake:
    case Steering:
        return bands_.b1;
    case Rpm:
    case Speed:
    case Gear:
        return bands_.b2;
    default: {
        // Front left on the top strip down to rear right on T.
        const std::size_t wheel = (trace - TempFL) % 4;
        // Wheel 0 lands on t - 240 and wheel 3 on t.
        return bands_.t - 80 * static_cast<double>(3 - wheel);
    }
    }
}

// The temperature factor changes at once for samples to come, while the speed factor takes the new
// ratio at the next startStrip. Points already stored keep their heights.
void StripChartRules::setUnits(double speedRatio, bool useDegF)
{
    speedRatio_ = speedRatio;
    useDegF_ = useDegF;
    factors_.temp = 80 * 0.95 / (useDegF ? 302 : 150);
}

void StripChartRules::startStrip()
{
    pen_ = -halfWidth_;
    offset_ = 0;
    // No real lap matches -1, so the first sample with a lap above 0 gets a mark.
    lastLap_ = -1;
    factors_.speed = 145 * 0.95 / (110 * speedRatio_);
    factors_.temp = 80 * 0.95 / (useDegF_ ? 302 : 150);
    lapMarks_.clear();
    for (std::size_t i = 0; i < kTraceCount; ++i) {
        charts::RollingSeries& s = series_[i];
        s.clear();
        // A one-unit stub ending at the pen; the tyre traces start just above the lowest strip and jump to theirs.
        const double y = i >= TempFL ? bands_.t - 2 : baseOf(i);
        s.push(pen_ - 1, y);
        s.push(pen_, y);
    }
}

StripChartRules::Step StripChartRules::accept(const Telemetry& t)
{
    Step step;
    pen_ += 1;
    if (pen_ > halfWidth_) {
        // Pen and offset move by the same step, so a strip scrolled back keeps its distance from
        // the newest point.
        offset_ -= 1;
        step.layerMoved = true;
    }
    step.x = pen_;
    // A lap of 0 or less leaves lastLap_ alone: 3, 0, 3 marks lap 3 once.
    if (t.lap != lastLap_ && t.lap > 0) {
        lastLap_ = t.lap;
        step.lapMark = t.lap;
        lapMarks_.push_back({pen_, t.lap});
    }
    const Factors& f = factors_;
    const auto finite = [](double v) { return std::isfinite(v) ? v : 0.0; };
    std::array<double, kTraceCount>& y = step.y;
    y[Throttle] = bands_.b1 - finite(t.throttle) * f.throttle;
    y[Brake] = bands_.b1 - finite(t.brake) * f.throttle;
    // Steering is shifted by 100, so -100 lies on the base line.
    y[Steering] = bands_.b1 - (finite(t.steering) + 100) * f.steering;
    y[Rpm] = bands_.b2 - finite(t.rpm) * f.rpm;
    y[Speed] = bands_.b2 - t.speed * f.speed;
    y[Gear] = bands_.b2 - t.gear * f.gear;
    const double temps[4] = {t.flTemp, t.frTemp, t.rlTemp, t.rrTemp};
    const double grips[4] = {t.flGrip, t.frGrip, t.rlGrip, t.rrGrip};
    for (std::size_t w = 0; w < 4; ++w) {
        y[TempFL + w] = baseOf(TempFL + w) - finite(temps[w]) * f.temp;
        y[GripFL + w] = baseOf(GripFL + w) - finite(grips[w]) * f.grip;
    }
    for (std::size_t i = 0; i < kTraceCount; ++i)
        series_[i].push(pen_, y[i]);
    // Lap marks older than every point kept go with those points.
    const double oldest = oldestX();
    while (!lapMarks_.empty() && lapMarks_.front().x < oldest)
        lapMarks_.pop_front();
    return step;
}

double StripChartRules::oldestX() const
{
    return series_.front().oldest().x;
}

double StripChartRules::highestOffset() const
{
    // Offset 0 has the strip's start at the left edge; once older points are gone, the oldest kept one is there.
    return std::min(0.0, -halfWidth_ - oldestX());
}

void StripChartRules::forgetTouch()
{
    tracked_.reset();
    state_ = State::Idle;
}

bool StripChartRules::touch(int phase, std::int64_t id, double x, double y)
{
    // A second finger ends the tracking, and further moves are refused until a new touch begins.
    if (tracked_ && id != *tracked_) {
        tracked_.reset();
        return true;
    }
    if (!tracked_ && phase != Began)
        return false;
    switch (phase) {
    case Began:
        tracked_ = id;
        state_ = State::ClickBegin;
        startX_ = lastX_ = x;
        startY_ = y;
        return true;
    case Moved:
        if (state_ == State::ClickBegin && std::hypot(x - startX_, y - startY_) >= kDragDistance) {
            state_ = State::ScrollGraph;
            // Fixed for the rest of the drag.
            bound_ = pen_ > halfWidth_ ? halfWidth_ - pen_ : 0;
        }
        if (state_ == State::ScrollGraph) {
            // Samples arriving during a drag can push the oldest point past the fixed bound; the
            // maximum keeps clamp's limits in order.
            const double top = std::max(bound_, highestOffset());
            offset_ = std::clamp(offset_ + (x - lastX_), bound_, top);
        }
        // Followed before the drag starts too, so the strip does not jump by the threshold
        // distance.
        lastX_ = x;
        return true;
    case Ended: {
        const bool drag = state_ == State::ScrollGraph;
        tracked_.reset();
        state_ = State::Idle;
        // False for a tap, which leaves the offset unchanged.
        return drag;
    }
    default:
        return true;
    }
}

} // namespace velkor::analysis
