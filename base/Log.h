#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace velkor {

/// Receives every log line; the default sink prints to standard output.
using LogSink = std::function<void(std::string_view line)>;

/// Writes one plain log line. Callers put their component tag at the front ("[DP] ...").
void logLine(std::string_view line);

/// Replaces the sink (tests capture lines with it); an empty sink restores standard output.
void setLogSink(LogSink sink);

} // namespace velkor
