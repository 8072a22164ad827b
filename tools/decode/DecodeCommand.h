#pragma once

#include <ostream>
#include <span>
#include <string>

namespace velkor::tools {

/// The velkor-decode command line without its first word. Writes the model as JSON to `out`,
/// errors and the decoders' log lines to `err`; returns the exit code (0 done, 2 bad usage or input).
int runDecodeCommand(std::span<const std::string> args, std::ostream& out, std::ostream& err);

} // namespace velkor::tools
