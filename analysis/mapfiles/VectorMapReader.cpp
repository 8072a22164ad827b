#include "analysis/mapfiles/VectorMapReader.h"

#include "analysis/mapfiles/VectorMapFilename.h"
#include "base/Log.h"

namespace velkor::mapfiles {

std::optional<VectorMap> readVectorMap(int interfaceCode, const TrackIdentity& track, const MapFileSource& files)
{
    if (track.name.empty()) {
        logLine("Read Vector Map failed, track name is blank!");
        return std::nullopt;
    }
    const auto path = getVectorMapFilename(interfaceCode, track);
    if (!path)
        return std::nullopt;
    const std::string relative = path->relative();
    // The name must stay one file inside the map folder ("/" or ".." in a track name would leave it).
    const bool plain = path->name.find('/') == std::string::npos && isPlainRelativePath(relative);
    if (!plain)
        logLine("[MAP] - Refusing vector map name that leaves the map folder: " + relative);
    const auto text = plain ? files.read(relative) : std::nullopt;
    if (!text) {
        logLine("Could not open vector map " + relative + " for load!");
        return std::nullopt;
    }
    return parseVectorMap(*text, relative);
}

} // namespace velkor::mapfiles
