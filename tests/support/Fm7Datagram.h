#pragma once

#include "support/DatagramBuilder.h"

#include <array>
#include <cstdint>
#include <vector>

namespace velkor::test {

/// The fields of one Forza Motorsport 7 "Dash" datagram as the game sends them. The defaults describe
/// a car on its third lap, in third place, near the redline.
struct Fm7Fields
{
    std::uint32_t raceOn = 1;
    std::uint32_t timestampMs = 123456;
    float maxRpm = 7999.6f, idleRpm = 900.0f, rpm = 6700.0f;
    float accelX = 10.0f, accelY = 0.5f, accelZ = 10.0f;
    std::array<float, 4> slipRatio{0.1f, 0.2f, 0.3f, 0.4f};
    std::array<float, 4> wheelSpeed{30.0f, 30.0f, 30.0f, 30.0f};
    std::uint32_t carNumber = 2215, carClass = 4, performanceIndex = 700, drivetrain = 1, cylinders = 8;
    float x = 100.25f, y = -3.5f, z = 2000.75f;
    float speed = 50.0f;
    float power = 100000.0f, torque = 350.5f;
    std::array<float, 4> tyreTempF{200.0f, 210.0f, 180.0f, 190.0f};
    float boost = 1.5f, fuel = 0.75f;
    float distance = 1234.5f, bestLap = 0.0f, lastLap = 95.5f, currentLap = 12.25f, raceTime = 250.5f;
    std::uint16_t lap = 2; // counted from 0
    std::uint8_t position = 3, throttle = 255, brake = 0, clutch = 0, handbrake = 0, gear = 4;
    std::int8_t steer = -127;
};

/// Lays the fields out at the game's byte offsets (written out here, independent of the decoder's table).
inline std::vector<std::byte> buildFm7(const Fm7Fields& f)
{
    DatagramBuilder b(311);
    b.u32(0, f.raceOn).u32(4, f.timestampMs).f32(8, f.maxRpm).f32(12, f.idleRpm).f32(16, f.rpm);
    b.f32(20, f.accelX).f32(24, f.accelY).f32(28, f.accelZ);
    for (std::size_t i = 0; i < 4; ++i) {
        b.f32(84 + 4 * i, f.slipRatio[i]).f32(100 + 4 * i, f.wheelSpeed[i]).f32(256 + 4 * i, f.tyreTempF[i]);
    }
    b.u32(212, f.carNumber).u32(216, f.carClass).u32(220, f.performanceIndex).u32(224, f.drivetrain);
    b.u32(228, f.cylinders).f32(232, f.x).f32(236, f.y).f32(240, f.z).f32(244, f.speed).f32(248, f.power);
    b.f32(252, f.torque).f32(272, f.boost).f32(276, f.fuel).f32(280, f.distance).f32(284, f.bestLap);
    b.f32(288, f.lastLap).f32(292, f.currentLap).f32(296, f.raceTime).u16(300, f.lap).u8(302, f.position);
    b.u8(303, f.throttle).u8(304, f.brake).u8(305, f.clutch).u8(306, f.handbrake).u8(307, f.gear);
    b.u8(308, static_cast<std::uint8_t>(f.steer));
    return b.bytes();
}

} // namespace velkor::test
