#pragma once

#include "decoders/Fm7Layout.h"
#include "decoders/RaceStatistics.h"
#include "model/Telemetry.h"

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>

namespace velkor::decoders::fm7 {

/// One "Dash" datagram read and converted, before anything is written to the model.
struct Sample
{
    bool raceOn = false; ///< false: nothing else was read
    double maxRpm = 0;
    double rpm = 0;
    double accelerationX = 0;
    double accelerationZ = 0;
    std::array<double, 4> slipRatio{};  ///< FL, FR, RL, RR
    std::array<double, 4> wheelSpeed{}; ///< FL, FR, RL, RR
    std::uint32_t carNumber = 0;
    std::uint32_t carClass = 0;
    double x = 0, y = 0, z = 0;
    double power = 0;
    double torque = 0;
    std::array<double, 4> tyreTempF{}; ///< FL, FR, RL, RR, as sent
    double fuel = 0;
    double distance = 0;
    double bestLap = 0;
    double lastLap = 0;
    double currentLap = 0;
    double raceTime = 0;
    int lap = 0; ///< counted from 1
    int position = 0;
    int throttle = 0; ///< raw 0..255
    int brake = 0;
    int clutch = 0;
    int handbrake = 0;
    int gear = 0;
    int steer = 0; ///< raw -127..127
    int speedKph = 0;
    int speedMph = 0;
};

/// Why parse turned a datagram down. `everyBuild` marks a refusal that is logged outside the
/// development simulator too; an empty reason is logged nowhere.
struct Refusal
{
    std::string reason;
    bool everyBuild = false;
};

/// Reads a 311-byte datagram; refuses the 232-byte older format, any other length and a speed that
/// cannot be a whole number (a broken datagram).
std::optional<Sample> parse(std::span<const std::byte> datagram, Refusal* refusal = nullptr);

/// What apply needs besides the sample and the model.
struct ApplyOptions
{
    bool useKph = true;
    bool useDegF = false;
    double nowMs = 0; ///< millisecond clock for the race statistics
};

/// Writes a parsed datagram with the race on into the model (engine, motion, inputs, tyres, lap,
/// car record 1 and its lap timing) and runs the race statistics with the decoder's `raceStatistics`. A
/// sample with the race off writes nothing.
void apply(const Sample& sample, Telemetry& telemetry, RaceStatisticsState& raceStatistics,
           const ApplyOptions& options);

} // namespace velkor::decoders::fm7
