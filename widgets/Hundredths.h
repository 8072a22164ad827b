#pragma once

#include <algorithm>
#include <cfloat>
#include <cmath>

namespace velkor::widgets {

/// The value cut down to `decimals` places (toward minus infinity) without the binary rounding of the scaling: 0.29
/// stays 0.29, 2.85 stays 2.85 and a float that reads 45.6 (45.59999847...) stays 45.6, where a plain
/// floor(v x 100) / 100 gives 0.28 for 0.29. Model values come from 32-bit floats, so a scaled value within a few
/// float steps of a whole number counts as that number.
inline double floorToDecimals(double v, int decimals)
{
    const double factor = std::pow(10.0, decimals);
    const double scaled = v * factor;
    const double nearest = std::round(scaled);
    if (std::abs(scaled - nearest) <= 4 * FLT_EPSILON * std::max(1.0, std::abs(scaled)))
        return nearest / factor + 0.0; // + 0.0 turns -0 into 0
    return std::floor(scaled) / factor + 0.0;
}

/// The value cut down to hundredths (see floorToDecimals).
inline double floorToHundredths(double v)
{
    return floorToDecimals(v, 2);
}

} // namespace velkor::widgets
