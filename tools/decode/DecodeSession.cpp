/*
 * Replays the hub's handling of incoming game data for one interface, on a clock that moves by
 * datagram instead of by real time. A binary datagram goes through the decoder method picked by
 * interface_, which works on the hub's telemetry, and its answer decides which hub events follow.
 * A companion's JSON message takes the second feed() instead and leaves that clock alone. Both
 * ways share hub_, and the decoder may change interface_ in the middle of a datagram.
 */
#include "tools/decode/DecodeSession.h"

#include "base/Log.h"
#include "decoders/CompanionGames.h"
#include "decoders/TrackIdentification.h"

namespace velkor::tools {

// services_, hub_ and nowMs_ are declared before decoder_ and companion_, and members are built in
// that order, so what the lambdas and the companion context refer to exists by then. The lambdas
// hold this, so a session must stay at its address.
DecodeSession::DecodeSession(int interfaceCode, decoders::ResourceReader readResource)
    : hub_(services_, services_),
      decoder_([this](std::string_view type, Telemetry&) { hub_.triggerModelEvent(type); }, [this] { return nowMs_; }),
      companion_(hub_, std::move(readResource)), interface_(interfaceCode)
{
    decoder_.setOptions(hub_.state().useKph, hub_.state().useDegF, {});
    // No screen to show alerts on; the Project CARS 2 switch notice selects the interface as the menu would.
    decoder_.setServices({
        .alert = [](const std::string& title, const std::string& message) { logLine(title + ": " + message); },
        .setInterface =
            [this](int code) {
                // The same code again changes nothing, so a repeated notice does not start the
                // telemetry over.
                if (code != interface_) {
                    interface_ = code;
                    hub_.initTelemetry();
                }
            },
    });
    decoder_.init();
    hub_.initTelemetry();
}

bool DecodeSession::hasDecoder(int interfaceCode)
{
    return interfaceCode == INTERFACE_F12016 || interfaceCode == INTERFACE_F12017 ||
           interfaceCode == INTERFACE_F12018 || interfaceCode == INTERFACE_FM7 || interfaceCode == INTERFACE_PCARS ||
           interfaceCode == INTERFACE_PCARS2 || isCompanion(interfaceCode);
}

bool DecodeSession::isCompanion(int interfaceCode)
{
    return decoders::companionGame(interfaceCode) != nullptr;
}

decoders::DecodeResult DecodeSession::decode(std::span<const std::byte> datagram)
{
    switch (interface_) {
    case INTERFACE_F12016:
        return decoder_.processStructF12016(datagram, hub_.telemetry());
    case INTERFACE_FM7:
        return decoder_.processStructFM7(datagram, hub_.telemetry());
    case INTERFACE_PCARS:
        return decoder_.processStructPCARS(datagram, hub_.telemetry());
    case INTERFACE_PCARS2:
        return decoder_.processStructPCARS2(datagram, hub_.telemetry());
    case INTERFACE_F12017:
        return decoder_.processStructF12017(datagram, hub_.telemetry());
    case INTERFACE_F12018:
        return decoder_.processStructF12018(datagram, hub_.telemetry());
    default:
        return decoders::DecodeResult::rejected();
    }
}

void DecodeSession::feed(std::span<const std::byte> datagram)
{
    // The clock moves first, so the first datagram is decoded at 16 ms and the second at 32.
    nowMs_ += kDatagramIntervalMs;
    const decoders::DecodeResult result = decode(datagram);
    if (result.isInit) {
        hub_.triggerModelEvent(EVENT_DATA_INIT);
    }
    // Read again: the Project CARS 2 switch notice changes the interface during the decode.
    if ((interface_ == INTERFACE_PCARS || interface_ == INTERFACE_PCARS2) &&
        decoders::takeTrackLenChange(hub_.telemetry(), hub_.state())) {
        interface_ == INTERFACE_PCARS ? decoders::resolveTrackFromLengthPCARS(hub_.telemetry())
                                      : decoders::resolveTrackFromLengthPCARS2(hub_.telemetry());
    }
    if (result.isUpdate != false) {
        hub_.triggerModelEvent(EVENT_DATA_UPDATE);
    }
}

void DecodeSession::feed(const nlohmann::json& message)
{
    if (const decoders::CompanionGame* game = decoders::companionGame(interface_)) {
        decoders::decodeCompanionMessage(companion_, *game, message);
    }
}

} // namespace velkor::tools
