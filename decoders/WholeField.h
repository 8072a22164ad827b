#pragma once

#include "base/Units.h"

#include <optional>

namespace velkor::decoders {

/// Largest magnitude the decoders accept for a whole number decoded from a real; it leaves room for
/// the small sums done with it (a lap plus one) without overflow.
inline constexpr int kWholeLimit = 1'000'000'000;

/// A received real as a whole number in [lo, hi], through the model's one checked conversion
/// (floor; NaN, infinities and values outside the range give nothing).
inline std::optional<int> wholeField(double v, int lo = -kWholeLimit, int hi = kWholeLimit)
{
    const std::optional<int> whole = checkedFloor(v);
    if (!whole || *whole < lo || *whole > hi) {
        return std::nullopt;
    }
    return whole;
}

} // namespace velkor::decoders
