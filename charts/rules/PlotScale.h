#pragma once

#include <algorithm>
#include <cmath>

namespace velkor::charts {

/// The plot kit's linear scale: values from `valueFrom` to `valueTo` onto content units from `unitsFrom` to
/// `unitsTo` (either may run downwards, as a vertical axis with its 0 at the bottom does). A range of no width maps
/// every value to `unitsFrom`; a value that is not a finite number maps there too.
class PlotScale
{
public:
    constexpr PlotScale(double valueFrom, double valueTo, double unitsFrom, double unitsTo)
        : valueFrom_(valueFrom), valueTo_(valueTo), unitsFrom_(unitsFrom), unitsTo_(unitsTo)
    {}

    double units(double value) const
    {
        const double span = valueTo_ - valueFrom_;
        if (span == 0 || !std::isfinite(value) || !std::isfinite(span))
            return unitsFrom_;
        return unitsFrom_ + (value - valueFrom_) * (unitsTo_ - unitsFrom_) / span;
    }

    /// As units(), with the value held inside the scale's range first.
    double clampedUnits(double value) const
    {
        const double lo = std::min(valueFrom_, valueTo_);
        const double hi = std::max(valueFrom_, valueTo_);
        return units(std::isfinite(value) ? std::clamp(value, lo, hi) : value);
    }

    /// Content units per unit of value (negative for a scale that runs downwards).
    double unitsPerValue() const
    {
        const double span = valueTo_ - valueFrom_;
        return span == 0 ? 0 : (unitsTo_ - unitsFrom_) / span;
    }

private:
    double valueFrom_;
    double valueTo_;
    double unitsFrom_;
    double unitsTo_;
};

} // namespace velkor::charts
