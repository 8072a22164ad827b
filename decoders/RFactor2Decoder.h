#pragma once

#include "decoders/CompanionFrame.h"

namespace velkor::decoders {

struct CompanionContext;

/// "rf2init": the player's and slot 1's name, track and length, car and class, best laps; "DataInit".
CompanionResult processInitRF2(CompanionContext& ctx, const Json& message);

/// "rf2update": the live session and car data of rFactor 2; "DataUpdate". With the car count -1 the
/// model is reset and "DataUpdate" fires with its defaults.
CompanionResult processUpdateRF2(CompanionContext& ctx, const Json& message);

} // namespace velkor::decoders
