/*
 * Builds one packet of each of eight kinds, numbered 0 to 7, from structs with ready defaults.
 * Each builder starts from f12018Packet, which sizes the buffer and writes the common 21-byte
 * header, and then adds its own part from byte 21 on. Kinds with data for each car hold 20 records
 * of equal length, so a record's start is a base plus its index times that length, and all 20 are
 * written whatever the test is about. Bytes that no builder sets stay zero.
 */
#pragma once

#include "support/DatagramBuilder.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

// Builders of F1 2018 packets at the game's byte offsets (written out here, independent of the
// decoder's tables). Every builder takes the header and the kind's own fields.
namespace velkor::test {

struct F12018HeaderFields
{
    std::uint16_t format = 2018;
    std::uint8_t version = 1;
    float sessionTime = 100.0f;
    std::uint8_t playerIndex = 0;
    std::uint32_t frame = 1234;
};

// Indexed by packet id. The sizes follow from the layouts below: lap data, for example, is 21
// header bytes plus 20 records of 41, which makes 841.
inline constexpr std::size_t kF12018Sizes[8] = {1341, 147, 841, 25, 1082, 841, 1085, 1061};

/// A zeroed packet of kind `id` with its header; `size` 0 means the kind's own size.
inline DatagramBuilder f12018Packet(std::uint8_t id, const F12018HeaderFields& h, std::size_t size = 0)
{
    // An id of 8 or more has no entry in the table and gets 25 bytes unless the caller gives a
    // size. An explicit size must be at least 21, or writing the header throws.
    DatagramBuilder b(size != 0 ? size : id < 8 ? kF12018Sizes[id] : 25);
    // Bytes 4 to 11 hold one fixed 64-bit value, 0x0123456789ABCDEF, written as two halves with
    // the low one first.
    b.u16(0, h.format).u8(2, h.version).u8(3, id).u32(4, 0x89ABCDEF).u32(8, 0x01234567);
    b.f32(12, h.sessionTime).u32(16, h.frame).u8(20, h.playerIndex);
    return b;
}

// ---- Session (id 1) ----

struct F12018Session
{
    std::int8_t trackTemp = 35, airTemp = 24;
    std::uint8_t totalLaps = 5;
    std::uint16_t trackLength = 5793;
    std::uint8_t sessionType = 10; ///< race
    std::uint8_t trackId = 11;
    std::uint8_t era = 0;
    std::uint16_t timeLeft = 900, duration = 3600;
    std::uint8_t paused = 0, spectating = 0;
};

inline std::vector<std::byte> buildF12018Session(const F12018Session& s, const F12018HeaderFields& h = {})
{
    DatagramBuilder b = f12018Packet(1, h);
    // The casts keep the bit pattern of a negative temperature: -5 is stored as 0xFB. Bytes 21, 34
    // and 37 get constants that the struct cannot change.
    b.u8(21, 2).u8(22, std::uint8_t(s.trackTemp)).u8(23, std::uint8_t(s.airTemp)).u8(24, s.totalLaps);
    b.u16(25, s.trackLength).u8(27, s.sessionType).u8(28, s.trackId).u8(29, s.era);
    b.u16(30, s.timeLeft).u16(32, s.duration).u8(34, 80).u8(35, s.paused).u8(36, s.spectating).u8(37, 255);
    return b.bytes();
}

// ---- Lap Data (id 2) ----

struct F12018Lap
{
    float lastLap = 0, currentLap = 0, bestLap = 0, sector1 = 0, sector2 = 0, lapDistance = 0;
    std::uint8_t position = 0, lap = 0, pitStatus = 0, sector = 0, invalid = 0, penalties = 0;
    std::uint8_t gridPosition = 0, driverStatus = 4, resultStatus = 2;
};

/// 20 cars on lap 3 in sector 1, slot i in position i, spaced 20 m apart.
inline std::array<F12018Lap, 20> defaultF12018Laps()
{
    std::array<F12018Lap, 20> laps{};
    for (std::size_t i = 0; i < laps.size(); ++i) {
        F12018Lap& l = laps[i];
        l.lastLap = 85.0f + float(i) * 0.25f;
        l.currentLap = 12.5f;
        l.bestLap = 84.0f + float(i) * 0.25f;
        // The last car, index 19, is at 480 - 380 = 100 m, so the whole field is past the line on
        // the same lap.
        l.lapDistance = 480.0f - float(i) * 20.0f;
        l.position = std::uint8_t(i + 1);
        l.lap = 3;
        l.gridPosition = std::uint8_t(i + 1);
    }
    return laps;
}

inline std::vector<std::byte> buildF12018LapData(const std::array<F12018Lap, 20>& laps,
                                                 const F12018HeaderFields& h = {})
{
    DatagramBuilder b = f12018Packet(2, h);
    for (std::size_t i = 0; i < laps.size(); ++i) {
        const F12018Lap& l = laps[i];
        // The last record starts at 21 + 41 * 19 = 800 and ends with byte 840, the last of the
        // packet.
        const std::size_t at = 21 + 41 * i;
        b.f32(at, l.lastLap).f32(at + 4, l.currentLap).f32(at + 8, l.bestLap).f32(at + 12, l.sector1);
        // The singles at +24 and +28 are the same constants for every car and have no field in
        // F12018Lap.
        b.f32(at + 16, l.sector2).f32(at + 20, l.lapDistance).f32(at + 24, 5000.0f).f32(at + 28, 0.0f);
        b.u8(at + 32, l.position).u8(at + 33, l.lap).u8(at + 34, l.pitStatus).u8(at + 35, l.sector);
        b.u8(at + 36, l.invalid).u8(at + 37, l.penalties).u8(at + 38, l.gridPosition);
        b.u8(at + 39, l.driverStatus).u8(at + 40, l.resultStatus);
    }
    return b.bytes();
}

// ---- Event (id 3) ----

inline std::vector<std::byte> buildF12018Event(std::string_view code, const F12018HeaderFields& h = {})
{
    DatagramBuilder b = f12018Packet(3, h);
    // The packet has room for four characters after the header. A longer code is cut, as a fifth
    // character would be written past the end and throw; a shorter one leaves zeros behind it.
    b.text(21, code.substr(0, 4));
    return b.bytes();
}

// ---- Participants (id 4) ----

struct F12018Participant
{
    std::uint8_t ai = 1, driverId = 0, teamId = 0, raceNumber = 0, nationality = 0;
    std::string name;
};

/// The 2018 grid: drivers of the modern table, two to a team, names as the game sends them.
inline std::array<F12018Participant, 20> defaultF12018Participants()
{
    constexpr std::uint8_t drivers[20] = {7, 15, 13, 6, 2, 9, 14, 17, 10, 0, 18, 3, 19, 61, 59, 60, 12, 11, 8, 58};
    constexpr const char* names[20] = {
        "HAMILTON", "BOTTAS",          "VETTEL",   "R\u00c4IKK\u00d6NEN", "RICCIARDO", "VERSTAPPEN", "P\u00c9REZ",
        "OCON",     "H\u00dcLKENBERG", "SAINZ",    "VANDOORNE",           "ALONSO",    "STROLL",     "SIROTKIN",
        "GASLY",    "HARTLEY",         "GROSJEAN", "MAGNUSSEN",           "ERICSSON",  "LECLERC"};
    constexpr std::uint8_t teams[20] = {0, 0, 1, 1, 2, 2, 4, 4, 5, 5, 8, 8, 3, 3, 6, 6, 7, 7, 9, 9};
    std::array<F12018Participant, 20> p{};
    for (std::size_t i = 0; i < p.size(); ++i) {
        p[i].driverId = drivers[i];
        p[i].teamId = teams[i];
        p[i].name = names[i];
        // Numbers run from 2 to 21, so they differ from both the array index and the slot number.
        p[i].raceNumber = std::uint8_t(i + 2);
    }
    // The first car is the only one not marked as AI, which agrees with the header's default
    // playerIndex of 0.
    p[0].ai = 0;
    return p;
}

inline std::vector<std::byte> buildF12018Participants(const std::array<F12018Participant, 20>& p,
                                                      std::uint8_t numCars = 20, const F12018HeaderFields& h = {})
{
    DatagramBuilder b = f12018Packet(4, h);
    // Only this byte follows numCars; the loop still writes all 20 records, so a smaller count
    // leaves filled records behind the counted ones.
    b.u8(21, numCars);
    for (std::size_t i = 0; i < p.size(); ++i) {
        const std::size_t at = 22 + 53 * i;
        b.u8(at, p[i].ai).u8(at + 1, p[i].driverId).u8(at + 2, p[i].teamId).u8(at + 3, p[i].raceNumber);
        // The name field takes the last 48 bytes of the 53-byte record. A shorter name is padded
        // with zeros, while one of 48 bytes or more fills the field with no terminator and is cut
        // by bytes, not characters.
        b.u8(at + 4, p[i].nationality).text(at + 5, std::string_view(p[i].name).substr(0, 48));
    }
    return b.bytes();
}

// ---- Motion (id 0) ----

struct F12018Motion
{
    std::array<std::array<float, 3>, 20> position{}; ///< x, y, z of each slot
    std::array<float, 20> gForceLat{}, gForceLong{};
    std::array<float, 4> wheelSpeed = {50, 50, 50, 50}; ///< RL, RR, FL, FR
};

inline F12018Motion defaultF12018Motion()
{
    F12018Motion m;
    for (std::size_t i = 0; i < 20; ++i) {
        m.position[i] = {float(i) * 10.0f, 1.0f, -float(i) * 5.0f};
        // The two g-forces have opposite signs and grow with the index, so from the second car on,
        // a swapped axis or a wrong record gives a different value.
        m.gForceLat[i] = 0.1f * float(i);
        m.gForceLong[i] = -0.1f * float(i);
    }
    return m;
}

inline std::vector<std::byte> buildF12018Motion(const F12018Motion& m, const F12018HeaderFields& h = {})
{
    DatagramBuilder b = f12018Packet(0, h);
    for (std::size_t i = 0; i < 20; ++i) {
        // Each car takes 60 bytes, of which only the position at +0 and the two g-forces at +36
        // and +40 are set.
        const std::size_t at = 21 + 60 * i;
        b.f32(at, m.position[i][0]).f32(at + 4, m.position[i][1]).f32(at + 8, m.position[i][2]);
        b.f32(at + 36, m.gForceLat[i]).f32(at + 40, m.gForceLong[i]);
    }
    for (std::size_t w = 0; w < 4; ++w) {
        // Wheel speeds occur once per packet, not once per car. The car records end at 21 + 60 *
        // 20 = 1221, and 48 bytes that stay zero lie between them and the first wheel at 1269.
        b.f32(1269 + 4 * w, m.wheelSpeed[w]);
    }
    return b.bytes();
}

// ---- Car Setups (id 5) ----

inline std::vector<std::byte> buildF12018CarSetups(std::uint8_t slot, std::uint8_t frontWing, std::uint8_t rearWing,
                                                   const F12018HeaderFields& h = {})
{
    DatagramBuilder b = f12018Packet(5, h);
    for (std::size_t i = 0; i < 20; ++i) {
        b.u8(21 + 41 * i, 1).u8(22 + 41 * i, 1); // every other car: wings at 1
    }
    // Must come after the loop, which has put 1 in this car's wings too. The slot counts from 1,
    // so slot 1 writes bytes 21 and 22; slot 0 or 21 gives an offset outside the packet and
    // throws.
    b.u8(21 + 41 * std::size_t(slot - 1), frontWing).u8(22 + 41 * std::size_t(slot - 1), rearWing);
    return b.bytes();
}

// ---- Car Telemetry (id 6) ----

struct F12018CarTelemetry
{
    std::uint16_t speed = 300;
    std::uint8_t throttle = 100;
    std::int8_t steer = -20;
    std::uint8_t brake = 0, clutch = 0;
    std::int8_t gear = 7;
    std::uint16_t rpm = 11500;
    std::uint8_t drs = 0, revLights = 80;
    std::array<std::uint16_t, 4> brakeTemp = {500, 510, 520, 530}; ///< RL, RR, FL, FR
    std::array<std::uint16_t, 4> innerTemp = {95, 96, 97, 98};
    std::uint16_t engineTemp = 110;
    std::array<float, 4> pressure = {21.0f, 21.5f, 23.0f, 23.5f};
};

/// Slot `slot` carries `car`; the other slots carry a slow car so a wrong record shows.
inline std::vector<std::byte> buildF12018CarTelemetry(int slot, const F12018CarTelemetry& car,
                                                      std::uint32_t buttons = 0, const F12018HeaderFields& h = {})
{
    DatagramBuilder b = f12018Packet(6, h);
    // Differs from the defaults in speed, rpm and gear only, so a test that leaves car's other
    // fields at their defaults cannot tell the records apart by those.
    F12018CarTelemetry other;
    other.speed = 50;
    other.rpm = 5000;
    other.gear = 2;
    for (int i = 1; i <= 20; ++i) {
        // Slots count from 1 here, while the header's playerIndex of 0 means the first car. A slot
        // outside 1 to 20 matches no record, and every car is then the slow one.
        const F12018CarTelemetry& c = i == slot ? car : other;
        const std::size_t at = 21 + 53 * std::size_t(i - 1);
        // Steer and gear are signed but stored as raw bytes: the default steer of -20 becomes
        // 0xEC.
        b.u16(at, c.speed).u8(at + 2, c.throttle).u8(at + 3, std::uint8_t(c.steer)).u8(at + 4, c.brake);
        b.u8(at + 5, c.clutch).u8(at + 6, std::uint8_t(c.gear)).u16(at + 7, c.rpm).u8(at + 9, c.drs);
        b.u8(at + 10, c.revLights);
        for (std::size_t w = 0; w < 4; ++w) {
            // The three temperature groups are 2 bytes per wheel, at +11, +19 and +27; the middle
            // one is a constant 150, unlike the default inner temperatures, so reading the wrong
            // group shows.
            b.u16(at + 11 + 2 * w, c.brakeTemp[w]).u16(at + 19 + 2 * w, 150).u16(at + 27 + 2 * w, c.innerTemp[w]);
            b.f32(at + 37 + 4 * w, c.pressure[w]);
        }
        b.u16(at + 35, c.engineTemp);
    }
    // The button bits follow the last record, at 21 + 53 * 20 = 1081, and fill the packet's final
    // 4 bytes.
    b.u32(1081, buttons);
    return b.bytes();
}

// ---- Car Status (id 7) ----

struct F12018CarStatus
{
    std::uint8_t tractionControl = 2, abs = 1, fuelMix = 1, brakeBias = 56, pitLimiter = 0;
    float fuel = 40.5f, fuelCapacity = 110.0f;
    std::uint16_t maxRpm = 12000, idleRpm = 4000;
    std::uint8_t maxGears = 8, drsAllowed = 0;
    std::array<std::uint8_t, 4> wear = {10, 11, 12, 13}; ///< RL, RR, FL, FR
    std::uint8_t compound = 1;
    std::uint8_t wingFL = 30, wingFR = 0, wingRear = 0, engine = 20, gearbox = 5, exhaust = 10;
    std::uint8_t flag = 1;
    float ersStore = 2000000.0f;
};

/// Slot `slot` carries `car`; every slot's compound comes from `compounds`.
inline std::vector<std::byte> buildF12018CarStatus(int slot, const F12018CarStatus& car,
                                                   const std::array<std::uint8_t, 20>& compounds,
                                                   const F12018HeaderFields& h = {})
{
    DatagramBuilder b = f12018Packet(7, h);
    F12018CarStatus other;
    // These two values mark a record that is not the requested slot; the rest equals the defaults.
    other.maxRpm = 9999;
    other.flag = 3;
    for (int i = 1; i <= 20; ++i) {
        const F12018CarStatus& c = i == slot ? car : other;
        const std::size_t at = 21 + 52 * std::size_t(i - 1);
        b.u8(at, c.tractionControl).u8(at + 1, c.abs).u8(at + 2, c.fuelMix).u8(at + 3, c.brakeBias);
        b.u8(at + 4, c.pitLimiter).f32(at + 5, c.fuel).f32(at + 9, c.fuelCapacity).u16(at + 13, c.maxRpm);
        b.u16(at + 15, c.idleRpm).u8(at + 17, c.maxGears).u8(at + 18, c.drsAllowed);
        for (std::size_t w = 0; w < 4; ++w) {
            // Wear takes +19 to +22 and the constant 3s take +24 to +27, leaving +23 between them
            // for the compound.
            b.u8(at + 19 + w, c.wear[w]).u8(at + 24 + w, 3);
        }
        // Indexed from 0 while i counts from 1, so compounds[0] belongs to slot 1.
        b.u8(at + 23, compounds[std::size_t(i - 1)]);
        b.u8(at + 28, c.wingFL).u8(at + 29, c.wingFR).u8(at + 30, c.wingRear).u8(at + 31, c.engine);
        b.u8(at + 32, c.gearbox).u8(at + 33, c.exhaust).u8(at + 34, c.flag).f32(at + 35, c.ersStore);
        // Constants fill the record from +39 to its end: the last single starts at +48 and closes
        // the 52 bytes.
        b.u8(at + 39, 2).f32(at + 40, 1000.0f).f32(at + 44, 2000.0f).f32(at + 48, 3000.0f);
    }
    return b.bytes();
}

} // namespace velkor::test
