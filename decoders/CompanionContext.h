#pragma once

#include "base/LimitedLog.h"
#include "decoders/R3eLookup.h"
#include "model/TelemetryHub.h"

#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace velkor::decoders {

/// Reads a file of the app's resource directory whole; nothing when it cannot be read.
using ResourceReader = std::function<std::optional<std::string>(std::string_view name)>;

/// The hub state that the companion decoders read and write. It lives as long as the hub; the
/// router sets `netVer` from each message's envelope before it calls a decoder, and the settings
/// refresh writes the unit choice and the device group into the hub's state.
struct CompanionContext
{
    explicit CompanionContext(TelemetryHub& owner, ResourceReader resources = {})
        : hub(owner), readResource(std::move(resources))
    {}
    CompanionContext(const CompanionContext&) = delete;
    CompanionContext& operator=(const CompanionContext&) = delete;

    Telemetry& telemetry() { return hub.telemetry(); }
    /// Units, device group, lastTrackLen and acLastTimeLeft (reset by every initTelemetry).
    HubState& state() { return hub.state(); }

    TelemetryHub& hub;
    ResourceReader readResource;

    int netVer = 0; ///< protocol version of the message being decoded

    // Memories of the decoders; none of them is reset by initTelemetry or an interface change.
    double lastFuncSeq = 0;
    int lastGameState = 0;
    int lastRaceState = 0;
    int lastSessionState = 0;
    double lastSessionIteration = 0;
    double lastSessionID = 0;     ///< iRacing
    double lastSessionNumber = 0; ///< iRacing
    int lastLapNumber = 0;        ///< iRacing

    /// RaceRoom's names by id, loaded by the first init message that finds the file.
    R3eLookup r3eData;

    /// Reason of the last refused message; a refusal is logged when its reason differs, and each reason at most
    /// once a second (a sender alternating messages could otherwise log every one).
    std::string lastRefusal;
    LimitedLog refusalLog;
};

} // namespace velkor::decoders
