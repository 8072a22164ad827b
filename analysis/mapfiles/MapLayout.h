#pragma once

#include "analysis/mapfiles/VectorMap.h"

#include <optional>
#include <vector>

namespace velkor::mapfiles {

/// The box around the drawn points; empty until the first point.
struct MapBounds
{
    double minX = 99999999;
    double maxX = -99999999;
    double minZ = 99999999;
    double maxZ = -99999999;

    void extend(const MapPoint& p);
};

/// The scale and offsets that fit the bounds to the stage.
struct MapFit
{
    int hundredths = 100; ///< the scale in hundredths: at most 100, at least 1
    double offsetX = 0;   ///< floor(-scale x the centre x of the bounds)
    double offsetY = 0;   ///< floor(-scale x the centre z of the bounds)

    double scale() const { return hundredths / 100.0; }
};

/// Scale: 1, or the x ratio (80 % of the stage width over the width of the bounds) rounded down to hundredths
/// when smaller, then the z ratio (90 % of the stage height over the height) rounded down when smaller than that.
/// Offsets bring the centre of the bounds to the centre of the stage. An empty extent on an axis sets no limit.
MapFit fitToStage(const MapBounds& bounds, double stageWidth, double stageHeight);

/// The finish-line bar in map-layer coordinates.
struct FinishBarPlacement
{
    double x = 0;
    double y = 0;
    double rotation = 0; ///< degrees clockwise
    double xScale = 1;   ///< -1 mirrors horizontally
    double yScale = 1;   ///< -1 mirrors vertically
};

/// Everything of a map the page draws, in map-layer coordinates (world x and z times the signs).
struct MapLayout
{
    /// The outline's centre-line width for a file without one; the border is this much wider.
    static constexpr double kBorderExtra = 6;
    /// An outline with more points than this is closed back to this point (1-based) of the file.
    static constexpr std::size_t kClosingPoint = 32;

    double xSign = 1;
    double zSign = 1;
    double width = VectorMap::kDefaultTrackWidth; ///< centre line; the border is width + kBorderExtra
    std::vector<MapPoint> outline;                ///< with the closing point when the rule applies
    std::vector<MapPoint> joker;                  ///< empty without a joker lap
    std::optional<FinishBarPlacement> finishBar;
    MapBounds bounds; ///< of the joker lap and the outline
    MapFit fit;
};

/// Applies the signs, the closing rule (never for the two Project CARS 2 interfaces) and the fit to a map.
MapLayout layoutVectorMap(const VectorMap& map, int interfaceCode, double stageWidth, double stageHeight);

} // namespace velkor::mapfiles
