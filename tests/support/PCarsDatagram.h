/*
 * Builds Project CARS telemetry, strings and additional-strings packets, and a short switch
 * notice, as raw bytes for tests. A test takes a fields struct with its defaults, changes the
 * members it cares about and passes it to the matching build function. Each function sizes a
 * DatagramBuilder to the whole packet and writes every value at a fixed byte offset. Small values
 * that share a byte are packed with shifts and masks, and participant records go through one
 * shared helper.
 */
#pragma once

#include "support/DatagramBuilder.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace velkor::test {

/// One participant record of a Project CARS telemetry packet, as the game packs it.
struct PCarsParticipant
{
    std::int16_t x = 0, y = 0, z = 0; ///< whole metres
    std::uint16_t lapDist = 0;
    std::uint8_t racePosition = 0; ///< low 7 bits; the active bit is set by the builder
    bool invalid = false;
    std::uint8_t lap = 0;
    std::uint8_t sector = 0;
    bool sameClass = true;
    std::uint8_t xQuarters = 0, zQuarters = 0; ///< 0..3
    float lastSectorTime = 0;
};

/// The fields of one telemetry packet (kind 0). The defaults: build 1246, a race at Brands Hatch with
/// four cars, the player in slot 2.
struct PCarsTelemetryFields
{
    std::uint16_t build = 1246;
    std::uint8_t kind = 0, sequence = 5;
    std::uint8_t gameState = 2, sessionState = 5;
    // The index counts from 0 while slots count from 1, so 1 means slot 2.
    std::int8_t viewedIndex = 1, numParticipants = 4;
    std::uint8_t throttle = 255, brake = 0;
    std::int8_t steering = -128;
    std::uint8_t clutch = 0;
    std::uint8_t raceState = 2;
    bool lapInvalid = false, boostActive = false;
    std::uint8_t lapsInEvent = 10;
    /// 21 times from offset 12: session best, last, current, ahead, behind, split, remaining, personal
    /// best, world best, then current, session best, personal best and world best sectors 1 to 3.
    std::array<float, 21> times{81.2345f, 82.5f, 12.3456f, 1.5f,  2.25f, -0.1234f, 600.5f, 80.0f, 79.0f, 27.1f, 28.2f,
                                0.0f,     27.0f, 28.0f,    26.0f, 26.5f, 27.5f,    25.5f,  26.1f, 27.1f, 25.1f};
    std::uint16_t joyPad = 0;
    std::uint8_t flag = 1, flagReason = 2, pitMode = 0, pitSchedule = 1;
    std::int16_t oilTemp = 100;
    std::uint16_t oilPressure = 400;
    std::int16_t waterTemp = 90;
    std::uint16_t waterPressure = 150, fuelPressure = 300;
    std::uint8_t carFlags = 0x02 | 0x10;
    std::uint8_t fuelCapacity = 80;
    float fuelLevel = 0.5f, speed = 50.0f;
    std::uint16_t rpm = 7000, maxRpm = 8500;
    std::uint8_t gear = 4, numGears = 6, boostAmount = 0;
    std::uint8_t crashState = 0; ///< high 4 bits: JoyPad2
    float odometer = 1234.5f, orientation = 0.5f;
    float accelX = 10.0f, accelZ = -10.0f;
    std::array<float, 4> wheelSpeed{-100.0f, -100.0f, -100.0f, -100.0f};
    std::array<float, 4> tyreSlip{10.0f, 20.0f, 0.0f, 100.0f};
    std::array<std::uint8_t, 4> tyreTemp{80, 85, 90, 95}, tyreGrip{255, 128, 0, 51}, tyreWear{0, 3, 26, 255};
    std::array<std::uint8_t, 4> brakeDamage{0, 0, 0, 0}, suspensionDamage{0, 0, 0, 0};
    std::array<std::int16_t, 4> brakeTemp{400, 410, 300, 310};
    std::array<float, 4> rideHeight{0.05f, 0.06f, 0.07f, 0.08f};
    std::array<std::uint16_t, 4> tyrePressure{170, 171, 172, 173};
    float torque = 400.0f;
    std::uint8_t aeroDamage = 0, engineDamage = 0;
    std::int8_t ambientTemp = 22, trackTemp = 31;
    // Entries past numParticipants are still written, because the packet has room for 56 records
    // whatever the number of cars.
    std::array<PCarsParticipant, 56> participants{};
    float trackLength = 3890.40699f;
    std::uint8_t frontWing = 3, rearWing = 7, dPad = 0;

