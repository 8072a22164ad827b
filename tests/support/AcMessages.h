#pragma once

// Assetto Corsa companion messages as the VL Transmitter sends them. The defaults describe lap 4 of
// a 10-lap race at Old Mill, the player third, in sector 1 just after crossing the line.

#include <nlohmann/json.hpp>

namespace velkor::test {

using nlohmann::json;

/// A full "acupdate" of protocol version 7 (every field of every version). Speed in km/h,
/// tyre pressures in psi.
inline json acUpdate(int version = 7)
{
    return json{
        {"net", {"acupdate", version}},
        {"signal", {0, 0, 0}},
        {"numCars", 12},
        {"session", {2, 2}},
        {"lap", {0, 10, 4, 1, 2.5, 92.5, 30.1, 31.2, 0, 0.02, 91.2, -0.25}},
        {"pit", {0}},
        {"inputs", {85.5, 0, 2, -12.5}},
        {"pos", 3},
        {"tyreTypeName", "Semislick"},
        {"flag", 0},
        {"temp", {24.5, 31.2}},
        {"aids", {1, 0, 0, 0, 0, 1, 1, 0, 1, 400, 100, 0}},
        {"trans", {6, 4, 8500, 6200, 180.5}},
        {"oil", {98.6, 450}},
        {"water", {86.2, 120}},
        {"fuel", {100, 42.5, 350}},
        {"gforce", {0.8, -0.3}},
        {"tyreTemp", {85.6, 86.1, 82.0, 83.3}},
        {"brakeTemp", {420.5, 418.0, 300.0, 301.0}},
        {"tyreWear", {95, 96, 97, 98}},
        {"tyrePres", {26.5, 26.4, 25.0, 25.1}},
        {"tyreSlip", {0, 0, 0.1, 0.2}},
        {"dmgCar", {0, 0, 0, 0, 12}},
        {"carID", 7},
        {"x", 120.5},
        {"z", -340.25},
    };
}

/// An update as a transmitter of `version` sends it: without the fields of later versions.
inline json acUpdateOfVersion(int version)
{
    json m = acUpdate(version);
    if (version < 7) {
        m["lap"] = {0, 10, 4, 1, 2.5, 92.5, 30.1, 31.2, 0};
        m.erase("gforce");
    }
    if (version < 5) {
        m["aids"] = {1, 0, 0};
    }
    if (version < 4) {
        m.erase("temp");
        m.erase("brakeTemp");
    }
    if (version < 3) {
        m["lap"] = {0, 10, 4, 1, 2.5, 92.5};
    }
    if (version < 2) {
        m.erase("tyreSlip");
    }
    return m;
}

/// A full "acinit" of protocol version 7, with the game's folder-style names.
inline json acInit(int version = 7)
{
    return json{
        {"net", {"acinit", version}},
        {"numCars", 12},
        {"names", {"Pat Player", "Alice Ahead", "Bob Behind"}},
        {"playerName", "Pat the Player"},
        {"track", {"old_mill_gp", "full_LAYOUT", 3800.5}},
        {"car", {"mp4-12c_gt3"}},
        {"sbLapTime", 91.2},
        {"pbLapTime", 90.1},
        {"worldLapTime", 88.4},
    };
}

} // namespace velkor::test
