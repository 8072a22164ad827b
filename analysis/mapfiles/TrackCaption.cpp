/*
 * Builds the caption text from the identity, in miles or metres; both branches supply the closing
 * bracket together with the unit.
 */
#include "analysis/mapfiles/TrackCaption.h"

#include "base/NumberText.h"

#include <charconv>

namespace velkor::mapfiles {

std::string trackCaption(const TrackIdentity& track, bool useMiles)
{
    // Written as a negation so that a NaN length gives no caption either.
    if (!(track.length > 0))
        return {};
    std::string length;
    if (useMiles) {
        // 0.625 miles to the kilometre, as the caption has always shown it.
        char buf[400];
        const auto result =
            std::to_chars(buf, buf + sizeof buf, track.length * 0.625 * 0.001, std::chars_format::fixed, 2);
        length = std::string(buf, result.ptr) + "mi)";
    } else {
        length = numberText(track.length) + "m)";
    }
    return track.name + " " + track.variation + " (" + length;
}

} // namespace velkor::mapfiles
