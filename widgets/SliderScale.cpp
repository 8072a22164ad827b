/*
 * Converts a touch position into a stepped value within the slider's range.
 */
#include "widgets/SliderScale.h"

#include <algorithm>
#include <cmath>

namespace velkor::widgets {

namespace {

// The remainder with the sign of the divisor.
double floorMod(double a, double b)
{
    // Flooring keeps negative values snapping down: -2.5 with step 1 leaves 0.5, giving -3.
    return a - std::floor(a / b) * b;
}

} // namespace

double SliderScale::limit(double value) const
{
    return std::max(minValue, std::min(maxValue, value));
}

double SliderScale::valueAt(double coordinate) const
{
    const double start = -length / 2;
    const double held = std::max(start, std::min(length / 2, coordinate));
    const double raw = (held - start) / segment() * step + minValue;
    return limit(raw - floorMod(raw, step));
}

} // namespace velkor::widgets
