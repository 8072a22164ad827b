#pragma once

#include <ostream>
#include <span>
#include <string>

namespace velkor::tools {

/// The velkor-record-map command line without its first word. Records one clean lap of the player's car through
/// the decoder and the hub, from a port or a capture file, and writes the track's ".vmap" below the output
/// folder. Progress and the result go to `out`, errors and the decoders' log lines to `err`. Returns the exit
/// code: 0 written, 1 no clean lap before the input ended or the file could not (or may not) be written, 2 bad
/// usage or an unreadable capture. Listening needs a QCoreApplication.
int runRecordMapCommand(std::span<const std::string> args, std::ostream& out, std::ostream& err);

} // namespace velkor::tools
