#pragma once

#include "app/PacketDecoder.h"
#include "decoders/DataProcessorRawStruct.h"

#include <functional>
#include <set>
#include <string>

namespace velkor {

class TelemetryHub;

/// The hub's packet decoder served by the binary decoder object: the model events it fires go to the hub, and
/// the player's default name follows the frame's. Formats this build has no reader for yet still take the
/// companion's button datagram and refuse everything else.
class RawStructPacketDecoder : public PacketDecoder
{
public:
    /// `clockMs` is read once per datagram; `defaultPlayerName` at every set-up and settings refresh.
    RawStructPacketDecoder(TelemetryHub& hub, std::function<double()> clockMs,
                           std::function<std::string()> defaultPlayerName, bool simulator);

    void init() override;
    void setOptions(const PacketDecoderOptions& options) override;
    void processSystemEvent(std::string_view eventType, Telemetry& telemetry) override;

    DecodeAnswer processStructF12016(std::span<const std::byte> datagram, Telemetry& telemetry) override;
    DecodeAnswer processStructF12017(std::span<const std::byte> datagram, Telemetry& telemetry) override;
    DecodeAnswer processStructF12018(std::span<const std::byte> datagram, Telemetry& telemetry) override;
    DecodeAnswer processStructFM7(std::span<const std::byte> datagram, Telemetry& telemetry) override;
    DecodeAnswer processStructPCARS(std::span<const std::byte> datagram, Telemetry& telemetry) override;
    DecodeAnswer processStructPCARS2(std::span<const std::byte> datagram, Telemetry& telemetry) override;

    decoders::DataProcessorRawStruct& decoder() { return decoder_; }

private:
    DecodeAnswer withoutReader(const char* format, std::span<const std::byte> datagram, Telemetry& telemetry);

    decoders::DataProcessorRawStruct decoder_;
    std::function<std::string()> defaultPlayerName_;
    std::set<std::string> reported_;
};

} // namespace velkor
