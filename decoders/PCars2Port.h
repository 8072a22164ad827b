#pragma once

#include "decoders/DecoderServices.h"

#include <cstddef>
#include <span>

namespace velkor::decoders {

/// The Project CARS 2 UDP port takes three things: the game's datagrams in the Project CARS format,
/// the companion's button message and the companion's notice to switch to shared memory. Everything
/// else (the game's own Project CARS 2 protocol among it) is refused, and the user is told once how to
/// set the game up.
class PCars2Port
{
public:
    enum class Route
    {
        Refused,
        ButtonMessage,
        ProjectCars, ///< hand it to the Project CARS decoder
    };

    /// Where a datagram goes. The switch notice calls services.setInterface(INTERFACE_PCARS2_SHAREDMEM)
    /// from in here and is refused; after it the caller must not touch the model for this datagram.
    Route route(std::span<const std::byte> datagram, const DecoderServices& services);

    /// The application resumed: the protocol alert may show once more.
    void resume() { pc2_warningShown_ = false; }

    bool warningShown() const { return pc2_warningShown_; }

private:
    bool pc2_warningShown_ = false;
};

} // namespace velkor::decoders
