#pragma once

#include "decoders/TrackTables.h"
#include "model/Telemetry.h"

#include <optional>

namespace velkor::decoders {

/// A received lap length rounded to three decimals, as the Project CARS decoders store `trackLen`.
double roundTrackLength(double metres);

/// The layout whose length equals `metres` to the whole millimetre; nothing for 0, a negative or an
/// unknown length.
const TrackRow* findTrackByLength(std::span<const TrackRow> table, double metres);

/// Names the Project CARS track and layout from the model's `trackLen` (both "" when unknown).
void resolveTrackFromLengthPCARS(Telemetry& telemetry);

/// Names the Project CARS 2 track and layout from the model's `trackLen` (both "" when unknown).
void resolveTrackFromLengthPCARS2(Telemetry& telemetry);

/// True when `trackLen` differs from the length of the last lookup; then it becomes that length.
/// Callers look the track up only on true, so a repeated length costs nothing.
bool takeTrackLenChange(const Telemetry& telemetry, HubState& hub);

} // namespace velkor::decoders
