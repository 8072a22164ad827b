/*
 * Computes both dials' scales as plain data. ticksOver() fixes the step first, and everything else
 * is placed with tickAngle(), so labels, dots and zone marks stay aligned with the ticks even
 * though the step is truncated.
 */
#include "widgets/DialScale.h"

#include "widgets/Hundredths.h"

#include <cmath>

namespace velkor::widgets {

namespace {

/// Ticks and the common step of a scale of `intervals` over `sweep` degrees.
DialScaleLayout ticksOver(double sweep, int intervals)
{
    DialScaleLayout layout;
    layout.intervals = intervals;
    layout.step = floorToHundredths(sweep / intervals);
    layout.ticks.reserve(std::size_t(intervals) + 1);
    for (int i = 0; i <= intervals; ++i)
        layout.ticks.push_back({i, layout.tickAngle(i), i % 4 == 0});
    return layout;
}

} // namespace

TachoScale tachoScale(double maxRpm)
{
    TachoScale s;
    s.maxRpm = maxRpm;
    s.yellowFrom = maxRpm - 900;
    s.redFrom = maxRpm - 500;
    s.scaleEnd = std::ceil(maxRpm / 1000) * 1000;
    s.multiplier = s.scaleEnd > 12000 ? 2 : 1;
    const double section = 1000.0 * s.multiplier;
    s.baseRange = section;
    // The first section takes 4 intervals, every later one 8.
    const int intervals = int(8 * s.scaleEnd / section) - 4;
    // A maximum of 7500 rounds up to 8000, giving 64 - 4 = 60 intervals and a step of 4.38
    // degrees, cut from 4.3833. A maximum of 0 would give -4 intervals, hence the caller's lower
    // bound.
    s.layout = ticksOver(kTachoSweep, intervals);
    const double a = s.layout.step;
    s.ratio = 8 * a / section;

    for (int i = 0; i <= intervals; ++i) {
        const double angle = s.layout.tickAngle(i);
        // Tick 0 needs its own test, as -4 % 8 is not 0 in C++. Ticks 4 and 12 are labelled 1 and
        // 2 with a multiplier of 1, and tick 8 gets the dot for 1500 rpm.
        if (i == 0 || (i - 4) % 8 == 0) {
            const int value = ((i + 4) / 8) * s.multiplier;
            const bool zero = i == 0;
            s.layout.labels.push_back(
                {i, angle, zero ? 165.0 : kNumeralRadius, zero ? 32.0 : 50.0, std::to_string(value)});
        } else if (i % 4 == 0) {
            s.layout.dots.push_back({i, angle});
        }
        const double rpm = (i + 4) / 8.0 * section;
        // For 7500 rpm the marks start at tick 49 (6625 rpm) and turn red at tick 52 (7000). The
        // last tick is left out, as its mark would lie half a step past the scale.
        if (rpm >= s.yellowFrom && rpm < s.scaleEnd)
            s.layout.zones.push_back({i, s.layout.tickAngle(i + 0.5), rpm, rpm >= s.redFrom});
    }
    return s;
}

double TachoScale::needleAngle(double rpm) const
{
    // The first section spans four steps; both formulas give this angle at baseRange, so the
    // needle does not jump there.
    const double base = 4 * layout.step;
    if (rpm >= baseRange)
        return (rpm - baseRange) * ratio + base;
    return rpm / baseRange * base;
}

SpeedoScale speedoScale(double sweep, bool mph)
{
    SpeedoScale s;
    s.sweep = sweep;
    s.fullScale = mph ? 200 : 320;
    // One interval is 2.5 units of speed, one label step 20.
    const int intervals = int(s.fullScale / 20) * 8;
    s.layout = ticksOver(sweep, intervals);
    s.ratio = sweep / s.fullScale;
    for (int i = 0; i <= intervals; ++i) {
        const double angle = s.layout.tickAngle(i);
        if (i % 8 == 0) {
            const int value = i / 8 * 20;
            s.layout.labels.push_back({i, angle, kNumeralRadius, value >= 100 ? 22.0 : 24.0, std::to_string(value)});
        } else if (i % 4 == 0) {
            s.layout.dots.push_back({i, angle});
        }
    }
    return s;
}

} // namespace velkor::widgets
