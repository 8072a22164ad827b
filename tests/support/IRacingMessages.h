#pragma once

// iRacing companion messages as the VL Transmitter sends them. The defaults describe lap 4 of a
// 10-lap race (session id 12, number 0), the player third, in sector 1 just after the line.

#include <nlohmann/json.hpp>

namespace velkor::test {

using nlohmann::json;

/// A full "irupdate" of protocol version 3 (every field of every version).
inline json irUpdate(int version = 3)
{
    return json{
        {"net", {"irupdate", version}},
        {"signal", {0, 0, 0}},
        {"numCars", 12},
        {"session", {4, 12, 0, "Race"}},
        {"temp", {22.5, 31.0}},
        {"pit", {0}},
        {"inputs", {85.5, 0, 2, -10}},
        {"pos", 3},
        {"flags", 0},
        {"lap", {-1, 10, 4, 2.5, 92.5, 0.02, 1, 0, 0, 0, 0}},
        {"delta", {-0.25, 1.2, 0.8, "Alice Ahead", "Bob Behind"}},
        {"aids", {1, 0, 0}},
        {"trans", {6, 4, 8500, 6200, 50}},
        {"oil", {98.6, 450}},
        {"water", {86.2, 120}},
        {"fuel", {100, 42.5, 350}},
        {"gforce", {0.8, -0.3}},
        {"tyreTemp", {85.6, 86.1, 82.0, 83.3}},
        {"brakeTemp", {420.5, 418.0, 300.0, 301.0}},
        {"dmgTyre", {5, 6, 4, 4}},
        {"dmgCar", {1, 2, 3}},
        {"carID", 7},
    };
}

/// An update as a transmitter of `version` sends it: without the fields of later versions.
inline json irUpdateOfVersion(int version)
{
    json m = irUpdate(version);
    if (version < 3) {
        m.erase("gforce");
    }
    return m;
}

/// A full "irinit" of protocol version 3; version 1 sends no player name.
inline json irInit(int version = 3)
{
    json m{
        {"net", {"irinit", version}},
        {"playerName", "Pat the Player"},
        {"track", {219, "Spa-Francorchamps", 7.0045}},
        {"car", {"Test GT3"}},
    };
    if (version < 2) {
        m.erase("playerName");
    }
    return m;
}

} // namespace velkor::test
