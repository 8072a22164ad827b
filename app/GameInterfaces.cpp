/*
 * Holds one constant table of what is known about each game interface and answers lookups by
 * interface code. Both predicates go through findGameInterface, so a code without a row makes them
 * answer false. The row pointers handed out stay valid while the program runs.
 */
#include "app/GameInterfaces.h"

#include "model/Constants.h"

#include <array>

namespace velkor {
namespace {

using M = CompanionMessage;

// The two flags share a type, so swapping them still compiles: re-arming comes first, logging
// second.
constexpr CompanionRoute route(std::string_view init, std::string_view update, M initMsg, M updateMsg, bool rearms,
                               bool logs)
{
    return {init, update, initMsg, updateMsg, rearms, logs};
}

// The binary games come first, with version 0 and no route; the other six share BROADCAST_PORT and
// carry one. Keep the size equal to the row count: a spare element would be zero-filled and could
// match code 0.
const std::array<GameInterface, 12> kInterfaces = {{
    {INTERFACE_F12016, "F1 2016/2017", F12016_PORT, true, 0, true, std::nullopt},
    {INTERFACE_F12017, "F1 2016/2017", F12016_PORT, true, 0, true, std::nullopt},
    {INTERFACE_F12018, "F1 2016/2017", F12016_PORT, true, 0, true, std::nullopt},
    {INTERFACE_PCARS, "PROJECT CARS (UDP)", PCARS_PORT, true, 0, true, std::nullopt},
    {INTERFACE_PCARS2, "PROJECT CARS 2 (UDP)", PCARS_PORT, true, 0, true, std::nullopt},
    {INTERFACE_FM7, "FORZA MOTORSPORT 7 (UDP)", FM7_PORT, true, 0, false, std::nullopt},
    {INTERFACE_R3E, "RaceRoom Racing Experience", BROADCAST_PORT, false, 6, false,
     route("r3einit", "r3eupdate", M::InitR3E, M::UpdateR3E, false, false)},
    {INTERFACE_AC, "Assetto Corsa", BROADCAST_PORT, false, 7, false,
     route("acinit", "acupdate", M::InitAC, M::UpdateAC, false, false)},
    {INTERFACE_RF2, "rFactor 2", BROADCAST_PORT, false, 2, false,
     route("rf2init", "rf2update", M::InitRF2, M::UpdateRF2, true, true)},
    {INTERFACE_PCARS2_SHAREDMEM, "PCARS 2", BROADCAST_PORT, false, 1, true,
     route("pc2init", "pc2update", M::InitPCARS2, M::UpdatePCARS2, false, true)},
    {INTERFACE_IR, "iRacing", BROADCAST_PORT, false, 3, false,
     route("irinit", "irupdate", M::InitIR, M::UpdateIR, false, true)},
    {INTERFACE_AMS, "AutoMobilista", BROADCAST_PORT, false, 3, false,
     route("amsinit", "amsupdate", M::InitAMS, M::UpdateAMS, true, true)},
}};

} // namespace

const GameInterface* findGameInterface(int code)
{
    // The first match wins, so a second row with the same code would never be found.
    for (const GameInterface& row : kInterfaces) {
        if (row.code == code) {
            return &row;
        }
    }
    return nullptr;
}

bool isBinaryInterface(int code)
{
    const GameInterface* row = findGameInterface(code);
    return row != nullptr && row->raw;
}

bool isMapInterface(int code)
{
    const GameInterface* row = findGameInterface(code);
    return row != nullptr && row->hasMap;
}

} // namespace velkor
