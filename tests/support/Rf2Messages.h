#pragma once

// rFactor 2 companion messages as the VL Transmitter sends them. The defaults describe lap 4 of a
// 10-lap race at Portland, the player third, in sector 1 just after crossing the line, in the
// session's first iteration.

#include <nlohmann/json.hpp>

namespace velkor::test {

using nlohmann::json;

/// A full "rf2update" (every field is of version 1).
inline json rf2Update(int version = 2)
{
    return json{
        {"net", {"rf2update", version}},
        {"signal", {0, 0, 0}},
        {"numCars", 12},
        {"session", {10, 5, 1}},
        {"flags", 0},
        {"temp", {24.5, 31.2}},
        {"pit", {0}},
        {"inputs", {85.5, 0, 2}},
        {"brakeBias", 0.56},
        {"pos", 3},
        {"lap", {1200.5, 10, 4, 2.5, 92.5, 0.02, 1, 30.1, 31.2, 0, 0}},
        {"delta", {1.2, "Alice Ahead"}},
        {"aids", {1, 0, 0, 1, 1, 3, 1, 0, 45.5, 2.5, 0, 1, 0}},
        {"trans", {6, 4, 8500, 6200, 50}},
        {"tyreName", "Soft"},
        {"oil", {98.6, 450}},
        {"water", {86.2, 120}},
        {"fuel", {100, 42.5, 350}},
        {"lock", {0, 1, 0, 0}},
        {"spin", {0, 0, 0.1, 0.2}},
        {"tyreTemp", {85.6, 86.1, 82.0, 83.3}},
        {"brakeTemp", {420.5, 418.0, 300.0, 301.0}},
        {"tyrePres", {180.5, 181.0, 175.0, 176.0}},
        {"dmgTyre", {5, 6, 4, 4}},
        {"dmgCar", {1, 2, 3}},
        {"carID", 7},
        {"x", 120.5},
        {"z", -340.25},
    };
}

/// A full "rf2init" of protocol version 2.
inline json rf2Init(int version = 2)
{
    return json{
        {"net", {"rf2init", version}},
        {"numCars", 12},
        {"names", {"Pat Player", "Alice Ahead"}},
        {"playerName", "Pat the Player"},
        {"track", {"Portland International Raceway", 3167.3}},
        {"car", {"Dallara IR18", "IndyCar"}},
        {"sbLapTime", 91.2},
        {"pbLapTime", 90.1},
        {"worldLapTime", 88.4},
    };
}

} // namespace velkor::test
