#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace velkor::mapfiles {

/// A point in the game's world coordinates: x to the right, z down the screen.
struct MapPoint
{
    double x = 0;
    double z = 0;

    bool operator==(const MapPoint&) const = default;
};

/// The finish line: its centre in world coordinates and its angle in degrees.
struct FinishLine
{
    double x = 0;
    double z = 0;
    double rotation = 0;
};

/// A decoded ".vmap" file: the parts the map page draws, already checked.
struct VectorMap
{
    static constexpr double kDefaultTrackWidth = 16;

    std::vector<MapPoint> outline;          ///< `map`: at least two points
    std::vector<MapPoint> joker;            ///< `joker.map`: empty when the file has no usable joker lap
    std::optional<FinishLine> finishLine;   ///< none when absent or not three finite numbers
    bool flipX = false;                     ///< `options.flipX` is true
    bool flipY = false;                     ///< `options.flipY` is true
    double trackWidth = kDefaultTrackWidth; ///< `options.trackWidth`, a finite number above 0

    double xSign() const { return flipX ? -1 : 1; }
    double zSign() const { return flipY ? -1 : 1; }
};

/// Decodes the text of a vector map file. The file is a map only when it is a JSON object whose `map.x` and
/// `map.z` are arrays of the same length, at least 2, of finite numbers; otherwise none, with a log line naming
/// `fileLabel`. A `joker` failing the same test is left out with a log line; a `finishLine` whose `x`, `z` or
/// `rotation` is not a finite number gives no finish line; a `trackWidth` that is not a finite number above 0
/// reads 16. Other keys are ignored.
std::optional<VectorMap> parseVectorMap(std::string_view text, std::string_view fileLabel);

} // namespace velkor::mapfiles
