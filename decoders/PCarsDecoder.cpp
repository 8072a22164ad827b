/*
 * Checks the header of one Project CARS datagram, then hands the packet to the slot or telemetry
 * code, which fills the model. Build, kind, size, the shared-memory rule and, for telemetry, the
 * speed are tested before the first write, so a refusal leaves the model as it was. The two
 * shared-memory flags and the log limiter outlive the call, so earlier datagrams affect how later
 * ones are treated.
 */
#include "decoders/PCarsDecoder.h"

#include "base/Log.h"
#include "decoders/PCarsLayout.h"
#include "decoders/PCarsTelemetry.h"

namespace velkor::decoders::pcars {
namespace {

std::size_t layoutSize(Kind kind)
{
    switch (kind) {
    case Kind::Strings:
        return kStringsSize;
    case Kind::AdditionalStrings:
        return kAdditionalStringsSize;
    case Kind::Telemetry:
    case Kind::Unknown: // read as telemetry on the Project CARS 2 port
        break;
    }
    return kTelemetrySize;
}

PacketResult refused(std::string quietReason = {})
{
    return {false, false, std::move(quietReason)};
}

} // namespace

PacketResult PCarsDecoder::decodePacket(std::span<const std::byte> datagram, Telemetry& t, const PacketOptions& options,
                                        const DecoderServices& services)
{
    PacketReader packet(datagram, Layout::Aligned, options.textRule);
    const unsigned build = packet.getUInt16();
    // The low two bits give the kind, so the cast always yields one of the four enumerators: 0x0D
    // is kind 1 with sequence number 3.
    const Kind kind = static_cast<Kind>(packet.getUInt8() % 4);
    if (packet.overrun() || build == 0) {
        return refused();
    }
    // The build number must suit the port: this one takes 1246 alone, the Project CARS 2 port any
    // other non-zero number.
    if (!options.fromPcars2 && build != kBuildVersion) {
        refusalLog_.log("pcars1 build", [build] {
            return "Unexpected mBuildVersionNumber " + std::to_string(build) +
                   ", PCARS1 build should be between 1140 and 1246 (as of sept 2017)";
        });
        return refused();
    }
    if (options.fromPcars2 && build == kBuildVersion) {
        refusalLog_.log("pcars2 build", [build] {
            return "Unexpected mBuildVersionNumber " + std::to_string(build) +
                   ", PCARS2 build should be between 866 and less than 1100 (as of sept 2017)";
        });
        return refused();
    }
    if (!options.fromPcars2 && kind == Kind::Unknown) {
        refusalLog_.log("unknown type",
                        [kind] { return "Process Unknown Type: " + std::to_string(static_cast<int>(kind)); });
        return refused();
    }
    // Never read past the end: a datagram shorter than its kind's layout is refused whole.
    if (datagram.size() < layoutSize(kind)) {
        return refused("PCARS interface - packet kind " + std::to_string(static_cast<int>(kind)) + " of " +
                       std::to_string(datagram.size()) + " bytes is shorter than its layout, packet ignored");
    }
    // Kind 3 sets the flag and is still decoded as telemetry below, while kind 0 is refused from
    // then on until resume() clears the flag. The size test comes first, so a short datagram
    // cannot set it.
    if (options.fromPcars2 && kind == Kind::Unknown) {
        pc2_sharedMemoryDetected_ = true;
    } else if (options.fromPcars2 && kind == Kind::Telemetry && pc2_sharedMemoryDetected_) {
        // The alert is due once per resume(); the packet is refused whether or not it is shown.
        if (!pc2_udpAndSMWarningShown_) {
            pc2_udpAndSMWarningShown_ = true;
            if (services.alert) {
                services.alert("Project CARS 2",
                               "Please set the UDP Frequency to 'OFF' in the Project CARS 2 -> Options -> System "
                               "setup screen when using Shared Memory mode. Having both enabled will reduce "
                               "performance.");
            }
        }
        return refused();
    }

    if (kind == Kind::Strings) {
        packet.setLayout(Layout::Packed); // its fastest laps sit at odd offsets
        slots_.processStructPCARS_Strings(packet, t);
        return {true, true, {}};
    }
    if (kind == Kind::AdditionalStrings) {
        slots_.processStructPCARS_StringsAdditional(packet, t);
        return {true, true, {}};
    }
    // The speed is tested ahead of the other fields because processStructPCARS_Telemetry writes to
    // the model, and a later refusal would leave a packet half applied.
    const std::optional<PacketSpeed> speed = telemetrySpeed(packet);
    if (!speed) {
        return refused("PCARS interface - speed out of range, packet ignored");
    }
    processStructPCARS_Telemetry(packet, t, slots_, *speed,
                                 {options.useKph, options.useDegF, options.fromPcars2, options.nowMs});
    return {true, false, {}};
}

} // namespace velkor::decoders::pcars
