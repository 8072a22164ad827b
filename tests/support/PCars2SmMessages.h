#pragma once

// Project CARS 2 shared-memory messages as the VL Transmitter sends them. The defaults describe
// lap 4 of a 10-lap race at Chesterfield, twelve cars, the player's car in slot 3 running second
// behind slot 5, in sector 1 just after crossing the line.

#include "model/Constants.h"
#include "support/CompanionLap.h"

#include <nlohmann/json.hpp>

#include <string>
#include <vector>

namespace velkor::test {

using nlohmann::json;

/// Slot of the player's car in the default messages.
inline constexpr int kPc2PlayerSlot = 3;

/// Where the update's `lap` array holds the lap and its times.
inline constexpr LapColumns kPc2LapColumns{2, 6, 3, 7, 8};

/// The slots in running order for `cars` cars: slot 5 leads, the player's slot 3 is second, then
/// the other slots by number.
inline std::vector<int> pc2RunningOrder(int cars)
{
    std::vector<int> order;
    for (int slot : {5, kPc2PlayerSlot}) {
        if (slot <= cars) {
            order.push_back(slot);
        }
    }
    for (int slot = 1; slot <= cars; ++slot) {
        if (slot != 5 && slot != kPc2PlayerSlot) {
            order.push_back(slot);
        }
    }
    return order;
}

/// Car i's name in the default init message.
inline std::string pc2Name(int slot)
{
    return slot == kPc2PlayerSlot ? "Pat Player" : "Driver " + std::to_string(slot);
}

/// A full "pc2update" with `cars` cars: car i at x = 10 i, z = -5 i, race positions by pc2RunningOrder.
inline json pc2Update(int cars = 12)
{
    json x = json::array();
    json z = json::array();
    json rp = json::array();
    const std::vector<int> order = pc2RunningOrder(cars);
    for (int slot = 1; slot <= cars; ++slot) {
        x.push_back(10.0 * slot);
        z.push_back(-5.0 * slot);
        int position = 0;
        for (std::size_t p = 0; p < order.size(); ++p) {
            position = order[p] == slot ? int(p) + 1 : position;
        }
        rp.push_back(position);
    }
    return json{
        {"net", {"pc2update", 1}},
        {"signal", {0, 0, 0}},
        {"pit", {0}},
        {"inputs", {85.5, 0, 2, -10}},
        {"pos", 2},
        {"flag", FLAG_COLOUR_GREEN},
        {"lap", {-1, 10, 4, 1, 0.02, 0, 2.5, 0, 0, 0, 92.5, 18.2}},
        {"delta", {-0.25, 1.2, 0.8, "Driver 5", "Driver 1"}},
        {"aids", {1, 0, 0, 1, 0, 0}},
        {"lock", {0, 1, 0, 0}},
        {"grip", {95, 96, 97, 98}},
        {"trans", {6, 4, 8500, 6200, 50}},
        {"oil", {98.6, 450}},
        {"water", {86.2, 120}},
        {"fuel", {100, 42.5, 350}},
        {"state", {GAME_INGAME_PLAYING, SESSION_RACE, RACESTATE_RACING}},
        {"numCars", cars},
        {"dmgBrake", {1, 2, 3, 4}},
        {"dmgSusp", {5, 6, 7, 8}},
        {"dmgCar", {9, 10}},
        {"tyreTemp", {85.6, 86.1, 82.0, 83.3}},
        {"brakeTemp", {420.5, 418.0, 300.0, 301.7}},
        {"tyrePres", {180.5, 181.0, 175.0, 176.0}},
        {"tyreWear", {5, 6, 4, 4}},
        {"carID", kPc2PlayerSlot},
        {"x", x},
        {"z", z},
        {"rp", rp},
    };
}

/// A full "pc2init" naming `cars` cars by pc2Name.
inline json pc2Init(int cars = 12)
{
    json names = json::array();
    for (int slot = 1; slot <= cars; ++slot) {
        names.push_back(pc2Name(slot));
    }
    return json{
        {"net", {"pc2init", 1}},
        {"state", {GAME_INGAME_PLAYING, SESSION_RACE, RACESTATE_RACING}},
        {"car", {"Test GT3", "GT3"}},
        {"track", {"Chesterfield", "", 871.2604}},
        {"temp", {22.5, 31.0}},
        {"sbLap", {45.1, 15.1, 15.0, 15.0}},
        {"pbLap", {45.5, 15.2, 15.1, 15.2}},
        {"wrLap", {44.0, 14.5, 14.7, 14.8}},
        {"numCars", cars},
        {"names", names},
    };
}

} // namespace velkor::test
