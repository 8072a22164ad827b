#pragma once

#include "decoders/F12018Layout.h"
#include "decoders/PacketReader.h"

#include <array>
#include <cstdint>
#include <string>

// The records of the F1 2018 packets as plain values. Each reader takes every field of its record from
// the field's own offset in the layout, whatever the model holds and whatever was read before, and the
// decoders apply the values afterwards. The caller has checked that the datagram holds the packet kind.
namespace velkor::decoders::f12018 {

/// Four values of one car, one per wheel, in wire order.
template <typename T> struct WheelValues
{
    T rl{}, rr{}, fl{}, fr{};
};

struct SessionRecord
{
    int trackTemperature = 0; ///< degrees C
    int airTemperature = 0;
    unsigned totalLaps = 0;
    unsigned trackLength = 0; ///< metres
    unsigned sessionType = 0;
    unsigned trackId = 0; ///< the format's -1 for no track arrives as 255
    unsigned era = 0;
    unsigned timeLeft = 0; ///< seconds
    unsigned duration = 0;
    bool paused = false;
    bool spectating = false;
};
SessionRecord readSession(PacketReader& reader);

struct LapRecord
{
    double lastLap = 0, currentLap = 0, bestLap = 0, sector1 = 0, sector2 = 0, lapDistance = 0;
    int position = 0;
    int lap = 0;
    bool inPits = false;
    int sector = 1; ///< 1 to 3
    bool invalid = false;
    int penalties = 0; ///< seconds
    unsigned resultStatus = 0;
};
LapRecord readLapRecord(PacketReader& reader, int slot);

/// The Event packet's four-letter code.
std::string readEventCode(PacketReader& reader);

struct ParticipantRecord
{
    unsigned driverId = 0;
    unsigned teamId = 0;
    std::string name;
};
unsigned readParticipantCount(PacketReader& reader);
ParticipantRecord readParticipant(PacketReader& reader, int slot);

struct MotionRecord
{
    double x = 0, y = 0, z = 0;
    double gForceLat = 0, gForceLong = 0;
};
MotionRecord readMotion(PacketReader& reader, int slot);
/// The player's wheel speeds after the 20 motion records.
WheelValues<double> readWheelSpeeds(PacketReader& reader);

struct SetupRecord
{
    int frontWing = 0;
    int rearWing = 0;
};
SetupRecord readSetup(PacketReader& reader, int slot);

struct CarTelemetryRecord
{
    int speedKph = 0;
    int throttle = 0;
    int steer = 0;
    int brake = 0;
    int clutch = 0;
    int gear = 0;
    int rpm = 0;
    bool drs = false;
    int revLights = 0;
    WheelValues<int> brakeTemperature; ///< degrees C
    WheelValues<int> innerTemperature;
    int engineTemperature = 0;
    WheelValues<double> pressure; ///< psi
};
CarTelemetryRecord readCarTelemetry(PacketReader& reader, int slot);
/// The controller's button word after the 20 telemetry records.
std::uint32_t readButtons(PacketReader& reader);

struct CarStatusRecord
{
    int tractionControl = 0;
    int antiLockBrakes = 0;
    int fuelMix = 0;
    int frontBrakeBias = 0; ///< percent
    bool pitLimiter = false;
    double fuelInTank = 0;
    double fuelCapacity = 0;
    int maxRpm = 0;
    int maxGears = 0;
    bool drsAllowed = false;
    WheelValues<int> tyreWear; ///< percent
    int tyreCompound = 0;
    int wingDamageFL = 0, wingDamageFR = 0, wingDamageRear = 0;
    int engineDamage = 0, gearboxDamage = 0, exhaustDamage = 0;
    int vehicleFlag = 0; ///< the format's -1 arrives as 255
    double ersStore = 0; ///< joules
};
CarStatusRecord readCarStatus(PacketReader& reader, int slot);
/// Only the tyre compound of a car's status record.
int readTyreCompound(PacketReader& reader, int slot);

} // namespace velkor::decoders::f12018
