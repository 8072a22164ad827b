/*
 * Turns input readings into per-lap traces on a grid of tenth-second columns and keeps the scroll
 * offset, marker and header texts that go with them. Each sample passes through update, which
 * picks or creates the lap's record, adds points when the column changes, and reports what the
 * drawing must add, restyle or drop. Dragging and automatic scrolling share one clamped offset, so
 * the next accepted sample overrides a drag.
 */
#include "charts/rules/TraceGraphRules.h"

#include "base/NumberText.h"
#include "base/Units.h"

#include <algorithm>
#include <cmath>

namespace velkor::charts {

// The scroll limit brings the last mark to the middle of the plot: a width of 800 gives 400 - 1801
// = -1401. Capping it at 0 keeps the clamp range in setOffset valid for very wide plots.
TraceGraphRules::TraceGraphRules(double plotWidth, double plotHeight)
    : width_(plotWidth), height_(plotHeight),
      scrollMin_(std::min(0.0, plotWidth / 2 - static_cast<double>(kLastMarkColumn))),
      // 0 on the bottom edge, (h - 1) / 100 units per unit of value.
      valueScale_(0, 100, plotHeight, 1)
{}

// A time of 12.34 gives floor(123.4) + 1 = 124. Time 0 lands in column 1, which leaves column 0
// for the extra first point.
std::optional<long> TraceGraphRules::columnOf(double curTime)
{
    const std::optional<int> tenths = checkedFloor(10 * curTime);
    if (!tenths)
        return std::nullopt;
    return static_cast<long>(*tenths) + 1;
}

double TraceGraphRules::heightOf(std::size_t trace, double value) const
{
    // Full negative steering at the top, straight ahead in the middle. A value outside its range stays on the
    // plot's edge.
    const double v = trace == 2 ? 50 - value / 2 : value;
    return valueScale_.clampedUnits(v);
}

const TraceGraphRules::LapRecord* TraceGraphRules::lap(int n) const
{
    const auto it = laps_.find(n);
    return it == laps_.end() ? nullptr : &it->second;
}

void TraceGraphRules::setOffset(double offset)
{
    offset = std::clamp(offset, scrollMin_, 0.0);
    if (offset != offset_) {
        offset_ = offset;
        ++revision_;
    }
}

void TraceGraphRules::restyle(int lapNum, LapLook look, std::optional<int>& changed)
{
    const auto it = laps_.find(lapNum);
    if (it == laps_.end() || !it->second.drawn)
        return;
    it->second.look = look;
    changed = lapNum;
}

TraceGraphRules::Update TraceGraphRules::update(const TraceSample& s)
{
    Update u;
    if (s.lap < 1)
        return u;
    const std::optional<long> column = columnOf(s.curTime);
    if (!column)
        return u;

    // Time running backwards within a lap means it restarted. The old record must go before the
    // lookup below, so that the lap starts again with empty traces.
    if (s.lap == lastLapNum_ && s.curTime < lastLapTime_ && laps_.erase(s.lap) > 0)
        u.droppedLap = s.lap;

    auto it = laps_.find(s.lap);
    if (it == laps_.end()) {
        // At the limit only new laps are refused; those already recorded keep taking samples.
        if (laps_.size() >= kMaxLaps)
            return u;
        it = laps_.try_emplace(s.lap).first;
        maxLapNum_ = std::max(maxLapNum_, s.lap);
        waitingShown_ = false;
    }
    u.sampled = true;

    lapLabel_ = "Lap " + std::to_string(s.lap);
    const std::array<double, kTraceCount> readings{s.throttle, s.brake, s.steering};
    for (std::size_t i = 0; i < kTraceCount; ++i)
        values_[i] = numberText(readings[i]);
    const long c = *column;
    markerColumn_ = static_cast<double>(c);
    ++revision_;

    LapRecord& record = it->second;
    // Only the first sample in a column adds points; later ones still refresh the header texts.
    if (c != lastXOffset_) {
        const double x = static_cast<double>(c);
        bool added = false;
        for (std::size_t i = 0; i < kTraceCount; ++i) {
            const double y = heightOf(i, readings[i]);
            BoundedSeries& trace = record.traces[i];
            // A line needs two points, so the first reading is also placed one column earlier: 123
            // and 124 for column 124. The drawn flag is set after the loop because all three
            // traces test it.
            if (!record.drawn) {
                trace.append(x - 1, y, c - 1);
                trace.append(x, y, c);
                added = true;
            } else {
                // The append stands before the "or" so that it runs for every trace, even once one
                // has added a point.
                added = trace.append(x, y, c) || added;
            }
        }
        if (!record.drawn) {
            record.drawn = true;
            u.linesMade = true;
            // When lap 5 gets its first point, lap 4 turns faint and lap 3 is hidden.
            restyle(s.lap - 1, LapLook::Faint, u.fadedLap);
            restyle(s.lap - 2, LapLook::Hidden, u.hiddenLap);
        }
        u.pointAdded = added;
        lastXOffset_ = c;
    }

    // The marker stands still until it reaches 95 % of the plot's width, then the content scrolls under it.
    setOffset(0.95 * width_ - static_cast<double>(c));
    lastLapNum_ = s.lap;
    lastLapTime_ = s.curTime;
    return u;
}

void TraceGraphRules::reset()
{
    laps_.clear();
    lastLapNum_ = 0;
    lastLapTime_ = 0;
    // No time from 0 up gives column -1, so the next such sample draws at once.
    lastXOffset_ = -1;
    maxLapNum_ = 0;
    markerColumn_ = 0;
    waitingShown_ = true;
    values_ = {};
    ++revision_;
}

bool TraceGraphRules::touch(GesturePhase phase, std::int64_t id, double x, double y)
{
    const TraceDragGesture::Outcome o = gesture_.touch(phase, id, x, y);
    if (o.scrollBy)
        setOffset(offset_ + *o.scrollBy);
    return o.handled;
}

} // namespace velkor::charts
