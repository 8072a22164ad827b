#pragma once

// The rules that every companion game shares, callable one by one for a game whose update runs in
// an order of its own. decodeUpdate (CompanionFrame) runs them in the common order.

#include "decoders/CompanionFields.h"
#include "decoders/CompanionValue.h"

#include <string_view>

namespace velkor::decoders {

/// The `signal` array of an update: [group, function, sequence].
struct SignalTriple
{
    int group = 0; ///< an absent group counts as 0
    int function = 0;
    double sequence = 0;
};

/// Reads `signal`; nothing when the function or sequence is not a number (the message is then refused).
std::optional<SignalTriple> readSignalTriple(const Json& message);

/// A new sequence is remembered and, for this device's group, hands the function to every signal
/// callback, logging "<decoder> signalFunc = <function>". A repeated sequence does nothing.
void handleSignalTriple(CompanionContext& ctx, std::string_view decoder, const SignalTriple& signal);

/// An invalid (or unset) race state becomes starting, any other but racing becomes racing.
void raceStatePreStep(Telemetry& t);

/// Applies the row of `map` that lists `code` (else its `other` row) to the model's states. A flag
/// entry is returned for the caller to combine with the message's own flag.
int applyStateMap(CompanionContext& ctx, const StateMap& map, int code, int flag);

/// The state-change step over the model's race, session and game state (and, when given, the
/// session iteration): logs the new states and, when the new-session test holds, fires
/// "SessionChangePending", raises sessionID, fires "SessionChange". Then remembers the states.
void stateChangeStep(CompanionContext& ctx, NewSessionTest test, SessionFlags flags,
                     std::optional<double> iteration = std::nullopt);

/// sessionRunning and sessionEnded after the step; `carCount` serves the latched form.
void applySessionFlags(CompanionContext& ctx, SessionFlags flags, int carCount);

/// Gear and rpm as sent; maxRPM and numGears when above 0 and changed (logged); speed by the unit rule.
void applyEngine(CompanionContext& ctx, const CompanionInputs& in, SpeedUnit unit);

/// abs and tractionControl from aids 1 and 2; then, with `standard`, the standard aids array
/// (DRS, boost, pit limiter, headlights and handbrake where sent), or with `legacy` aids[3] as DRS
/// engaged alone with the other DRS and boost fields cleared.
void applyAids(CompanionContext& ctx, const CompanionInputs& in, bool standard, bool legacy);

/// The names of the cars ahead and behind into the slots beside the player's position.
void placeNeighbourNames(Telemetry& t, const CompanionInputs& in);

/// Which model field the car index rule writes.
enum class CarIndexTarget
{
    GameIndex, ///< single-car games: gameCarIndex, 0..64 (slot 1 stays the player's)
    Slot,      ///< a game that reports every car: carID, 1..64 (0 names no slot)
};

/// The game's index of the player's car: when it differs and lies in range, stored, playerCarUpdated
/// set and "Player is car id " logged. Returns true when it stored a new index.
bool applyCarIndex(Telemetry& t, int index, CarIndexTarget target = CarIndexTarget::GameIndex);

} // namespace velkor::decoders
