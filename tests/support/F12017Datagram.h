#pragma once

#include "support/DatagramBuilder.h"
#include "support/F12016Datagram.h"

#include <array>
#include <cstdint>
#include <vector>

namespace velkor::test {

/// One car record of an F1 2017 datagram.
struct F12017Car
{
    float x = 0, y = 0, z = 0;
    float lastLap = 0, currentLap = 0, bestLap = 0;
    float sector1 = 0, sector2 = 0;
    float lapDistance = 0;
    std::uint8_t driver = 0, team = 0, position = 0, lap = 0, tyre = 0, inPits = 0, sector = 0, invalid = 0;
    std::uint8_t penalties = 0; ///< versions 2 and 3
};

/// The fields of one F1 2017 datagram: the F1 2016 datagram's fields (the race time there is the
/// elapsed session time, the in-pits value the pit state) and the ones F1 2017 adds. The defaults
/// describe the player (slot 1, Vettel) leading a 20-car, 10-lap race at Monza in sector 1 of lap 3,
/// the field strung out behind in slot order.
struct F12017Fields : F12016Fields
{
    F12017Fields()
    {
        position = 1.0f; // counted from 1 in this format
        gear = 6.0f;
        totalLaps = 10.0f;
    }

    float era = 2017.0f;
    float engineTemp = 105.0f;
    std::array<std::uint8_t, 4> tyreTemp = {90, 91, 92, 93}; ///< RL, RR, FL, FR
    std::array<std::uint8_t, 4> tyreWear = {10, 11, 12, 13};
    std::uint8_t tyreCompound = 1;
    std::uint8_t brakeBias = 56;
    std::uint8_t fuelMix = 2;
    std::uint8_t lapInvalid = 0;
    std::uint8_t wingDamageFL = 30, wingDamageFR = 0, wingDamageRear = 0;
    std::uint8_t engineDamage = 20, gearboxDamage = 5, exhaustDamage = 10;
    std::uint8_t pitLimiter = 0;
    std::uint8_t pitSpeedLimit = 80;
    // Versions 2 and 3.
    float timeLeft = 1800.0f;
    std::uint8_t revLights = 65;
    std::uint8_t spectating = 0;
    std::uint8_t spectatedCar = 0;
    // Every version.
    std::uint8_t numCars = 20;
    std::uint8_t playerIndex = 0;
    std::array<F12017Car, 20> cars = defaultCars();

    static std::array<F12017Car, 20> defaultCars()
    {
        // Driver ids of the modern table, in slot order.
        constexpr std::uint8_t drivers[20] = {0, 6, 9, 15, 16, 22, 5, 33, 3, 35, 2, 34, 23, 1, 7, 14, 10, 20, 18, 31};
        std::array<F12017Car, 20> cars{};
        for (std::size_t i = 0; i < cars.size(); ++i) {
            F12017Car& c = cars[i];
            c.x = float(i) * 10.0f;
            c.y = 1.0f;
            c.z = -float(i) * 5.0f;
            c.lastLap = 85.0f + float(i) * 0.25f;
            c.bestLap = 84.0f + float(i) * 0.25f;
            c.lapDistance = 480.0f - float(i) * 20.0f;
            c.driver = drivers[i];
            c.team = std::uint8_t(i / 2);
            c.position = std::uint8_t(i + 1);
            c.lap = 3;
            c.tyre = std::uint8_t(i % 7);
            c.sector = 0;
            c.penalties = i == 5 ? 5 : 0;
        }
        return cars;
    }
};

/// Lays the fields out for format version 1 (1210 bytes), 2 (1237) or 3 (1289), at the game's byte
/// offsets (written out here, independent of the decoder's table).
inline std::vector<std::byte> buildF12017(const F12017Fields& f, int version = 3)
{
    const std::size_t size = version == 1 ? 1210 : version == 2 ? 1237 : 1289;
    DatagramBuilder b(size);
    const std::vector<std::byte> first = buildF12016(f);
    for (std::size_t i = 0; i < first.size(); ++i) {
        b.u8(i, std::to_integer<std::uint8_t>(first[i]));
    }
    b.f32(280, f.era).f32(284, f.engineTemp);
    for (std::size_t i = 0; i < 4; ++i) {
        b.u8(304 + i, f.tyreTemp[i]).u8(308 + i, f.tyreWear[i]);
    }
    b.u8(312, f.tyreCompound).u8(313, f.brakeBias).u8(314, f.fuelMix).u8(315, f.lapInvalid);
    b.u8(320, f.wingDamageFL).u8(321, f.wingDamageFR).u8(322, f.wingDamageRear);
    b.u8(323, f.engineDamage).u8(324, f.gearboxDamage).u8(325, f.exhaustDamage);
    b.u8(326, f.pitLimiter).u8(327, f.pitSpeedLimit);
    std::size_t at = 328;
    if (version != 1) {
        b.f32(328, f.timeLeft).u8(332, f.revLights).u8(333, f.spectating).u8(334, f.spectatedCar);
        at = 335;
    }
    b.u8(at, f.numCars).u8(at + 1, f.playerIndex);
    at += 2;
    for (const F12017Car& c : f.cars) {
        b.f32(at, c.x).f32(at + 4, c.y).f32(at + 8, c.z).f32(at + 12, c.lastLap).f32(at + 16, c.currentLap);
        b.f32(at + 20, c.bestLap).f32(at + 24, c.sector1).f32(at + 28, c.sector2).f32(at + 32, c.lapDistance);
        b.u8(at + 36, c.driver).u8(at + 37, c.team).u8(at + 38, c.position).u8(at + 39, c.lap);
        b.u8(at + 40, c.tyre).u8(at + 41, c.inPits).u8(at + 42, c.sector).u8(at + 43, c.invalid);
        if (version == 1) {
            at += 44;
        } else {
            b.u8(at + 44, c.penalties);
            at += 45;
        }
    }
    if (version == 3) {
        b.u8(at, 0xAB); // the trailing block is skipped; a non-zero byte shows it is not read as a field
    }
    return b.bytes();
}

} // namespace velkor::test