    PCarsTelemetryFields()
    {
        // Four cars on lap 3 in sector 2; slot k runs in position 5 - k.
        for (std::size_t i = 0; i < 4; ++i) {
            PCarsParticipant& p = participants[i];
            p.x = static_cast<std::int16_t>(100 + 10 * i);
            p.y = 5;
            // `i` is unsigned, so the subtraction wraps around; the cast keeps the low 16 bits,
            // which gives -210 for i = 1.
            p.z = static_cast<std::int16_t>(-200 - 10 * i);
            p.lapDist = static_cast<std::uint16_t>(1000 + 100 * i);
            p.racePosition = static_cast<std::uint8_t>(4 - i);
            p.lap = 3;
            p.sector = 2;
            p.lastSectorTime = 30.0f + static_cast<float>(i);
        }
    }
};

// Writes one 16-byte record starting at `at`. Signed coordinates keep their two's complement bits
// through the casts, so z = -200 goes out as 0xFF38.
inline void putParticipant(DatagramBuilder& b, std::size_t at, const PCarsParticipant& p)
{
    b.u16(at, static_cast<std::uint16_t>(p.x)).u16(at + 2, static_cast<std::uint16_t>(p.y));
    b.u16(at + 4, static_cast<std::uint16_t>(p.z)).u16(at + 6, p.lapDist);
    // The top bit marks the record active, so position 3 becomes 0x83. Positions must stay below
    // 128 to leave that bit free.
    b.u8(at + 8, static_cast<std::uint8_t>(p.racePosition | 0x80)).u8(at + 9, p.invalid ? 0x80 : 0x00);
    b.u8(at + 10, p.lap);
    // Bits 0 to 2 hold the sector, bit 3 the same-class mark, bits 4 and 5 the x quarters, bits 6
    // and 7 the z quarters. Sector 2 in the same class with quarters 3 and 1 gives 0x7A.
    b.u8(at + 11, static_cast<std::uint8_t>((p.sector & 7) | (p.sameClass ? 0x08 : 0) | ((p.xQuarters & 3) << 4) |
                                            ((p.zQuarters & 3) << 6)));
    b.f32(at + 12, p.lastSectorTime);
}

/// Lays a telemetry packet out at the game's byte offsets (written out here, independent of the decoder).
inline std::vector<std::byte> buildPCarsTelemetry(const PCarsTelemetryFields& f)
{
    DatagramBuilder b(1367);
    // The kind takes the low 2 bits and the sequence the upper 6, so kind 0 with sequence 5 gives
    // 0x14. A sequence above 63 loses its high bits in the cast.
    b.u16(0, f.build).u8(2, static_cast<std::uint8_t>((f.kind & 3) | (f.sequence << 2)));
    // Game state sits in the low half and session state in the high half: 2 and 5 give 0x52.
    b.u8(3, static_cast<std::uint8_t>((f.gameState & 0x0F) | (f.sessionState << 4)));
    b.u8(4, static_cast<std::uint8_t>(f.viewedIndex)).u8(5, static_cast<std::uint8_t>(f.numParticipants));
    b.u8(6, f.throttle).u8(7, f.brake).u8(8, static_cast<std::uint8_t>(f.steering)).u8(9, f.clutch);
    // Race state fills the low 3 bits, with the invalid lap at 0x08 and boost at 0x20; state 2 on
    // an invalid lap gives 0x0A.
    b.u8(10, static_cast<std::uint8_t>((f.raceState & 7) | (f.lapInvalid ? 0x08 : 0) | (f.boostActive ? 0x20 : 0)));
    b.u8(11, f.lapsInEvent);
    // The 21 floats fill bytes 12 to 95, right up to joyPad at 96, so the order of the array is
    // the order in the packet.
    for (std::size_t i = 0; i < f.times.size(); ++i) {
        b.f32(12 + 4 * i, f.times[i]);
    }
    // Flag 1 with reason 2 gives 0x21. The flag isn't masked, so a value above 15 would run into
    // the reason's bits; pitMode below follows the same rule.
    b.u16(96, f.joyPad).u8(98, static_cast<std::uint8_t>(f.flag | (f.flagReason << 4)));
    b.u8(99, static_cast<std::uint8_t>(f.pitMode | (f.pitSchedule << 4)));
    b.u16(100, static_cast<std::uint16_t>(f.oilTemp)).u16(102, f.oilPressure);
    b.u16(104, static_cast<std::uint16_t>(f.waterTemp)).u16(106, f.waterPressure).u16(108, f.fuelPressure);
    b.u8(110, f.carFlags).u8(111, f.fuelCapacity).f32(116, f.fuelLevel).f32(120, f.speed);
    // The current gear is the low half and the number of gears the high half: 4 of 6 gives 0x64.
    b.u16(124, f.rpm).u16(126, f.maxRpm).u8(128, static_cast<std::uint8_t>((f.gear & 0x0F) | (f.numGears << 4)));
    b.u8(129, f.boostAmount).u8(131, f.crashState).f32(132, f.odometer).f32(140, f.orientation);
    b.f32(184, f.accelX).f32(192, f.accelZ);
    // The stride follows the size of the value: 4 for floats, 2 for 16-bit values, 1 for bytes.
    // The last wheel's speed is thus at 256, directly before the first tyre slip at 260.
    for (std::size_t i = 0; i < 4; ++i) {
        b.f32(244 + 4 * i, f.wheelSpeed[i]).f32(260 + 4 * i, f.tyreSlip[i]).u8(276 + i, f.tyreTemp[i]);
        b.u8(280 + i, f.tyreGrip[i]).u8(316 + i, f.tyreWear[i]).u8(320 + i, f.brakeDamage[i]);
        b.u8(324 + i, f.suspensionDamage[i]).u16(328 + 2 * i, static_cast<std::uint16_t>(f.brakeTemp[i]));
        b.f32(392 + 4 * i, f.rideHeight[i]).u16(440 + 2 * i, f.tyrePressure[i]);
    }
    b.f32(452, f.torque).u8(456, f.aeroDamage).u8(457, f.engineDamage);
    b.u8(458, static_cast<std::uint8_t>(f.ambientTemp)).u8(459, static_cast<std::uint8_t>(f.trackTemp));
    for (std::size_t i = 0; i < f.participants.size(); ++i) {
        // The 56 records of 16 bytes run from 464 to 1359, so the track length follows at 1360.
        // Slot 2, at index 1, starts at 480.
        putParticipant(b, 464 + 16 * i, f.participants[i]);
    }
    b.f32(1360, f.trackLength).u8(1364, f.frontWing).u8(1365, f.rearWing).u8(1366, f.dPad);
    return b.bytes();
}

