#pragma once

namespace velkor::widgets {

/// The arithmetic of a stepped slider along its track. The track of `length` units is cut into numSteps() equal
/// segments, one more than the number of step intervals; the minimum stands at the track's start and the maximum one
/// segment short of its end. Positions are measured from the track's centre.
struct SliderScale
{
    double minValue = 0;
    double maxValue = 100;
    double step = 1;
    double length = 200;

    double numSteps() const { return (maxValue - minValue) / step + 1; }
    double segment() const { return length / numSteps(); }

    /// `value` limited to the range.
    double limit(double value) const;
    /// Where the thumb's centre stands for `value` (not snapped).
    double position(double value) const { return -length / 2 + (value - minValue) * segment() / step; }
    /// The value a touch at `coordinate` gives: held to the track, counted in whole segments from its start and
    /// snapped down to a multiple of the step counted from 0 (not from the minimum), then limited to the range.
    double valueAt(double coordinate) const;
};

} // namespace velkor::widgets
