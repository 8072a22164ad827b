#pragma once

#include "analysis/mapfiles/MapFileSource.h"
#include "analysis/mapfiles/TrackIdentity.h"
#include "analysis/mapfiles/VectorMap.h"

#include <optional>

namespace velkor::mapfiles {

/// Reads and decodes the vector map of `track` for the interface: none, with a log line, for a blank track name
/// ("Read Vector Map failed, track name is blank!"), an interface without map files, a file name that is not a
/// plain name inside the map folder, a file that cannot be read ("Could not open vector map <folder><name> for
/// load!") and a file that is not a map (see parseVectorMap).
std::optional<VectorMap> readVectorMap(int interfaceCode, const TrackIdentity& track, const MapFileSource& files);

} // namespace velkor::mapfiles
