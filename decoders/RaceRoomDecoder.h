#pragma once

#include "decoders/CompanionFrame.h"

namespace velkor::decoders {

struct CompanionContext;

/// Name of RaceRoom's lookup file in the resource directory.
inline constexpr std::string_view kR3eDataFile = "r3e-data.json";

/// "r3einit": player name, track and car by id (names from the lookup file), best laps; "DataInit".
CompanionResult processInitR3E(CompanionContext& ctx, const Json& message);

/// "r3eupdate": the live session and car data of RaceRoom; "DataUpdate".
CompanionResult processUpdateR3E(CompanionContext& ctx, const Json& message);

} // namespace velkor::decoders
