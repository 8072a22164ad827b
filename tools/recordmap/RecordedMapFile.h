#pragma once

#include "analysis/mapfiles/VectorMap.h"
#include "tools/recordmap/LapRecorder.h"

#include <nlohmann/json.hpp>

#include <vector>

namespace velkor::tools {

/// The file's `options`: purely visual, the markers follow the same signs.
struct MapFileOptions
{
    double trackWidth = mapfiles::VectorMap::kDefaultTrackWidth;
    bool flipX = false;
    bool flipY = false;
};

/// How many points of the lap's end come before the whole lap in an F1 file, so that the page's closing point
/// (the file's 32nd) is the line and its closing segment runs along the track.
inline constexpr std::size_t kF1LeadPoints = 31;

/// The outline as the file holds it. F1 codes: the lap's last 31 points (taken round the lap again when it has
/// fewer), then the whole lap. Project CARS 2: the lap, then its first point again (the page never closes it).
std::vector<mapfiles::MapPoint> fileOutline(const std::vector<mapfiles::MapPoint>& lap, int interfaceCode);

/// The finish line's `rotation` for a car travelling from `before` to `after` across it: the angle that lays the
/// bar (drawn along x) square to that direction under the page's rule (turned by minus the rotation, by plus it
/// with exactly one mirrored axis, then mirrored). The same value serves every combination of flips. Degrees in
/// (-180, 180].
double finishLineRotation(const mapfiles::MapPoint& before, const mapfiles::MapPoint& after);

/// The whole ".vmap" object: `map`, `finishLine` at the lap's first point and `options`. Coordinates are rounded
/// to millimetres, the rotation to hundredths of a degree.
nlohmann::json vectorMapJson(const RecordedLap& lap, int interfaceCode, const MapFileOptions& options);

} // namespace velkor::tools
