#pragma once

#include "decoders/CompanionFrame.h"

#include <string>
#include <string_view>

namespace velkor::decoders {

struct CompanionContext;

/// Every word (an ASCII letter and the run of ASCII letters, digits, underscores and apostrophes
/// after it) with its first letter in upper case and its other letters in lower case; all else as
/// it is. Digits start no word: "2nd-loop" reads "2Nd-Loop".
std::string titleCase(std::string_view text);

/// "acinit": the player's and track's names (title-cased), the car, the track length, best laps; "DataInit".
CompanionResult processInitAC(CompanionContext& ctx, const Json& message);

/// "acupdate": the live session and car data of Assetto Corsa; "DataUpdate".
CompanionResult processUpdateAC(CompanionContext& ctx, const Json& message);

} // namespace velkor::decoders
