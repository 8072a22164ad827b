/*
 * Routes a companion message to the init or update decoder of its game. A caller finds the game's
 * entry in one constant table by interface code and passes it to decodeCompanionMessage, which
 * matches the envelope's type against the entry and calls through its function pointer. The
 * envelope's version goes into the context first, because the decoders take it from there.
 */
#include "decoders/CompanionGames.h"

#include "decoders/AssettoCorsaDecoder.h"
#include "decoders/AutomobilistaDecoder.h"
#include "decoders/CompanionContext.h"
#include "decoders/IRacingDecoder.h"
#include "decoders/PCars2SharedMemoryDecoder.h"
#include "decoders/RFactor2Decoder.h"
#include "decoders/RaceRoomDecoder.h"
#include "model/Constants.h"

namespace velkor::decoders {

namespace {

// The last two values of an entry are the expected version and the long keep-awake mark; neither
// is enforced here. The table is static, so pointers and spans into it stay valid.
constexpr CompanionGame kGames[] = {
    {INTERFACE_R3E, "RaceRoom Racing Experience", "r3einit", processInitR3E, "r3eupdate", processUpdateR3E, 6, false},
    {INTERFACE_AC, "Assetto Corsa", "acinit", processInitAC, "acupdate", processUpdateAC, 7, false},
    {INTERFACE_RF2, "rFactor 2", "rf2init", processInitRF2, "rf2update", processUpdateRF2, 2, true},
    {INTERFACE_AMS, "Automobilista", "amsinit", processInitAMS, "amsupdate", processUpdateAMS, 3, true},
    {INTERFACE_PCARS2_SHAREDMEM, "Project CARS 2 (shared memory)", "pc2init", processInitPCARS2, "pc2update",
     processUpdatePCARS2, 1, false},
    {INTERFACE_IR, "iRacing", "irinit", processInitIR, "irupdate", processUpdateIR, 3, false},
};

} // namespace

std::span<const CompanionGame> companionGames()
{
    return kGames;
}

const CompanionGame* companionGame(int interfaceCode)
{
    for (const CompanionGame& game : kGames) {
        if (game.interfaceCode == interfaceCode) {
            return &game;
        }
    }
    return nullptr;
}

std::optional<CompanionResult> decodeCompanionMessage(CompanionContext& ctx, const CompanionGame& game,
                                                      const Json& message)
{
    const auto envelope = readEnvelope(message);
    if (!envelope) {
        return std::nullopt;
    }
    const CompanionDecoder decoder = envelope->type == game.initType     ? game.init
                                     : envelope->type == game.updateType ? game.update
                                                                         : nullptr;
    if (decoder == nullptr) {
        return std::nullopt;
    }
    // The version is set after the type has matched, so a message that is not for this game leaves
    // the previous version untouched.
    ctx.netVer = envelope->version;
    return decoder(ctx, message);
}

} // namespace velkor::decoders
