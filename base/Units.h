#pragma once

#include <cmath>
#include <limits>
#include <optional>

namespace velkor {

/// The one way from a received real number to a whole number: floor(v) when it is finite and fits
/// an int, nothing otherwise (NaN, infinity and out-of-range values come from broken datagrams).
inline std::optional<int> checkedFloor(double v)
{
    if (!std::isfinite(v)) {
        return std::nullopt;
    }
    const double f = std::floor(v);
    if (f < static_cast<double>(std::numeric_limits<int>::min()) ||
        f > static_cast<double>(std::numeric_limits<int>::max())) {
        return std::nullopt;
    }
    return static_cast<int>(f);
}

/// checkedFloor with a value for what does not convert (0, "none", for most model fields).
inline int floorToInt(double v, int fallback = 0)
{
    return checkedFloor(v).value_or(fallback);
}

/// Speed in km/h from metres per second, rounded down (the vlSpeedKPH rule).
inline int speedKph(double metresPerSecond)
{
    return floorToInt(metresPerSecond * 3.6);
}

/// Speed in mph from metres per second, rounded down; the factor is 2.25 by design, not 2.237.
inline int speedMph(double metresPerSecond)
{
    return floorToInt(metresPerSecond * 2.25);
}

/// The model's display speed (`speed`) from metres per second for the user's unit choice.
inline int displaySpeed(double metresPerSecond, bool useKph)
{
    return useKph ? speedKph(metresPerSecond) : speedMph(metresPerSecond);
}

/// The display value of a temperature given in degrees C: floor(C x 9 x 0.2) + 32 in degrees F, else C unchanged.
inline double displayTemp(double celsius, bool useDegF)
{
    return useDegF ? std::floor(celsius * 9 * 0.2) + 32 : celsius;
}

} // namespace velkor
