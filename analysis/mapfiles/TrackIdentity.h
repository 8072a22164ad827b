#pragma once

#include <string>

namespace velkor::mapfiles {

/// The track a map belongs to: name, layout (variation) and length in metres, as the telemetry model holds them.
/// The map page keeps the identity of its last load and loads anew only when it changes.
struct TrackIdentity
{
    std::string name;
    std::string variation;
    double length = 0;

    /// Text equality and number equality of all three.
    bool operator==(const TrackIdentity&) const = default;
};

} // namespace velkor::mapfiles
