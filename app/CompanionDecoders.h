#pragma once

#include <nlohmann/json.hpp>

namespace velkor {

/// The twelve companion message decoders: an init and an update message for each companion game.
enum class CompanionMessage
{
    InitR3E,
    UpdateR3E,
    InitAC,
    UpdateAC,
    InitRF2,
    UpdateRF2,
    InitPCARS2,
    UpdatePCARS2,
    InitIR,
    UpdateIR,
    InitAMS,
    UpdateAMS,
};

/// The companion's JSON decoders as the hub's router uses them. The router has already picked the decoder from the
/// message type and the selected interface; the decoder fires "DataInit" or "DataUpdate" itself.
class CompanionDecoders
{
public:
    virtual ~CompanionDecoders() = default;

    /// Decodes `message` (the whole received object, envelope included) of protocol version `netVer`.
    virtual void process(CompanionMessage which, const nlohmann::json& message, double netVer) = 0;
};

} // namespace velkor
