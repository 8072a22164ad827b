#pragma once

#include "analysis/mapfiles/TrackIdentity.h"

#include <optional>
#include <string>

namespace velkor::mapfiles {

/// Where a track's vector map lives, relative to the app's resource directory.
struct VectorMapPath
{
    std::string folder; ///< "maps/f12016/" or "maps/pcars2/"
    std::string name;   ///< the file name, lower case, blanks turned into "_"

    std::string relative() const { return folder + name; }
};

/// The vector map file of a track for a game interface. F1 2016/2017/2018: "maps/f12016/" and the track name;
/// both Project CARS 2 codes: "maps/pcars2/" and name, "_", layout, "_", the length rounded down to whole metres.
/// The file name (not the folder) is lower-cased and every blank becomes "_"; nothing else changes. Every other
/// interface has no map files: none, with a log line.
std::optional<VectorMapPath> getVectorMapFilename(int interfaceCode, const TrackIdentity& track);

} // namespace velkor::mapfiles
