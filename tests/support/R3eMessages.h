#pragma once

// RaceRoom companion messages as the VL Transmitter sends them. The defaults describe lap 4 of a
// 10-lap race at RaceRoom Raceway, the player third, in sector 1 just after crossing the line.

#include <nlohmann/json.hpp>

namespace velkor::test {

using nlohmann::json;

/// A full "r3eupdate" of protocol version 6 (every field of every version).
inline json r3eUpdate(int version = 6)
{
    return json{
        {"net", {"r3eupdate", version}},
        {"signal", {0, 0, 0}},
        {"numCars", 12},
        {"session", {2, 5}},
        {"flags", 0},
        {"pit", {1, 2, 10, 0}},
        {"inputs", {85.5, 0, 2}},
        {"brakeBias", 0.56},
        {"pos", 3},
        {"lap", {-1, 10, 4, 2.5, 92.5, 0.02, 1, 30.1, 31.2, 0, 0}},
        {"delta", {-0.25, 1.2, 0.8, "Alice Ahead", "Bob Behind"}},
        {"aids", {1, 0, 0, 1, 1, 3, 1, 0, 45.5, 2.5, 0}},
        {"trans", {6, 4, 8500, 6200, 50}},
        {"tyreType", 1},
        {"oil", {98.6, 450}},
        {"water", {86.2, 120}},
        {"fuel", {100, 42.5, 350}},
        {"gforce", {0.8, -0.3}},
        {"lock", {0, 1, 0, 0}},
        {"spin", {0, 0, 0.1, 0.2}},
        {"tyreTemp", {85.6, 86.1, 82.0, 83.3}},
        {"tyreTempI", {88.0, 88.5, 84.0, 85.0}},
        {"tyreTempO", {83.0, 84.0, 80.5, 81.0}},
        {"brakeTemp", {420.5, 418.0, 300.0, 301.0}},
        {"tyrePres", {180.5, 181.0, 175.0, 176.0}},
        {"dmgTyre", {5, 6, 4, 4}},
        {"dmgCar", {1, 2, 3}},
        {"carID", 7},
        {"x", 120.5},
        {"z", -340.25},
    };
}

/// An update as a transmitter of `version` sends it: without the fields of later versions.
inline json r3eUpdateOfVersion(int version)
{
    json m = r3eUpdate(version);
    if (version < 6) {
        m.erase("gforce");
    }
    if (version < 4) {
        m["pit"].erase(3);
        m["aids"] = {1, 0, 1};
        m["delta"] = {-0.25, 1.2, 0.8};
    }
    if (version < 3) {
        m.erase("lock");
        m.erase("spin");
    }
    if (version < 2) {
        m["lap"] = {-1, 10, 4, 2.5, 92.5};
        m["delta"] = {-0.25};
    }
    return m;
}

/// A full "r3einit" of protocol version 6.
inline json r3eInit(int version = 6)
{
    return json{
        {"net", {"r3einit", version}}, {"playerName", "Pat Player"}, {"track", {262, 263, 3800.5}},
        {"car", {5678, 1703}},         {"sbLapTime", 91.2},          {"pbLapTime", 90.1},
        {"worldLapTime", 88.4},
    };
}

/// A small lookup file of the shape of "r3e-data.json".
inline const char* r3eLookupFile()
{
    return R"({"tracks": {"262": {"Name": "RaceRoom Raceway"}},
               "layouts": {"263": {"Name": "Grand Prix"}, "300": {"Short": "no name"}},
               "cars": {"5678": {"Name": "Test GT3"}},
               "classes": {"1703": {"Name": "GTR 3"}}})";
}

} // namespace velkor::test
