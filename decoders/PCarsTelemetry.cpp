/*
 * Turns one telemetry datagram into values of the shared Telemetry model. The work is split into
 * passes that seek to named offsets and read neighbouring fields in sending order, so reads within
 * a run cannot be swapped. The passes also depend on each other through the model: the wheel pass
 * needs the brake and speed stored earlier, and the power figure needs the engine speed. The
 * packet's speed is decoded separately beforehand, so a broken packet can be turned away before
 * the model changes.
 */
#include "decoders/PCarsTelemetry.h"

#include "base/Log.h"
#include "base/Units.h"
#include "decoders/NumberText.h"
#include "decoders/PCarsLayout.h"
#include "decoders/TrackIdentification.h"
#include "decoders/WholeField.h"

#include <cmath>
#include <numbers>

namespace velkor::decoders::pcars {
namespace {

/// Seconds as sent, rounded down to whole milliseconds (also below zero).
double msFloor(double seconds)
{
    // For example, 83.4567 becomes 83.456 and -0.0005 becomes -0.001, while a sent -1 stays -1.
    return std::floor(seconds * 1000) * 0.001;
}

/// A byte of 0 to 255 as percent; 255 gives 100.
double percent(unsigned byte)
{
    return std::floor(byte / 2.55);
}

/// Game time above this means "no time limit".
constexpr double kNoTimeLimit = 100000;

/// Values the game packs into four bits use 15 for "minus one".
int nibbleOrMinusOne(unsigned nibble)
{
    return nibble == 15 ? -1 : static_cast<int>(nibble);
}

void temperature(double celsius, double& fixed, double& display, bool useDegF)
{
    fixed = celsius;
    display = displayTemp(celsius, useDegF);
}

void states(PacketReader& packet, Telemetry& t, int& playerSlot, int& carCount)
{
    packet.seek(GameSessionState);
    const unsigned states = packet.getUInt8();
    t.gameState = static_cast<int>(states & 0x0F);
    t.sessionState = static_cast<int>(states >> 4);

    // The sent index is signed and counts from 0, the slots count from 1. An index of -1 would
    // become slot 0, so it falls back to slot 1, as does a slot above kMaxParticipants.
    playerSlot = packet.getInt8() + 1;
    if (playerSlot < 1 || playerSlot > kMaxParticipants) {
        playerSlot = 1;
    }
    if (playerSlot != t.carID) {
        t.carID = playerSlot;
        t.playerCarUpdated = true;
        logLine("Player is car id " + std::to_string(playerSlot));
    }
    // Capped at the top but not at zero: a negative count passes through and marks that no session
    // is running, while 0 still counts as running.
    carCount = std::min(packet.getInt8(), kMaxParticipants);
    t.numPlayers = carCount;
    t.sessionRunning = carCount >= 0;
    t.sessionID = carCount >= 0 ? 1 : 0;

    t.throttle = percent(packet.getUInt8());
    t.brake = percent(packet.getUInt8());
    // The signed value is floored, not truncated: 64 gives 50 but -64 gives -51.
    t.steering = std::floor(packet.getInt8() / 1.27);
    t.clutch = percent(packet.getUInt8());
    // The low three bits are a number, the tested higher bits are flags: 0x2A gives race state 2,
    // an invalid lap and active boost.
    const unsigned race = packet.getUInt8();
    t.raceState = static_cast<int>(race & 0x07);
    t.invalid = (race & 0x08) != 0;
    t.boostActive = (race & 0x20) != 0;
    t.numLaps = static_cast<int>(packet.getUInt8());
}

void times(PacketReader& packet, Telemetry& t)
{
    packet.seek(BestLapTime);
    // The array lists the targets in sending order, 21 singles in a row, so moving an entry shifts
    // values into the wrong fields.
    double* const fields[] = {
        &t.sbLapTime, &t.lastLap,      &t.curTime,  &t.deltaAhead, &t.deltaBehind, &t.curSplit,    &t.timeLeft,
        &t.pbLapTime, &t.worldLapTime, &t.curS1,    &t.curS2,      &t.curS3,       &t.sbS1Time,    &t.sbS2Time,
        &t.sbS3Time,  &t.pbS1Time,     &t.pbS2Time, &t.pbS3Time,   &t.worldS1Time, &t.worldS2Time, &t.worldS3Time,
    };
    for (double* field : fields) {
        *field = msFloor(packet.getfloat());
    }
    if (t.timeLeft > kNoTimeLimit) {
        t.timeLeft = -1;
    }
}

void engineAndCar(PacketReader& packet, Telemetry& t, const PacketSpeed& speed, const TelemetryOptions& options)
{
    packet.seek(JoyPad);
    t.JoyPad = packet.getUInt16();
    const unsigned flag = packet.getUInt8();
    t.flag = static_cast<int>(flag & 0x0F);
    t.flagReason = static_cast<int>(flag >> 4);
    const unsigned pit = packet.getUInt8();
    t.pitMode = static_cast<int>(pit & 0x0F);
    t.pitSchedule = static_cast<int>(pit >> 4);
    temperature(packet.getInt16(), t.vlOilTempC, t.oilTemp, options.useDegF);
    t.oilKPA = packet.getUInt16();
    temperature(packet.getInt16(), t.vlWaterTempC, t.waterTemp, options.useDegF);
    t.waterKPA = packet.getUInt16();
    t.fuelKPA = packet.getUInt16();
    const unsigned car = packet.getUInt8();
    t.headlights = (car & 0x01) != 0;
    t.engineRunning = (car & 0x02) != 0;
    t.engineWarning = (car & 0x04) != 0;
    t.pitLimiter = (car & 0x08) != 0;
    t.abs = (car & 0x10) != 0 ? 1 : 0;
    t.handbrake = (car & 0x20) != 0;
    t.stabilityControl = (car & 0x40) != 0;
    t.tractionControl = (car & 0x80) != 0;
    // The capacity has to be known first, because the level is scaled by it: 0.5 with a capacity
    // of 80 gives 40.
    t.fuelCap = packet.getUInt8();
    packet.seek(FuelLevel);
    t.fuelLevel = packet.getfloat() * t.fuelCap;

    t.speed = options.useKph ? speed.kph : speed.mph;
    t.vlSpeedKPH = speed.kph;
    packet.seek(Rpm);
    t.rpm = packet.getUInt16();
    const double maxRpm = packet.getUInt16();
    // A maximum of 0 is ignored, so the last known value survives, and a line is logged just when
    // the value changes.
    if (maxRpm > 0 && maxRpm != t.maxRPM) {
        t.maxRPM = maxRpm;
        logLine("Vehicle Max RPM = " + numberText(maxRpm));
    }
    const unsigned gears = packet.getUInt8();
    // The low half is the gear, the high half the number of gears: 0x6F gives gear -1 and 6 gears.
    // A gear count of 0 or -1 does not replace a known one.
    t.gear = nibbleOrMinusOne(gears & 0x0F);
    const int numGears = nibbleOrMinusOne(gears >> 4);
    if (numGears > 0 && numGears != t.numGears) {
        t.numGears = numGears;
        logLine("Vehicle Num Gears = " + std::to_string(numGears));
    }
    t.boostAmount = packet.getUInt8();
    packet.seek(CrashState);
    t.JoyPad2 = packet.getUInt8() >> 4;
    t.odometerKM = packet.getfloat();
    packet.seek(Orientation);
    // Radians become degrees with the sign turned, so +pi/2 is stored as -90.
    t.orientation = -(packet.getfloat() * 180 / std::numbers::pi);
    packet.seek(LocalAccelerationX);
    t.gForceLat = packet.getfloat() * 0.102;
    packet.seek(LocalAccelerationZ);
    t.gForceLong = -packet.getfloat() * 0.102;
}

void wheels(PacketReader& packet, Telemetry& t, const TelemetryOptions& options)
{
    packet.seek(WheelSpeedFL);
    double rotation[4];
    for (double& r : rotation) {
        r = packet.getfloat();
    }
    // Slip has to be filled before the locks, which may read it. Flooring turns raw values from 0
    // up to about 7.6 into 0, so slight slip does not count towards a lock.
    double* const slip[] = {&t.flSlip, &t.frSlip, &t.rlSlip, &t.rrSlip};
    for (double* s : slip) {
        *s = std::floor(packet.getfloat() * 0.13);
    }
    int* const lock[] = {&t.FLLock, &t.FRLock, &t.RLLock, &t.RRLock};
    for (std::size_t i = 0; i < 4; ++i) {
        // Project CARS 2 reports spinning wheels as zero rotation, so its lock comes from slip under braking.
        const bool locked = options.fromPcars2 ? *slip[i] > 0 && t.brake > 20 : rotation[i] == 0 && t.speed > 0;
        *lock[i] = locked ? 1 : 0;
    }

    packet.seek(TyreTempFL);
    double* const tyreC[] = {&t.vlFLTempC, &t.vlFRTempC, &t.vlRLTempC, &t.vlRRTempC};
    double* const tyre[] = {&t.flTemp, &t.frTemp, &t.rlTemp, &t.rrTemp};
    for (std::size_t i = 0; i < 4; ++i) {
        temperature(packet.getUInt8(), *tyreC[i], *tyre[i], options.useDegF);
    }
    const auto percents = [&](std::size_t offset, std::initializer_list<double*> fields) {
        packet.seek(offset);
        for (double* field : fields) {
            *field = percent(packet.getUInt8());
        }
    };
    percents(TyreGripFL, {&t.flGrip, &t.frGrip, &t.rlGrip, &t.rrGrip});
    percents(TyreWearFL, {&t.flWear, &t.frWear, &t.rlWear, &t.rrWear});
    percents(BrakeDamageFL, {&t.dmgBrakeFL, &t.dmgBrakeFR, &t.dmgBrakeRL, &t.dmgBrakeRR});
    percents(SuspensionDamageFL, {&t.dmgSuspensionFL, &t.dmgSuspensionFR, &t.dmgSuspensionRL, &t.dmgSuspensionRR});

    packet.seek(BrakeTempFL);
    double* const brakeC[] = {&t.vlFLBrakeTempC, &t.vlFRBrakeTempC, &t.vlRLBrakeTempC, &t.vlRRBrakeTempC};
    double* const brake[] = {&t.flBrakeTemp, &t.frBrakeTemp, &t.rlBrakeTemp, &t.rrBrakeTemp};
    for (std::size_t i = 0; i < 4; ++i) {
        temperature(packet.getInt16(), *brakeC[i], *brake[i], options.useDegF);
    }
    packet.seek(RideHeightFL);
    for (double* height : {&t.flRideHeight, &t.frRideHeight, &t.rlRideHeight, &t.rrRideHeight}) {
        *height = packet.getfloat();
    }
    packet.seek(TyrePressureFL);
    for (double* pressure : {&t.flKPA, &t.frKPA, &t.rlKPA, &t.rrKPA}) {
        *pressure = packet.getUInt16();
    }
}

void engineAndEnvironment(PacketReader& packet, Telemetry& t, const TelemetryOptions& options)
{
    packet.seek(EngineTorque);
    // Torque at or below zero is stored as 0 and gives no power. Otherwise 400 at 6000 rpm gives
    // about 337; t.rpm must already hold this packet's value, which engineAndCar stores.
    const double torque = packet.getfloat();
    t.torque = torque > 0 ? torque : 0;
    t.hp = torque > 0 ? torque * t.rpm / 7120.656 : 0;
    t.dmgAero = percent(packet.getUInt8());
    t.dmgEngine = percent(packet.getUInt8());
    temperature(packet.getInt8(), t.vlTempAmbC, t.tempAmb, options.useDegF);
    temperature(packet.getInt8(), t.vlTempTrkC, t.tempTrk, options.useDegF);
}

} // namespace

// Writes nothing to the model. The overrun test is needed because a read past the end yields 0,
// which would otherwise pass as a standing car. The later passes seek to absolute offsets, so the
// cursor position left here does not matter to them.
std::optional<PacketSpeed> telemetrySpeed(PacketReader& packet)
{
    packet.seek(Speed);
    const double metresPerSecond = packet.getfloat();
    const std::optional<int> kph = wholeField(metresPerSecond * 3.6);
    const std::optional<int> mph = wholeField(metresPerSecond * 2.25);
    if (!kph || !mph || packet.overrun()) {
        return std::nullopt;
    }
    return PacketSpeed{*kph, *mph};
}

void processStructPCARS_Telemetry(PacketReader& packet, Telemetry& t, PCarsSlots& slots, const PacketSpeed& speed,
                                  const TelemetryOptions& options)
{
    int playerSlot = 1;
    int carCount = 0;
    states(packet, t, playerSlot, carCount);
    times(packet, t);
    engineAndCar(packet, t, speed, options);
    wheels(packet, t, options);
    engineAndEnvironment(packet, t, options);

    // This needs the slot and car count that states supplies. It also has to come before the
    // player's record is read below, or lap, sector and position would not be those of this
    // packet.
    slots.participantBlock(packet, t, playerSlot, carCount, options.fromPcars2, options.nowMs);

    packet.seek(TrackLength);
    t.trackLen = roundTrackLength(packet.getfloat());
    // The pointer is used without a test of its own; states keeps playerSlot between 1 and
    // kMaxParticipants.
    PlayerRecord& player = *t.player.get(playerSlot);
    // A track length of 0 gives progress 0 instead of a division by zero; 1500 of 5000 gives 0.3.
    t.lapProgress = t.trackLen > 0 ? player.lapDist / t.trackLen : 0;
    t.lap = player.lap;
    t.sector = player.sector;
    t.pos = player.rp;
    player.inPits = t.pitMode > 0;
    // These three bytes are read straight after the track length, so they rely on the cursor
    // staying where getfloat left it.
    t.fWing = static_cast<int>(packet.getUInt8());
    t.rWing = static_cast<int>(packet.getUInt8());
    t.DPad = packet.getUInt8();
}

} // namespace velkor::decoders::pcars
