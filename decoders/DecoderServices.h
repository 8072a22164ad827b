#pragma once

#include <functional>
#include <string>

namespace velkor::decoders {

/// What the packet decoder needs from the app frame. Both may be empty (tests, the decode tool).
struct DecoderServices
{
    /// Shows a native alert with a title, a message and the single button "OK", whose press does nothing further.
    std::function<void(const std::string& title, const std::string& message)> alert;
    /// Selects a game interface as the main menu does (the frame's SetInterface). It runs inside the
    /// datagram's dispatch and may reset the model and move the listener at once.
    std::function<void(int interfaceCode)> setInterface;
};

} // namespace velkor::decoders
