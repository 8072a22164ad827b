#pragma once

#include <array>
#include <cstddef>

/// F1 2018 telemetry: eight packet kinds, each opened by the same 21-byte header; packed,
/// little-endian. Offsets count from the first byte of the datagram; per-car arrays hold 20 records.
namespace velkor::decoders::f12018 {

inline constexpr unsigned kPacketFormat = 2018;
inline constexpr std::size_t kCarCount = 20;

/// The header of every packet.
enum Header : std::size_t
{
    PacketFormat = 0,     ///< u16, must be 2018
    PacketVersion = 2,    ///< u8
    PacketId = 3,         ///< u8, the packet kind
    SessionUid = 4,       ///< u64
    SessionTime = 12,     ///< float, seconds
    FrameIdentifier = 16, ///< u32
    PlayerCarIndex = 20,  ///< u8, 0-based
    kHeaderSize = 21,
};

enum PacketKind : unsigned
{
    Motion = 0,
    Session = 1,
    LapData = 2,
    Event = 3,
    Participants = 4,
    CarSetups = 5,
    CarTelemetry = 6,
    CarStatus = 7,
};
inline constexpr unsigned kPacketKinds = 8;

/// The full size of each packet kind, header included.
inline constexpr std::array<std::size_t, kPacketKinds> kPacketSize = {1341, 147, 841, 25, 1082, 841, 1085, 1061};

/// Offset of car slot `slot` (1 to 20) in an array of records of `recordSize` bytes starting at `first`.
constexpr std::size_t recordOffset(std::size_t first, std::size_t recordSize, int slot)
{
    return first + recordSize * static_cast<std::size_t>(slot - 1);
}

namespace motion {
inline constexpr std::size_t kFirstRecord = kHeaderSize;
inline constexpr std::size_t kRecordSize = 60;
enum Record : std::size_t
{
    X = 0,
    Y = 4,
    Z = 8,
    GForceLat = 36,
    GForceLong = 40,
};
/// Wheel speeds of the player's car, floats in the order RL, RR, FL, FR.
inline constexpr std::size_t kWheelSpeed = 1269;
static_assert(kFirstRecord + kCarCount * kRecordSize + 12 * 4 == kWheelSpeed);
static_assert(kWheelSpeed + 4 * 4 + 4 * 4 + 10 * 4 == 1341);
} // namespace motion

namespace session {
enum Field : std::size_t
{
    Weather = 21,
    TrackTemperature = 22, ///< s8
    AirTemperature = 23,   ///< s8
    TotalLaps = 24,
    TrackLength = 25, ///< u16
    SessionType = 27,
    TrackId = 28,
    Era = 29,
    TimeLeft = 30, ///< u16
    Duration = 32, ///< u16
    PitSpeedLimit = 34,
    GamePaused = 35,
    IsSpectating = 36,
    SpectatorCarIndex = 37,
};
static_assert(SpectatorCarIndex + 1 + 109 == 147, "marshal zones and the rest fill the packet");
} // namespace session

namespace lapdata {
inline constexpr std::size_t kFirstRecord = kHeaderSize;
inline constexpr std::size_t kRecordSize = 41;
enum Record : std::size_t
{
    LastLapTime = 0,
    CurrentLapTime = 4,
    BestLapTime = 8,
    Sector1Time = 12,
    Sector2Time = 16,
    LapDistance = 20,
    CarPosition = 32,
    CurrentLapNum = 33,
    PitStatus = 34,
    Sector = 35,
    CurrentLapInvalid = 36,
    Penalties = 37,
    ResultStatus = 40,
};
static_assert(kFirstRecord + kCarCount * kRecordSize == 841);
} // namespace lapdata

namespace event {
inline constexpr std::size_t kCode = kHeaderSize; ///< char[4]
inline constexpr std::size_t kCodeSize = 4;
static_assert(kCode + kCodeSize == 25);
} // namespace event

namespace participants {
inline constexpr std::size_t kNumCars = kHeaderSize;
inline constexpr std::size_t kFirstRecord = kHeaderSize + 1;
inline constexpr std::size_t kRecordSize = 53;
inline constexpr std::size_t kNameSize = 48;
enum Record : std::size_t
{
    AiControlled = 0,
    DriverId = 1,
    TeamId = 2,
    RaceNumber = 3,
    Nationality = 4,
    Name = 5,
};
static_assert(kFirstRecord + kCarCount * kRecordSize == 1082);
static_assert(Name + kNameSize == kRecordSize);
} // namespace participants

namespace setups {
inline constexpr std::size_t kFirstRecord = kHeaderSize;
inline constexpr std::size_t kRecordSize = 41;
enum Record : std::size_t
{
    FrontWing = 0,
    RearWing = 1,
};
static_assert(kFirstRecord + kCarCount * kRecordSize == 841);
} // namespace setups

namespace telemetry {
inline constexpr std::size_t kFirstRecord = kHeaderSize;
inline constexpr std::size_t kRecordSize = 53;
enum Record : std::size_t
{
    Speed = 0, ///< u16, km/h
    Throttle = 2,
    Steer = 3, ///< s8
    Brake = 4,
    Clutch = 5,
    Gear = 6,      ///< s8
    EngineRpm = 7, ///< u16
    Drs = 9,
    RevLights = 10,
    BrakeTemps = 11, ///< 4 x u16, RL RR FL FR
    SurfaceTemps = 19,
    InnerTemps = 27,    ///< 4 x u16, RL RR FL FR
    EngineTemp = 35,    ///< u16
    TyrePressures = 37, ///< 4 x float, RL RR FL FR
};
inline constexpr std::size_t kButtonStatus = 1081; ///< u32
static_assert(kFirstRecord + kCarCount * kRecordSize == kButtonStatus);
static_assert(TyrePressures + 16 == kRecordSize);
} // namespace telemetry

namespace status {
inline constexpr std::size_t kFirstRecord = kHeaderSize;
inline constexpr std::size_t kRecordSize = 52;
enum Record : std::size_t
{
    TractionControl = 0,
    AntiLockBrakes = 1,
    FuelMix = 2,
    FrontBrakeBias = 3,
    PitLimiter = 4,
    FuelInTank = 5,   ///< float
    FuelCapacity = 9, ///< float
    MaxRpm = 13,      ///< u16
    IdleRpm = 15,     ///< u16
    MaxGears = 17,
    DrsAllowed = 18,
    TyreWear = 19, ///< 4 x u8, RL RR FL FR
    TyreCompound = 23,
    WingDamageFL = 28,
    WingDamageFR = 29,
    WingDamageRear = 30,
    EngineDamage = 31,
    GearboxDamage = 32,
    ExhaustDamage = 33,
    VehicleFlag = 34,
    ErsStore = 35, ///< float, joules
};
static_assert(kFirstRecord + kCarCount * kRecordSize == 1061);
} // namespace status

} // namespace velkor::decoders::f12018
