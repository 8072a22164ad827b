#pragma once

#include "base/NumberText.h"

#include <optional>
#include <string>
#include <string_view>

namespace velkor {

/// The text of a time that is not known.
inline constexpr std::string_view NO_LAP_TIME_TEXT = "-:--.---";
inline constexpr std::string_view NO_EVENT_TIME_TEXT = "-:--";

/// A lap or sector time in seconds as "m:ss.sss" (seconds alone under a minute), the seconds written with
/// `dpsFmt` (one printf conversion of a real number, "%.3f" by default). The seconds are rounded to the
/// format's precision before the minutes are split off, so 69.9996 reads "1:10.000". Nothing, a negative or a
/// non-finite time reads "-:--.---".
std::string GLOBALFUNC_msToTimeStr(std::optional<double> ms, std::string_view dpsFmt = "%.3f");

/// A lap or sector time in seconds as "m:ss.sss" with the minutes always written ("0:45.500", "1:05.500"): the
/// personal-best export's CSV form. Rounded to whole milliseconds before the minutes are split off, so 9.9996
/// reads "0:10.000". Nothing, a negative or a non-finite time reads "-:--.---".
std::string zeroPaddedMsToTimeStr(std::optional<double> ms);

/// A duration in seconds as "h:mm:ss", "m:ss" or the whole seconds, each part rounded down. Nothing, a negative
/// or a non-finite time reads "-:--".
std::string GLOBALFUNC_msToEventTimeStr(std::optional<double> ms);

/// A number in its shortest form with at most 14 significant digits ("%.14g": 56, 85.432, -1).

/// True when `format` holds exactly one printf conversion of a real number (flags, width and precision
/// allowed) and no other conversion.
bool isRealFormat(std::string_view format);

} // namespace velkor
