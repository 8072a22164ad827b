#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <string_view>

namespace velkor {

/// Milliseconds from any steady clock, for the limit of LimitedLog.
using LogClock = std::function<std::int64_t()>;

/// The steady clock of the system, in milliseconds.
std::int64_t steadyClockMs();

/// Log lines that received data can cause, limited so that a flood of datagrams cannot flood the log: at most one
/// line per reason per second. The first line of a reason after a quiet spell says how many of that reason were left
/// out since the last one logged. A reason is a fixed text chosen by the caller, never text from a datagram.
class LimitedLog
{
public:
    static constexpr std::int64_t IntervalMs = 1000;

    explicit LimitedLog(LogClock clock = steadyClockMs) : clock_(std::move(clock)) {}

    /// Logs `line` (`make()` builds it, only when it is logged) unless `reason` logged within the last second.
    /// Returns whether it logged.
    bool log(std::string_view reason, const std::function<std::string()>& make);
    bool log(std::string_view reason, std::string_view line)
    {
        return log(reason, [line] { return std::string(line); });
    }

    /// Lines of `reason` left out since its last logged line.
    std::int64_t leftOut(std::string_view reason) const;

private:
    struct Reason
    {
        std::int64_t lastMs = 0;
        std::int64_t leftOut = 0;
    };

    LogClock clock_;
    std::map<std::string, Reason, std::less<>> reasons_;
};

/// Text taken from a datagram made fit for a log line: control characters removed and at most `maxChars` characters
/// (UTF-8 sequences are kept whole); a cut text ends in "...".
std::string logText(std::string_view text, std::size_t maxChars = 80);

} // namespace velkor
