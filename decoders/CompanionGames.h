#pragma once

#include "decoders/CompanionFrame.h"

#include <optional>
#include <span>
#include <string_view>

namespace velkor::decoders {

struct CompanionContext;

using CompanionDecoder = CompanionResult (*)(CompanionContext& ctx, const Json& message);

/// One companion game as the router sees it: its two message types and decoders, the protocol
/// version it expects, and whether an update re-arms the idle check for the long countdown.
struct CompanionGame
{
    int interfaceCode = 0;
    std::string_view name; ///< for the router's log ("RaceRoom Racing Experience")
    std::string_view initType;
    CompanionDecoder init = nullptr;
    std::string_view updateType;
    CompanionDecoder update = nullptr;
    int expectedVersion = 0;
    bool updateKeepsAwakeLong = false;
};

/// Every companion game with decoders.
std::span<const CompanionGame> companionGames();

/// The companion game of an interface code; nullptr for the binary games and codes without decoders.
const CompanionGame* companionGame(int interfaceCode);

/// Sets netVer from the envelope and calls the game's decoder for the message type; nothing when the
/// message has no envelope or a type the game does not use.
std::optional<CompanionResult> decodeCompanionMessage(CompanionContext& ctx, const CompanionGame& game,
                                                      const Json& message);

} // namespace velkor::decoders
