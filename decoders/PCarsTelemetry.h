#pragma once

#include "decoders/PCarsSlots.h"
#include "decoders/PacketReader.h"
#include "model/Telemetry.h"

#include <optional>

namespace velkor::decoders::pcars {

/// What the telemetry packet needs besides the model.
struct TelemetryOptions
{
    bool useKph = true;
    bool useDegF = false;
    bool fromPcars2 = false; ///< handed on by the Project CARS 2 port: wheel locks and X differ
    double nowMs = 0;        ///< millisecond clock for the race statistics
};

/// The speed of a telemetry packet in km/h and mph, or nothing when it cannot be a whole number (a broken
/// packet, refused before anything is written). The reader must span at least the telemetry layout.
struct PacketSpeed
{
    int kph = 0;
    int mph = 0;
};
std::optional<PacketSpeed> telemetrySpeed(PacketReader& packet);

/// Decodes a telemetry packet (kind 0) of at least 1367 bytes into the model, its participant block
/// through `slots`.
void processStructPCARS_Telemetry(PacketReader& packet, Telemetry& telemetry, PCarsSlots& slots,
                                  const PacketSpeed& speed, const TelemetryOptions& options);

} // namespace velkor::decoders::pcars
