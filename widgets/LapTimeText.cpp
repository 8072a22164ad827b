#include "widgets/LapTimeText.h"

#include <cmath>
#include <cstdio>

namespace velkor::widgets {

std::string lapTimeText(double seconds)
{
    // Beyond this no lap time is meant, and the milliseconds would not fit a 64-bit count.
    constexpr double kLongest = 1e15;
    if (!std::isfinite(seconds) || seconds < 0 || seconds >= kLongest)
        return "-:--.---";
    const long long ms = std::llround(seconds * 1000);
    const long long minutes = ms / 60000;
    const long long rest = ms % 60000;
    char buf[48];
    if (minutes > 0)
        std::snprintf(buf, sizeof buf, "%lld:%02lld.%03lld", minutes, rest / 1000, rest % 1000);
    else
        std::snprintf(buf, sizeof buf, "%lld.%03lld", rest / 1000, rest % 1000);
    return buf;
}

} // namespace velkor::widgets
