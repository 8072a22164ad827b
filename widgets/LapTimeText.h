#pragma once

#include <string>

namespace velkor::widgets {

/// A lap time in seconds as the lap texts show it: "1:23.456", under a minute "7.250", and "-:--.---" for a
/// negative or non-finite time. The time is rounded to the millisecond before the minutes are split off, so
/// 69.9996 reads "1:10.000".
std::string lapTimeText(double seconds);

} // namespace velkor::widgets
