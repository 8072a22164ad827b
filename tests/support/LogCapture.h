/*
 * Registers itself as the log sink while it lives and stores a copy of each line, which a test
 * then searches by plain, case-sensitive substring.
 */
#pragma once

#include "base/Log.h"

#include <algorithm>
#include <string>
#include <vector>

namespace velkor::test {

/// Collects every log line written while it lives.
class LogCapture
{
public:
    LogCapture()
    {
        setLogSink([this](std::string_view line) { lines.emplace_back(line); });
    }
    // The sink holds a pointer to this object, so it is replaced before `lines` goes; copying is
    // deleted for the same reason.
    ~LogCapture() { setLogSink({}); }
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    bool contains(std::string_view text) const
    {
        return std::any_of(lines.begin(), lines.end(),
                           [&](const std::string& l) { return l.find(text) != std::string::npos; });
    }

    /// How many lines contain `text`.
    long count(std::string_view text) const
    {
        return std::count_if(lines.begin(), lines.end(),
                             [&](const std::string& l) { return l.find(text) != std::string::npos; });
    }

    std::vector<std::string> lines;
};

} // namespace velkor::test
