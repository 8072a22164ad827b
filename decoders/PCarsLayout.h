#pragma once

#include <cstddef>

/// The Project CARS UDP format of game build 1246 (also sent by Project CARS 2 with its UDP protocol
/// set to "Project CARS 1"): a 3-byte header and three packet kinds, little-endian.
namespace velkor::decoders::pcars {

inline constexpr unsigned kBuildVersion = 1246;
inline constexpr std::size_t kHeaderSize = 3;

/// Header: u16 build number at 0, then the kind (low 2 bits) and a sequence number (high 6 bits).
enum HeaderOffset : std::size_t
{
    BuildVersion = 0,
    PacketKind = 2,
};

enum class Kind
{
    Telemetry = 0,
    Strings = 1,
    AdditionalStrings = 2,
    Unknown = 3, ///< Project CARS 2 marks its shared-memory source with it
};

inline constexpr std::size_t kTelemetrySize = 1367;
inline constexpr std::size_t kStringsSize = 1347;
inline constexpr std::size_t kAdditionalStringsSize = 1028;

/// Telemetry packet (kind 0). Every field sits at a multiple of its own width.
enum TelemetryOffset : std::size_t
{
    GameSessionState = 3,  ///< u8: game state low 4 bits, session state high 4 bits
    ViewedParticipant = 4, ///< s8, counted from 0
    NumParticipants = 5,   ///< s8
    Throttle = 6,          ///< u8
    Brake = 7,             ///< u8
    Steering = 8,          ///< s8
    Clutch = 9,            ///< u8
    RaceStateFlags = 10,   ///< u8: race state low 3 bits, 0x08 lap invalidated, 0x20 boost active
    LapsInEvent = 11,      ///< u8
    BestLapTime = 12,      ///< 21 floats of times, to offset 95
    EventTimeRemaining = 36,
    JoyPad = 96,          ///< u16
    HighestFlag = 98,     ///< u8: colour low 4 bits, reason high 4 bits
    PitModeSchedule = 99, ///< u8: mode low 4 bits, schedule high 4 bits
    OilTemp = 100,        ///< s16 degrees C
    OilPressure = 102,    ///< u16 kPa
    WaterTemp = 104,      ///< s16 degrees C
    WaterPressure = 106,  ///< u16 kPa
    FuelPressure = 108,   ///< u16 kPa
    CarFlags = 110,       ///< u8
    FuelCapacity = 111,   ///< u8 litres
    FuelLevel = 116,      ///< float, share of the capacity
    Speed = 120,          ///< float m/s
    Rpm = 124,            ///< u16
    MaxRpm = 126,         ///< u16
    GearNumGears = 128,   ///< u8: gear low 4 bits, number of gears high 4 bits (15: reverse / none)
    BoostAmount = 129,    ///< u8
    CrashState = 131,     ///< u8: high 4 bits are four more controller buttons
    Odometer = 132,       ///< float km
    Orientation = 140,    ///< float radians (the heading of the three angles)
    LocalAccelerationX = 184,
    LocalAccelerationZ = 192,
    WheelSpeedFL = 244,       ///< float x4 rotation speed: FL, FR, RL, RR
    TyreSlipFL = 260,         ///< float x4
    TyreTempFL = 276,         ///< u8 x4 degrees C
    TyreGripFL = 280,         ///< u8 x4
    TyreWearFL = 316,         ///< u8 x4
    BrakeDamageFL = 320,      ///< u8 x4
    SuspensionDamageFL = 324, ///< u8 x4
    BrakeTempFL = 328,        ///< s16 x4 degrees C
    RideHeightFL = 392,       ///< float x4
    TyrePressureFL = 440,     ///< u16 x4 kPa
    EngineTorque = 452,       ///< float Nm
    AeroDamage = 456,         ///< u8
    EngineDamage = 457,       ///< u8
    AmbientTemp = 458,        ///< s8 degrees C
    TrackTemp = 459,          ///< s8 degrees C
    Participants = 464,       ///< kMaxParticipants records of kParticipantSize bytes
    TrackLength = 1360,       ///< float m
    FrontWing = 1364,         ///< u8
    RearWing = 1365,          ///< u8
    DPad = 1366,              ///< u8
};

inline constexpr int kMaxParticipants = 56;
inline constexpr std::size_t kParticipantSize = 16;

/// One participant record, offsets within the record.
enum ParticipantOffset : std::size_t
{
    WorldX = 0,          ///< s16 whole metres
    WorldY = 2,          ///< s16
    WorldZ = 4,          ///< s16
    LapDistance = 6,     ///< u16 metres
    RacePosition = 8,    ///< u8: position low 7 bits, 0x80 active
    LapsCompleted = 9,   ///< u8: 0x80 current lap invalidated
    CurrentLap = 10,     ///< u8
    SectorExtras = 11,   ///< u8: sector low 3 bits, 0x08 same class, X and Z quarter metres above
    LastSectorTime = 12, ///< float s
};

static_assert(Participants + kMaxParticipants * kParticipantSize == TrackLength, "the records end at the track length");
static_assert(DPad + 1 == kTelemetrySize, "the pad buttons end the packet");

inline constexpr std::size_t kTextField = 64;
inline constexpr int kNamesPerPacket = 16;

/// Participant strings packet (kind 1), read packed: the fastest laps sit at odd offsets.
enum StringsOffset : std::size_t
{
    CarName = 3,
    CarClassName = 67,
    TrackName = 131,
    TrackVariation = 195,
    DriverNames = 259,  ///< 16 fields of 64 characters, car slots 1 to 16
    FastestLaps = 1283, ///< 16 floats
};

static_assert(FastestLaps + kNamesPerPacket * 4 == kStringsSize, "the fastest laps end the packet");

/// Additional participant strings packet (kind 2).
enum AdditionalStringsOffset : std::size_t
{
    SlotOffset = 3,      ///< u8: the names are those of slots offset + 1 to offset + 16
    AdditionalNames = 4, ///< 16 fields of 64 characters
};

/// Highest slot offset whose sixteen names still fit into the 64 car slots.
inline constexpr unsigned kMaxSlotOffset = 48;

static_assert(AdditionalNames + kNamesPerPacket * kTextField == kAdditionalStringsSize, "the names end the packet");

} // namespace velkor::decoders::pcars
