#pragma once

#include "decoders/CompanionFrame.h"

#include <string_view>

namespace velkor::decoders {

struct CompanionContext;

/// "irinit": player name (from version 2), track identifier, name and length, car name; "DataInit".
CompanionResult processInitIR(CompanionContext& ctx, const Json& message);

/// "irupdate": the live session and car data of iRacing; a new session takes two messages (the new
/// session id or a falling lap counter invalidates the states first); "DataUpdate".
CompanionResult processUpdateIR(CompanionContext& ctx, const Json& message);

/// The session type of an iRacing session name ("Race", "Qualifying", "Practice", ...).
int iRacingSessionType(std::string_view name);

} // namespace velkor::decoders
