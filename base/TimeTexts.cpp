/*
 * Formats durations given in seconds, despite the parameter name ms, as lap times and event times.
 * Each formatter first rejects missing, negative or non-finite values through known(), then splits
 * off the larger units with checkedFloor and returns the placeholder text if they do not fit. Only
 * the lap time with a caller's format goes through isRealFormat, formatReal and readBack.
 */
#include "base/TimeTexts.h"

#include "base/Log.h"
#include "base/Units.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace velkor {
namespace {

constexpr std::string_view kDefaultFormat = "%.3f";

/// `value` in `format`, which isRealFormat has accepted.
std::string formatReal(const std::string& format, double value)
{
    char buf[64];
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wformat-nonliteral"
    const int n = std::snprintf(buf, sizeof buf, format.c_str(), value);
#pragma GCC diagnostic pop
    // snprintf returns the full length even when it had to cut the text, so the length is capped
    // at the 63 characters that buf can hold.
    return n < 0 ? std::string() : std::string(buf, std::min<std::size_t>(static_cast<std::size_t>(n), sizeof buf - 1));
}

/// The number a formatted rest reads as (the digits of the text, padding and decoration aside).
double readBack(const std::string& text, double fallback)
{
    const char* begin = text.c_str();
    // The end test comes first because strchr also finds the terminating zero, and the loop would
    // run past the text.
    while (*begin != '\0' && std::strchr("+-.0123456789", *begin) == nullptr)
        ++begin;
    char* end = nullptr;
    const double v = std::strtod(begin, &end);
    return end == begin || !std::isfinite(v) ? fallback : v;
}

bool known(std::optional<double> ms)
{
    // Negative zero passes this test, as -0.0 >= 0 holds.
    return ms && std::isfinite(*ms) && *ms >= 0;
}

} // namespace

// Accepts exactly one floating-point conversion, since formatReal passes exactly one double.
// "%.3f" and "%5.1f%%" pass; "%d", "%*f", "%s" and a text without a conversion fail.
bool isRealFormat(std::string_view format)
{
    int conversions = 0;
    for (std::size_t i = 0; i < format.size(); ++i) {
        if (format[i] != '%')
            continue;
        if (i + 1 < format.size() && format[i + 1] == '%') {
            ++i;
            continue;
        }
        ++i;
        while (i < format.size() && std::strchr("-+ #0", format[i]) != nullptr)
            ++i;
        while (i < format.size() && format[i] >= '0' && format[i] <= '9')
            ++i;
        if (i < format.size() && format[i] == '.') {
            ++i;
            while (i < format.size() && format[i] >= '0' && format[i] <= '9')
                ++i;
        }
        if (i >= format.size() || std::strchr("fFeEgG", format[i]) == nullptr)
            return false;
        ++conversions;
    }
    return conversions == 1 && format.size() < 32;
}

std::string GLOBALFUNC_msToTimeStr(std::optional<double> ms, std::string_view dpsFmt)
{
    if (!known(ms))
        return std::string(NO_LAP_TIME_TEXT);
    std::string format(dpsFmt);
    if (!isRealFormat(format)) {
        logLine("[MAIN] msToTimeStr - unusable seconds format '" + format + "', using " + std::string(kDefaultFormat));
        format = kDefaultFormat;
    }
    const double t = *ms + 0.0; // no "-0.000" from a negative zero
    // A value of 65.25 gives 1 minute and a rest of 5.25, shown as "1:05.250" with the default
    // format.
    const std::optional<int> minutes = checkedFloor(t / 60);
    if (!minutes)
        return std::string(NO_LAP_TIME_TEXT);
    int m = *minutes;
    double rest = t - 60.0 * m;
    std::string seconds = formatReal(format, rest);
    // The format may round the rest up to a whole minute (59.9996 -> "60.000"): carry it into the minutes.
    double shown = readBack(seconds, rest);
    // Compares the number as printed, not the rest itself: 59.9996 prints as "60.000", so the
    // minute goes up and the rest becomes 0, giving "1:00.000".
    if (shown >= 60) {
        ++m;
        rest = shown - 60;
        seconds = formatReal(format, rest);
        shown = readBack(seconds, rest);
    }
    if (m <= 0)
        return seconds;
    // The padding zero also follows the printed number, so 9.9996, printed as "10.000", gets none.
    return std::to_string(m) + (shown < 10 ? ":0" : ":") + seconds;
}

std::string zeroPaddedMsToTimeStr(std::optional<double> ms)
{
    if (!known(ms))
        return std::string(NO_LAP_TIME_TEXT);
    // Whole milliseconds first; minutes as a whole number must fit an int.
    const double totalMs = std::round(*ms * 1000);
    const std::optional<int> minutes = checkedFloor(totalMs / 60000);
    if (!minutes)
        return std::string(NO_LAP_TIME_TEXT);
    const double rest = (totalMs - 60000.0 * *minutes) / 1000;
    char buf[48];
    // The width of 6 includes the point and three decimals, so 5.432 prints as "05.432"; minutes
    // are shown even when 0.
    std::snprintf(buf, sizeof buf, "%d:%06.3f", *minutes, rest);
    return buf;
}

std::string GLOBALFUNC_msToEventTimeStr(std::optional<double> ms)
{
    if (!known(ms))
        return std::string(NO_EVENT_TIME_TEXT);
    const double t = *ms + 0.0;
    const std::optional<int> hours = checkedFloor(t / 3600);
    if (!hours)
        return std::string(NO_EVENT_TIME_TEXT);
    const int h = *hours;
    const int m = floorToInt((t - 3600.0 * h) / 60);
    // Fractions of a second are dropped, not rounded: 3725.9 gives 1 h, 2 min and 5 s, printed as
    // "1:02:05".
    const int s = floorToInt(t - 3600.0 * h - 60.0 * m);
    char buf[48];
    if (h > 0) {
        std::snprintf(buf, sizeof buf, "%d:%02d:%02d", h, m, s);
    } else if (m > 0) {
        std::snprintf(buf, sizeof buf, "%d:%02d", m, s);
    } else {
        std::snprintf(buf, sizeof buf, "%d", s);
    }
    return buf;
}

} // namespace velkor
