#pragma once

#include <array>
#include <cstddef>
#include <string_view>

/// The F1 2016 telemetry datagram: 70 little-endian singles, one car (the player's).
namespace velkor::decoders::f12016 {

inline constexpr std::size_t kDatagramSize = 280;
inline constexpr std::size_t kFloatCount = kDatagramSize / 4;

/// Byte offset of every field the decoder uses; each is a single-precision real.
enum Offset : std::size_t
{
    RaceTime = 0,
    LapTime = 4,
    LapDistance = 8,
    TotalDistance = 12,
    PosX = 16,
    PosY = 20,
    PosZ = 24,
    Speed = 28,
    HeadingX = 56,
    HeadingY = 60,
    HeadingZ = 64,
    SuspensionRL = 68,
    SuspensionRR = 72,
    SuspensionFL = 76,
    SuspensionFR = 80,
    WheelSpeedRL = 100,
    WheelSpeedRR = 104,
    WheelSpeedFL = 108,
    WheelSpeedFR = 112,
    Throttle = 116,
    Steering = 120,
    Brake = 124,
    Clutch = 128,
    Gear = 132,
    GForceLat = 136,
    GForceLong = 140,
    Lap = 144,
    EngineRpm = 148,
    RacePosition = 156,
    ErsStored = 160,
    ErsMax = 164,
    DrsOpen = 168,
    TractionControl = 172,
    AntiLockBrakes = 176,
    FuelInTank = 180,
    FuelCapacity = 184,
    InPits = 188,
    Sector = 192,
    Sector1Time = 196,
    Sector2Time = 200,
    BrakeTempRL = 204,
    BrakeTempRR = 208,
    BrakeTempFL = 212,
    BrakeTempFR = 216,
    TyrePressureRL = 220,
    TyrePressureRR = 224,
    TyrePressureFL = 228,
    TyrePressureFR = 232,
    Team = 236,
    TotalLaps = 240,
    TrackLength = 244,
    LastLapTime = 248,
    MaxRpm = 252,
    IdleRpm = 256,
    NumGears = 260,
    SessionType = 264,
    DrsAllowed = 268,
    TrackNumber = 272,
    Flag = 276,
};

static_assert(Flag + 4 == kDatagramSize, "the last field ends the datagram");

/// Team number to the model's car name; a number outside the list (or not whole) gives "".
inline constexpr std::array<std::string_view, 13> kTeams = {
    "RedBull",  "Ferrari",    "McLaren",  "Renault",  "Mercedes", "Sauber", "Force India",
    "Williams", "Toro Rosso", "Caterham", "Marussia", "Haas",     "Manor",
};

/// Track number to the model's track name; this game's own list.
inline constexpr std::array<std::string_view, 22> kTracks = {
    "Melbourne (Australia)",
    "Sepang (Malaysia)",
    "Shanghai (China)",
    "Sakhir (Bahrain)",
    "Catalunya (Spain)",
    "Monaco",
    "Montreal (Canada)",
    "Silverstone (UK)",
    "Hockenheim (Germany)",
    "Hungaroring (Hungary)",
    "Spa (Belgium)",
    "Monza (Italy)",
    "Singapore",
    "Suzuka (Japan)",
    "Abu Dhabi",
    "Texas (USA)",
    "Brazil",
    "RedBull Ring (Austria)",
    "Sochi (Russia)",
    "Mexico",
    "Baku (Azerbaijan)",
    "(unused)",
};

} // namespace velkor::decoders::f12016
