#pragma once

#include "decoders/F12016Layout.h"

#include <cstddef>

/// The F1 2017 telemetry datagram: the viewed car's full telemetry (a header) and a short record for
/// each of 20 car slots, packed (no alignment gaps). Three versions, told apart by length alone.
namespace velkor::decoders::f12017 {

inline constexpr std::size_t kVersion1Size = 1210;
inline constexpr std::size_t kVersion2Size = 1237;
inline constexpr std::size_t kVersion3Size = 1289;

inline constexpr std::size_t kCarCount = 20;
/// Header length: version 1 / versions 2 and 3.
inline constexpr std::size_t kHeaderSizeV1 = 330;
inline constexpr std::size_t kHeaderSizeV2 = 337;
/// Car record length: version 1 / versions 2 and 3 (which add the penalties byte).
inline constexpr std::size_t kCarSizeV1 = 44;
inline constexpr std::size_t kCarSizeV2 = 45;
/// Bytes after the 20 records in version 3; not used.
inline constexpr std::size_t kVersion3Trailer = 52;

/// The format version of a datagram length: 1, 2 or 3, or 0 for any other length.
constexpr int versionOfLength(std::size_t length)
{
    switch (length) {
    case kVersion1Size:
        return 1;
    case kVersion2Size:
        return 2;
    case kVersion3Size:
        return 3;
    default:
        return 0;
    }
}

constexpr std::size_t headerSize(int version)
{
    return version == 1 ? kHeaderSizeV1 : kHeaderSizeV2;
}
constexpr std::size_t carSize(int version)
{
    return version == 1 ? kCarSizeV1 : kCarSizeV2;
}

/// The header begins with the F1 2016 datagram: its singles at offsets 0 to 279 keep their
/// places and meaning (f12016::Offset; the race time there is the session's elapsed time, the
/// in-pits value the pit state). These are the fields F1 2017 adds: singles up to 303, then bytes.
enum Header : std::size_t
{
    Era = 280,
    EngineTemp = 284,
    // Bytes.
    TyreTempRL = 304,
    TyreTempRR = 305,
    TyreTempFL = 306,
    TyreTempFR = 307,
    TyreWearRL = 308,
    TyreWearRR = 309,
    TyreWearFL = 310,
    TyreWearFR = 311,
    TyreCompound = 312,
    BrakeBias = 313,
    FuelMix = 314,
    LapInvalid = 315,
    WingDamageFL = 320,
    WingDamageFR = 321,
    WingDamageRear = 322,
    EngineDamage = 323,
    GearboxDamage = 324,
    ExhaustDamage = 325,
    PitLimiter = 326,
    // Versions 2 and 3 only.
    TimeLeft = 328, ///< single
    RevLights = 332,
    Spectating = 333,
};

static_assert(f12016::kDatagramSize == Era, "the F1 2016 fields end where F1 2017's own begin");

/// Number of cars and the player's car index: at 328/329 in version 1, 335/336 in versions 2 and 3.
constexpr std::size_t numCarsOffset(int version)
{
    return version == 1 ? 328 : 335;
}
constexpr std::size_t playerIndexOffset(int version)
{
    return numCarsOffset(version) + 1;
}

/// Fields of a car record, from the record's first byte.
enum Car : std::size_t
{
    CarX = 0,
    CarY = 4,
    CarZ = 8,
    CarLastLap = 12,
    CarBestLap = 20,
    CarSector1 = 24,
    CarSector2 = 28,
    CarLapDistance = 32,
    // Bytes.
    CarDriver = 36,
    CarPosition = 38,
    CarLap = 39,
    CarTyre = 40,
    CarInPits = 41,
    CarSector = 42,
    CarInvalid = 43,
    CarPenalties = 44, ///< versions 2 and 3
};

static_assert(kHeaderSizeV1 + kCarCount * kCarSizeV1 == kVersion1Size);
static_assert(kHeaderSizeV2 + kCarCount * kCarSizeV2 == kVersion2Size);
static_assert(kVersion2Size + kVersion3Trailer == kVersion3Size);
static_assert(Spectating + 2 + 2 == kHeaderSizeV2, "spectated car, car count and player index end the header");

} // namespace velkor::decoders::f12017
