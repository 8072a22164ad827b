#pragma once

#include "decoders/CompanionFrame.h"

namespace velkor::decoders {

struct CompanionContext;

/// "pc2init": states, car, the track named by its lap length, best laps and every car's name; "DataInit".
CompanionResult processInitPCARS2(CompanionContext& ctx, const Json& message);

/// "pc2update": the player's live car and session data and every car's position and race position,
/// with the player's timing on the player's own car slot (`carID`); "DataUpdate".
CompanionResult processUpdatePCARS2(CompanionContext& ctx, const Json& message);

} // namespace velkor::decoders
