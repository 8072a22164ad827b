/*
 * Limits repeated log lines by reason and cleans received text for logging. log() keeps a
 * last-logged time and a skip count for each reason, and leftOut() reads that count. logText() is
 * independent of this state and works on its argument alone.
 */
#include "base/LimitedLog.h"

#include "base/Log.h"

#include <algorithm>
#include <chrono>

namespace velkor {

std::int64_t steadyClockMs()
{
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

bool LimitedLog::log(std::string_view reason, const std::function<std::string()>& make)
{
    const std::int64_t now = clock_ ? clock_() : steadyClockMs();
    auto it = reasons_.find(reason);
    if (it == reasons_.end()) {
        it = reasons_.emplace(std::string(reason), Reason{}).first;
    } else if (now - it->second.lastMs < IntervalMs && now >= it->second.lastMs) {
        // A clock that has gone backwards fails the second test, so the line is logged instead of
        // being held back until the clock catches up.
        ++it->second.leftOut;
        return false;
    }
    std::string line = make();
    // With lines at 0, 300, 999 and 1000 ms, the middle two are skipped and the last one reports 2
    // left out.
    if (it->second.leftOut > 0) {
        line += " (" + std::to_string(it->second.leftOut) + " more left out since the last)";
    }
    it->second.lastMs = now;
    it->second.leftOut = 0;
    logLine(line);
    return true;
}

std::int64_t LimitedLog::leftOut(std::string_view reason) const
{
    const auto it = reasons_.find(reason);
    return it == reasons_.end() ? 0 : it->second.leftOut;
}

std::string logText(std::string_view text, std::size_t maxChars)
{
    std::string out;
    out.reserve(std::min(text.size(), maxChars * 4));
    std::size_t chars = 0;
    for (std::size_t i = 0; i < text.size();) {
        const auto lead = static_cast<unsigned char>(text[i]);
        std::size_t length = 1;
        if (lead >= 0xC0) {
            // A UTF-8 sequence: the lead byte and its continuation bytes stay together.
            while (i + length < text.size() && (static_cast<unsigned char>(text[i + length]) & 0xC0) == 0x80 &&
                   length < 4) {
                ++length;
            }
        }
        const bool c0 = lead < 0x20 || lead == 0x7F;
        // U+0080 to U+009F, the C1 controls.
        const bool c1 = lead == 0xC2 && length == 2 && static_cast<unsigned char>(text[i + 1]) < 0xA0;
        if (!c0 && !c1) {
            // Tested only when another printable character turns up: with a limit of 3, "abcd"
            // becomes "abc..." but "abc" and a newline stay "abc".
            if (chars == maxChars) {
                out += "...";
                return out;
            }
            out.append(text.substr(i, length));
            ++chars;
        }
        i += length;
    }
    return out;
}

} // namespace velkor
