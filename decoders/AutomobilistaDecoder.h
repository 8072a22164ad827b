#pragma once

#include "decoders/CompanionFrame.h"

namespace velkor::decoders {

struct CompanionContext;

/// "amsinit": the player's and slot 1's name, track and length, car and class, best laps; "DataInit".
CompanionResult processInitAMS(CompanionContext& ctx, const Json& message);

/// "amsupdate": the live session and car data of Automobilista; "DataUpdate". With the car count -1
/// the model is reset and "DataUpdate" fires with its defaults.
CompanionResult processUpdateAMS(CompanionContext& ctx, const Json& message);

} // namespace velkor::decoders
