/*
 * Turns a speed into a map zoom and a marker size along straight lines over a speed band, whose
 * ends are first converted from percentages to the display unit.
 */
#include "analysis/MapAutoZoom.h"

#include <algorithm>
#include <cmath>

namespace velkor::analysis {

namespace {

constexpr double kKmhScale = 320;
constexpr double kMphScale = 200;

} // namespace

AutoZoom AutoZoom::fromSettings(double minZoom, double maxZoom, double minMarker, double maxMarker,
                                double lowSpeedPercent, double highSpeedPercent, bool miles)
{
    const double full = miles ? kMphScale : kKmhScale;
    AutoZoom z;
    z.minZoom = minZoom;
    z.maxZoom = maxZoom;
    z.minMarker = minMarker;
    z.maxMarker = maxMarker;
    // In km/h, 30 percent gives 96 and 80 percent gives 256.
    z.lowSpeed = lowSpeedPercent / 100 * full;
    z.highSpeed = highSpeedPercent / 100 * full;
    return z;
}

double AutoZoom::zoom(double speed) const
{
    if (speed < lowSpeed)
        return maxZoom;
    if (speed > highSpeed)
        return minZoom;
    if (!hasBand())
        return speed <= lowSpeed && lowSpeed <= highSpeed ? maxZoom : minZoom;
    // With the default fields, a speed of 176 gives 4 - 80 x 0.0125 = 3.
    return maxZoom - (speed - lowSpeed) * zoomRatio();
}

double AutoZoom::markerScale(double speed, double zoomFactor) const
{
    // Sorted because std::clamp requires its low bound not to exceed the high one.
    const double lo = std::min(minMarker, maxMarker);
    const double hi = std::max(minMarker, maxMarker);
    // Written as a negation so that NaN is caught too.
    if (!(zoomFactor > 0) || !std::isfinite(zoomFactor))
        return std::clamp(1.0, lo, hi);
    const double factor = (1 / zoomFactor) * (minMarker - (speed - lowSpeed) * markerRatio());
    if (!std::isfinite(factor))
        return lo;
    return std::clamp(factor, lo, hi);
}

} // namespace velkor::analysis
