#pragma once

#include "model/Telemetry.h"

#include <cstdint>

namespace velkor::fuzz {

// The model checks of the companion fuzz targets. They live in a file of their own that is built without coverage
// instrumentation: they run over the whole model twice per message, and their own branches would otherwise cost
// most of each run and add coverage that says nothing about the decoders.

/// A 64-bit fingerprint of the model: every top-level field, every car record whole, the running order.
std::uint64_t modelFingerprint(const Telemetry& t);

/// The invariants no message may break: counts within the car slots (an init may report -1 cars), finite reals
/// where the pages draw.
bool modelIsSound(const Telemetry& t);

} // namespace velkor::fuzz
