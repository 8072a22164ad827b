/*
 * Turns a plain struct of named values into the raw bytes of a datagram, so a test can change one
 * or two defaults and feed the result to a decoder. Each field has a fixed offset and is written
 * as a 4-byte little-endian single, even when it holds a count or a switch. The F1 2017 builder
 * derives its fields from this struct and copies these bytes as the start of its own datagram, so
 * a changed offset or size here moves that format too. A second builder makes the short button
 * message.
 */
#pragma once

#include "support/DatagramBuilder.h"

#include <cstdint>
#include <vector>

namespace velkor::test {

/// The fields of one F1 2016 telemetry datagram as the game sends them (all singles). The defaults
/// describe a car in sector 1 of lap 3 of a 5-lap race at Monza.
struct F12016Fields
{
    float raceTime = 200.5f;
    float lapTime = 12.3456f;
    float lapDistance = 480.25f;
    float totalDistance = 12000.0f;
    float x = 100.5f, y = 2.25f, z = -300.75f;
    float speed = 50.0f;
    float headingX = 0.0f, headingY = 0.0f, headingZ = -1.0f;
    float suspensionRL = 11.0f, suspensionRR = 12.0f, suspensionFL = 13.0f, suspensionFR = 14.0f;
    float wheelSpeedRL = 50.0f, wheelSpeedRR = 50.0f, wheelSpeedFL = 50.0f, wheelSpeedFR = 50.0f;
    float throttle = 0.8f, steering = 0.37f, brake = 0.0f, clutch = 0.0f;
    float gear = 5.0f;
    float gForceLat = 1.5f, gForceLong = -0.5f;
    // Counts from 0, so 2 is the third lap.
    float lap = 2.0f;
    float rpm = 10000.0f;
    float position = 3.0f;
    float ersStored = 2000000.0f, ersMax = 4000000.0f;
    float drsOpen = 0.0f;
    float tractionControl = 1.0f;
    float antiLockBrakes = 1.0f;
    float fuelInTank = 42.5f, fuelCapacity = 105.0f;
    float inPits = 0.0f;
    float sector = 0.0f;
    // Zero because the car is still in its first sector and has completed neither.
    float sector1Time = 0.0f, sector2Time = 0.0f;
    float brakeTempRL = 400.0f, brakeTempRR = 410.0f, brakeTempFL = 420.0f, brakeTempFR = 430.0f;
    float tyrePressureRL = 21.0f, tyrePressureRR = 21.5f, tyrePressureFL = 22.0f, tyrePressureFR = 22.5f;
    float team = 1.0f;
    float totalLaps = 5.0f;
    float trackLength = 5793.0f;
    float lastLapTime = 85.4321f;
    float maxRpm = 12000.0f;
    float idleRpm = 4000.0f;
    float numGears = 8.0f;
    float sessionType = 3.0f;
    float drsAllowed = 1.0f;
    float trackNumber = 11.0f;
    float flag = 1.0f;
};

/// Lays the fields out at the game's byte offsets (written out here, independent of the decoder's table).
inline std::vector<std::byte> buildF12016(const F12016Fields& f)
{
    // 280 bytes are 70 singles of 4 bytes; the last, flag, starts at 276. Bytes 32 to 55, 84 to 99
    // and 152 to 155 have no field in the struct and stay zero.
    DatagramBuilder b(280);
    b.f32(0, f.raceTime).f32(4, f.lapTime).f32(8, f.lapDistance).f32(12, f.totalDistance);
    b.f32(16, f.x).f32(20, f.y).f32(24, f.z).f32(28, f.speed);
    b.f32(56, f.headingX).f32(60, f.headingY).f32(64, f.headingZ);
    // The four wheels go in the order RL, RR, FL, FR, here and in the other wheel groups.
    b.f32(68, f.suspensionRL).f32(72, f.suspensionRR).f32(76, f.suspensionFL).f32(80, f.suspensionFR);
    b.f32(100, f.wheelSpeedRL).f32(104, f.wheelSpeedRR).f32(108, f.wheelSpeedFL).f32(112, f.wheelSpeedFR);
    b.f32(116, f.throttle).f32(120, f.steering).f32(124, f.brake).f32(128, f.clutch).f32(132, f.gear);
    b.f32(136, f.gForceLat).f32(140, f.gForceLong).f32(144, f.lap).f32(148, f.rpm).f32(156, f.position);
    b.f32(160, f.ersStored).f32(164, f.ersMax).f32(168, f.drsOpen).f32(172, f.tractionControl);
    b.f32(176, f.antiLockBrakes).f32(180, f.fuelInTank).f32(184, f.fuelCapacity).f32(188, f.inPits);
    b.f32(192, f.sector).f32(196, f.sector1Time).f32(200, f.sector2Time);
    b.f32(204, f.brakeTempRL).f32(208, f.brakeTempRR).f32(212, f.brakeTempFL).f32(216, f.brakeTempFR);
    b.f32(220, f.tyrePressureRL).f32(224, f.tyrePressureRR).f32(228, f.tyrePressureFL).f32(232, f.tyrePressureFR);
    b.f32(236, f.team).f32(240, f.totalLaps).f32(244, f.trackLength).f32(248, f.lastLapTime);
    b.f32(252, f.maxRpm).f32(256, f.idleRpm).f32(260, f.numGears).f32(264, f.sessionType);
    b.f32(268, f.drsAllowed).f32(272, f.trackNumber).f32(276, f.flag);
    return b.bytes();
}

/// The companion's 8-byte button message: sync word, button group, signal function.
inline std::vector<std::byte> buildButtonMessage(std::uint16_t group, std::uint16_t func,
                                                 std::uint32_t sync = 0x00FF00EE)
{
    DatagramBuilder b(8);
    // The default sync word goes out as EE 00 FF 00, low byte first. Passing another value gives a
    // message with a different sync word but the same layout.
    b.u32(0, sync).u16(4, group).u16(6, func);
    return b.bytes();
}

} // namespace velkor::test
