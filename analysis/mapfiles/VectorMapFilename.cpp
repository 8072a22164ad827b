#include "analysis/mapfiles/VectorMapFilename.h"

#include "base/Log.h"
#include "model/Constants.h"

#include <charconv>
#include <cmath>

namespace velkor::mapfiles {
namespace {

/// The length rounded down to whole metres, written without decimals.
std::string wholeMetres(double length)
{
    double metres = std::floor(length);
    if (metres == 0)
        metres = 0; // no "-0" for a length of -0.0
    char buf[400];  // a fixed-notation double has at most 309 integer digits
    const auto result = std::to_chars(buf, buf + sizeof buf, metres, std::chars_format::fixed, 0);
    return std::string(buf, result.ptr);
}

/// Lower case (ASCII letters only, as track names come from the games) and "_" for every blank.
std::string fileNameForm(std::string name)
{
    for (char& c : name) {
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
        else if (c == ' ')
            c = '_';
    }
    return name;
}

} // namespace

std::optional<VectorMapPath> getVectorMapFilename(int interfaceCode, const TrackIdentity& track)
{
    switch (interfaceCode) {
    case INTERFACE_F12016:
    case INTERFACE_F12017:
    case INTERFACE_F12018:
        return VectorMapPath{"maps/f12016/", fileNameForm(track.name + ".vmap")};
    case INTERFACE_PCARS2:
    case INTERFACE_PCARS2_SHAREDMEM:
        return VectorMapPath{"maps/pcars2/", fileNameForm(track.name + "_" + track.variation + "_" +
                                                          wholeMetres(track.length) + ".vmap")};
    default:
        logLine("NO VALID PATH HAS BEEN SPECIFIED FOR THIS INTERFACE IN getVectorMapFilename");
        return std::nullopt;
    }
}

} // namespace velkor::mapfiles
