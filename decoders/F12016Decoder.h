#pragma once

#include "decoders/F12016Layout.h"
#include "decoders/RaceStatistics.h"
#include "model/Telemetry.h"

#include <array>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace velkor::decoders::f12016 {

/// One datagram read and converted, before anything is written to the model: every real as read,
/// and every whole number the model needs already through the checked conversion.
struct Sample
{
    std::array<double, kFloatCount> reals{};
    int speedKph = 0;
    int speedMph = 0;
    int gear = 0;
    int lap = 0;      ///< counted from 1
    int position = 0; ///< counted from 1
    int abs = 0;
    int sector = 0; ///< counted from 1
    int numLaps = 0;
    int numGears = 0;

    double at(Offset offset) const { return reals[offset / 4]; }
};

/// Why parse turned a datagram down: a log line for the development simulator, empty for a wrong length.
struct Refusal
{
    std::string reason;
};

/// Reads a 280-byte datagram; refuses any other length and any whole-number field whose value
/// cannot be a whole number (NaN patterns read as huge reals, so they land here).
std::optional<Sample> parse(std::span<const std::byte> datagram, Refusal* refusal = nullptr);

/// What apply needs besides the sample and the model.
struct ApplyOptions
{
    bool useKph = true;
    bool useDegF = false;
    std::string_view defaultPlayerName = "Player";
    double nowMs = 0; ///< millisecond clock for the race statistics
};

/// Writes a parsed datagram into the model (top-level fields, car record 1 and its lap timing)
/// and runs the race statistics with the decoder's `raceStatistics`.
void apply(const Sample& sample, Telemetry& telemetry, RaceStatisticsState& raceStatistics,
           const ApplyOptions& options);

} // namespace velkor::decoders::f12016
