#pragma once

#include <array>
#include <span>
#include <string_view>

namespace velkor::decoders {

/// A lap length in whole millimetres, rounded half up from metres; tables and lookups compare these.
constexpr int lengthMillimetres(double metres)
{
    return static_cast<int>(metres * 1000 + 0.5);
}

/// One track layout: its circuit name, its layout name ("" for a single-layout track) and one or two
/// lap lengths in millimetres (0 marks a missing second length). The games report some layouts with
/// two lengths a millimetre or more apart, so both have to resolve.
struct TrackRow
{
    std::string_view track;
    std::string_view layout;
    std::array<int, 2> lengthsMm;

    constexpr bool matches(int mm) const { return mm > 0 && (lengthsMm[0] == mm || lengthsMm[1] == mm); }
};

/// Project CARS layouts by lap length (the names exactly as the game writes them).
std::span<const TrackRow> pcarsTrackTable();

/// Project CARS 2 layouts by lap length, shared by its UDP port and its shared-memory messages.
std::span<const TrackRow> pcars2TrackTable();

} // namespace velkor::decoders
