#pragma once

#include "base/LimitedLog.h"
#include "decoders/DecoderServices.h"
#include "decoders/PCarsSlots.h"
#include "decoders/PacketReader.h"
#include "model/Telemetry.h"

#include <span>
#include <string>

namespace velkor::decoders::pcars {

/// What a packet decode needs besides the model.
struct PacketOptions
{
    bool useKph = true;
    bool useDegF = false;
    TextRule textRule = TextRule::Raw;
    bool fromPcars2 = false; ///< handed on by the Project CARS 2 port
    double nowMs = 0;        ///< millisecond clock for the race statistics
};

/// A packet's fate before the common frame runs.
struct PacketResult
{
    bool accepted = false;
    bool isInit = false;     ///< the strings packets always ask for a fresh start of the pages
    std::string quietReason; ///< a refusal worth a line in the development simulator only
};

/// The Project CARS format of build 1246 on either port: header checks, the three packet kinds and the
/// Project CARS 2 shared-memory rule. The caller takes the datagrams shorter than the header and the
/// button message first, and runs the common frame after an accepted packet.
class PCarsDecoder
{
public:
    /// Decodes one datagram of at least the header's 3 bytes. A refused datagram leaves the model unchanged.
    PacketResult decodePacket(std::span<const std::byte> datagram, Telemetry& telemetry, const PacketOptions& options,
                              const DecoderServices& services);

    /// A new session began: the car records were replaced, so the name wait ends.
    void sessionChanged() { slots_.endNameWait(); }

    /// The application resumed: the shared-memory rule and its alert start afresh.
    void resume()
    {
        pc2_sharedMemoryDetected_ = false;
        pc2_udpAndSMWarningShown_ = false;
    }

    /// The car slots (named so that Qt's "slots" macro cannot reach it in files that include Qt first).
    const PCarsSlots& carSlots() const { return slots_; }
    bool sharedMemoryDetected() const { return pc2_sharedMemoryDetected_; }

private:
    PCarsSlots slots_;
    // Project CARS 2 sends kind 3 when its shared memory is on as well; its UDP telemetry then only costs time.
    // Refused datagrams arrive as fast as a sender sends them: each reason logs at most once a second.
    LimitedLog refusalLog_;
    bool pc2_sharedMemoryDetected_ = false;
    bool pc2_udpAndSMWarningShown_ = false;
};

} // namespace velkor::decoders::pcars
