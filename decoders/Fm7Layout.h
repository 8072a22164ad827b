#pragma once

#include <cstddef>

/// The Forza Motorsport 7 "Dash" datagram: one car (the player's), little-endian, packed; every field
/// lies at its natural alignment.
namespace velkor::decoders::fm7 {

inline constexpr std::size_t kDatagramSize = 311;
/// The game's older, shorter "Sled" format, which carries no lap or race data.
inline constexpr std::size_t kSledDatagramSize = 232;

/// Byte offset of every field the decoder uses.
enum Offset : std::size_t
{
    RaceOn = 0,         ///< u32; 0: the rest is not read
    EngineMaxRpm = 8,   ///< float
    EngineRpm = 16,     ///< float
    AccelerationX = 20, ///< float, m/s², sideways
    AccelerationZ = 28, ///< float, m/s², lengthwise
    SlipRatioFL = 84,   ///< float x4: FL, FR, RL, RR
    WheelSpeedFL = 100, ///< float x4: FL, FR, RL, RR (rotation speed)
    CarNumber = 212,    ///< u32
    CarClass = 216,     ///< u32
    PositionX = 232,    ///< float x3: x, y, z
    Speed = 244,        ///< float, m/s
    Power = 248,        ///< float, W
    Torque = 252,       ///< float
    TyreTempFL = 256,   ///< float x4: FL, FR, RL, RR, degrees F
    Fuel = 276,         ///< float, 0 to 1
    DistanceTraveled = 280,
    BestLap = 284,
    LastLap = 288,
    CurrentLap = 292,
    CurrentRaceTime = 296,
    LapNumber = 300, ///< u16, counted from 0
    RacePosition = 302,
    Accel = 303, ///< u8 throttle 0..255
    Brake = 304,
    Clutch = 305,
    HandBrake = 306,
    Gear = 307,
    Steer = 308, ///< s8 -127..127
};

static_assert(Steer + 3 == kDatagramSize, "two unused bytes end the datagram");

} // namespace velkor::decoders::fm7
