#pragma once

namespace velkor::charts {

/// An opaque chart colour: red, green and blue from 0 to 1.
struct ChartColour
{
    double r = 1;
    double g = 1;
    double b = 1;

    friend bool operator==(const ChartColour&, const ChartColour&) = default;
};

/// The charts' palette. Purple marks a session best, green an own best or a faster gap, red an invalid lap or a
/// slower gap, yellow a completed sector and the best-line labels, gray a missing time.
namespace palette {
inline constexpr ChartColour White{1, 1, 1};
inline constexpr ChartColour Red{0.78, 0, 0};
inline constexpr ChartColour Green{0.27, 0.71, 0.04};
inline constexpr ChartColour Yellow{0.98, 0.94, 0.2};
inline constexpr ChartColour Aqua{0, 1, 1};
inline constexpr ChartColour Purple{1, 0, 1};
inline constexpr ChartColour Gray{0.5, 0.5, 0.5};
} // namespace palette

} // namespace velkor::charts
