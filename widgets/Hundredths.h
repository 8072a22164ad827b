#pragma once

#include <algorithm>
#include <cmath>

namespace velkor::widgets {

/// The value cut down to hundredths (toward minus infinity) without the binary rounding of v x 100: 0.29 stays
/// 0.29 and 2.85 stays 2.85, where a plain floor(v x 100) / 100 gives 0.28 for 0.29.
inline double floorToHundredths(double v)
{
    const double scaled = v * 100;
    const double nearest = std::round(scaled);
    // A value meant as a whole number of hundredths lands a few ulps off it after the multiplication.
    if (std::abs(scaled - nearest) <= 1e-9 * std::max(1.0, std::abs(scaled)))
        return nearest / 100 + 0.0; // + 0.0 turns -0 into 0
    return std::floor(scaled) / 100 + 0.0;
}

} // namespace velkor::widgets
