#pragma once

#include "decoders/F12017Layout.h"
#include "decoders/RaceStatistics.h"
#include "model/Telemetry.h"

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace velkor::decoders::f12017 {

/// Number of singles at the start of the header (offsets 0 to 303).
inline constexpr std::size_t kHeaderReals = 76;
/// Number of single bytes after them (offsets 304 to 327).
inline constexpr std::size_t kHeaderBytes = 24;

/// One car record as read; whole numbers are bytes, so they need no conversion.
struct CarSample
{
    double x = 0, y = 0, z = 0;
    double lastLap = 0, currentLap = 0, bestLap = 0;
    double sector1 = 0, sector2 = 0;
    double lapDistance = 0;
    int driver = 0;
    int position = 0;
    int lap = 0; ///< as sent, counted from 1
    int tyre = 0;
    bool inPits = false;
    int sector = 0; ///< counted from 1
    bool invalid = false;
    int penalties = 0;
};

/// One datagram read and converted, before anything is written to the model: every real as read,
/// and every whole number the model needs already through the checked conversion.
struct Sample
{
    int version = 0;
    std::array<double, kHeaderReals> reals{};
    std::array<std::uint8_t, kHeaderBytes> bytes{};
    // Versions 2 and 3.
    double timeLeft = 0;
    int revLights = 0;
    bool spectating = false;
    // Every version, as sent.
    int numCars = 0;
    int playerIndex = 0;
    std::array<CarSample, kCarCount> cars{};

    int speedKph = 0;
    int speedMph = 0;
    int gear = 0;
    int lap = 0; ///< counted from 1
    int position = 0;
    int abs = 0;
    int pitMode = 0;
    int sector = 0; ///< counted from 1
    int numLaps = 0;
    int numGears = 0;

    /// The single at a header offset (an f12016::Offset or one of F1 2017's own).
    double at(std::size_t offset) const { return reals[offset / 4]; }
    int byteAt(Header offset) const { return bytes[offset - kHeaderReals * 4]; }
};

/// Reads a datagram of 1210, 1237 or 1289 bytes. Refuses any other length, and any datagram in which
/// a whole-number field holds a value that cannot be one; `refusal` then gets the log line.
std::optional<Sample> parse(std::span<const std::byte> datagram, std::string* refusal = nullptr);

/// What the decoder remembers between datagrams for the player's sector display. The race-time
/// reset clears it; nothing else does.
struct LapMemory
{
    int lastRecvdLapNum = 0;
    double lastRecvdCurS1 = 0;
    double lastRecvdCurS2 = 0;
};

/// What apply needs besides the sample and the model.
struct ApplyOptions
{
    bool useKph = true;
    bool useDegF = false;
    std::string_view defaultPlayerName = "Player";
    double nowMs = 0; ///< millisecond clock for the race statistics
};

/// Writes a parsed datagram into the model: the top-level fields, car records 1 to 20 with their lap
/// timing, the running order, the race statistics (with the decoder's `raceStatistics`), the player's
/// sector display and gaps.
void apply(const Sample& sample, Telemetry& telemetry, LapMemory& memory, RaceStatisticsState& raceStatistics,
           const ApplyOptions& options);

} // namespace velkor::decoders::f12017
