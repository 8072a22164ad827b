/*
 * Passes each companion message to the decoder of its game. process() maps the message kind to an
 * interface code and an init or update flag, looks the game up by that code and calls the matching
 * function with the shared context. The context outlives the call, so what one decoder leaves in
 * it is there for the next message.
 */
#include "app/CompanionDecoderSet.h"

#include "base/Log.h"
#include "base/Units.h"
#include "decoders/CompanionGames.h"
#include "model/Constants.h"

namespace velkor {
namespace {

struct Route
{
    int interfaceCode;
    bool init;
};

Route routeOf(CompanionMessage which)
{
    switch (which) {
    case CompanionMessage::InitR3E:
        return {INTERFACE_R3E, true};
    case CompanionMessage::UpdateR3E:
        return {INTERFACE_R3E, false};
    case CompanionMessage::InitAC:
        return {INTERFACE_AC, true};
    case CompanionMessage::UpdateAC:
        return {INTERFACE_AC, false};
    case CompanionMessage::InitRF2:
        return {INTERFACE_RF2, true};
    case CompanionMessage::UpdateRF2:
        return {INTERFACE_RF2, false};
    case CompanionMessage::InitPCARS2:
        return {INTERFACE_PCARS2_SHAREDMEM, true};
    case CompanionMessage::UpdatePCARS2:
        return {INTERFACE_PCARS2_SHAREDMEM, false};
    case CompanionMessage::InitIR:
        return {INTERFACE_IR, true};
    case CompanionMessage::UpdateIR:
        return {INTERFACE_IR, false};
    case CompanionMessage::InitAMS:
        return {INTERFACE_AMS, true};
    case CompanionMessage::UpdateAMS:
        return {INTERFACE_AMS, false};
    }
    // Reached just for a value outside the enum.
    return {INTERFACE_NONE, false};
}

} // namespace

CompanionDecoderSet::CompanionDecoderSet(TelemetryHub& hub, decoders::ResourceReader readResource)
    : context_(hub, std::move(readResource))
{}

void CompanionDecoderSet::process(CompanionMessage which, const nlohmann::json& message, double netVer)
{
    const Route route = routeOf(which);
    const decoders::CompanionGame* game = decoders::companionGame(route.interfaceCode);
    // Null both for an unknown game and for a game that lacks this one of its two decoders.
    const decoders::CompanionDecoder decode = game ? (route.init ? game->init : game->update) : nullptr;
    if (decode == nullptr) {
        // Init and update share one interface code, so whichever comes first logs and later ones
        // are dropped silently.
        if (reported_.insert(route.interfaceCode).second)
            logLine("[DP] no decoder for " + std::string(interfaceCodeText(route.interfaceCode)) +
                    " companion messages in this build");
        return;
    }
    // The router has read the version from the envelope already; a version that is no whole number reads as 0,
    // so no versioned field is taken from the message.
    context_.netVer = checkedFloor(netVer).value_or(0);
    // Runs after netVer is set, since until then the context still holds the version of the
    // previous message.
    decode(context_, message);
}

} // namespace velkor