/// A participant strings packet (kind 1): car, class, track, variant, 16 driver names and fastest laps.
struct PCarsStringsFields
{
    std::uint16_t build = 1246;
    std::string carName = "Formula Rookie", carClass = "FR", trackName = "Brands Hatch", trackVariation = "Indy";
    // The twelve names not given here are empty strings.
    std::array<std::string, 16> names{"Alice", "Bob", "Carla", "Dmitri"};
    std::array<float, 16> fastestLaps{};
};

inline std::vector<std::byte> buildPCarsStrings(const PCarsStringsFields& f)
{
    DatagramBuilder b(1347);
    // Kind 1 sits in the low 2 bits and a fixed sequence of 9 above it, which makes 0x25.
    b.u16(0, f.build).u8(2, 1 | (9 << 2));
    // Text fields are 64 bytes apart, so a longer string would reach into the next field's space.
    b.text(3, f.carName).text(67, f.carClass).text(131, f.trackName).text(195, f.trackVariation);
    for (std::size_t i = 0; i < 16; ++i) {
        // Sixteen names from 259 end at 1283, where the lap times begin; those end at 1347, the
        // packet size.
        b.text(259 + 64 * i, f.names[i]).f32(1283 + 4 * i, f.fastestLaps[i]);
    }
    return b.bytes();
}

/// An additional participant strings packet (kind 2): 16 driver names from slot offset + 1.
inline std::vector<std::byte> buildPCarsAdditionalStrings(std::uint8_t slotOffset,
                                                          const std::array<std::string, 16>& names,
                                                          std::uint16_t build = 1246)
{
    DatagramBuilder b(1028);
    // With a slotOffset of 16, names[0] belongs to slot 17. The kind byte is 2 with a fixed
    // sequence of 11, or 0x2E.
    b.u16(0, build).u8(2, 2 | (11 << 2)).u8(3, slotOffset);
    for (std::size_t i = 0; i < 16; ++i) {
        b.text(4 + 64 * i, names[i]);
    }
    return b.bytes();
}

/// The companion's 12-byte notice to switch to the shared-memory interface.
inline std::vector<std::byte> buildSwitchNotice(std::uint8_t type = 254, std::uint8_t version = 254)
{
    DatagramBuilder b(12);
    // Only the last two bytes carry values; the builder's initial content stays in the first ten.
    b.u8(10, type).u8(11, version);
    return b.bytes();
}

} // namespace velkor::test
