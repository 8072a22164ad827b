#pragma once

#include <cmath>
#include <optional>

namespace velkor::decoders {

/// Largest magnitude accepted for a whole number decoded from a real; leaves room for the small
/// sums the decoders do with it (a lap plus one) without overflow.
inline constexpr int kWholeLimit = 1'000'000'000;

/// The one way a decoded real becomes a whole number: floor(x), or nothing when x is NaN, infinite
/// or its floor lies outside [lo, hi].
inline std::optional<int> checkedFloor(double x, int lo = -kWholeLimit, int hi = kWholeLimit)
{
    if (std::isnan(x) || x < double(lo) || x >= double(hi) + 1.0) {
        return std::nullopt;
    }
    const double f = std::floor(x);
    return static_cast<int>(f);
}

} // namespace velkor::decoders
