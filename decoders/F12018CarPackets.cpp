// The F1 2018 packets that carry the state of the cars: Motion, Car Setups, Car Telemetry and Car
// Status. Apart from every car's position (Motion) and tyre (Car Status) they decode only the
// player's record, which exists when the player's slot is one of the 20.
#include "decoders/F12018Decoder.h"

#include "base/Log.h"
#include "base/Units.h"
#include "decoders/F12018Records.h"
#include "decoders/F1NameTables.h"
#include "decoders/F1Shared.h"
#include "decoders/NumberText.h"

#include <cmath>

namespace velkor::decoders {

using namespace f12018;

namespace {

/// The player's slot when it is one of the packet's 20 records.
std::optional<int> playerRecordSlot(const Telemetry& t)
{
    if (t.carID < 1 || t.carID > int(kCarCount)) {
        return std::nullopt;
    }
    return t.carID;
}

} // namespace

void F12018Decoder::processStructF12018_Motion(PacketReader& r, Telemetry& t) const
{
    for (int slot = 1; slot <= int(kCarCount); ++slot) {
        const MotionRecord m = readMotion(r, slot);
        PlayerRecord& car = *t.player.get(slot);
        car.x = m.x;
        car.y = m.y;
        car.z = m.z;
        // The player's g-forces: the car record that the latest Lap Data or Participants packet marked.
        if (car.isPlayer) {
            t.gForceLat = m.gForceLat;
            t.gForceLong = m.gForceLong;
        }
    }
    const WheelValues<double> speed = readWheelSpeeds(r);
    // Lock and spin follow the pedals and speed of the latest Car Telemetry packet.
    const auto locked = [&](double wheel) { return wheel < 1 && t.brake > 10 && t.speed > 1 ? 1 : 0; };
    t.RLLock = locked(speed.rl);
    t.RRLock = locked(speed.rr);
    t.FLLock = locked(speed.fl);
    t.FRLock = locked(speed.fr);
    t.flSlip = 0;
    t.frSlip = 0;
    t.rlSlip = speed.rl - speed.fl > 1 && t.throttle > 25 ? 1 : 0;
    t.rrSlip = speed.rr - speed.fr > 1 && t.throttle > 25 ? 1 : 0;
}

void F12018Decoder::processStructF12018_CarSetups(PacketReader& r, Telemetry& t) const
{
    if (const std::optional<int> slot = playerRecordSlot(t)) {
        const SetupRecord setup = readSetup(r, *slot);
        t.fWing = setup.frontWing;
        t.rWing = setup.rearWing;
    }
}

void F12018Decoder::processStructF12018_CarTelemetry(PacketReader& r, Telemetry& t, const F12018Options& options) const
{
    if (const std::optional<int> slot = playerRecordSlot(t)) {
        const CarTelemetryRecord c = readCarTelemetry(r, *slot);
        t.vlSpeedKPH = c.speedKph;
        t.speed = options.useKph ? c.speedKph : int(std::floor(c.speedKph * 0.621371));
        t.throttle = c.throttle;
        t.steering = c.steer;
        t.brake = c.brake;
        t.clutch = c.clutch;
        t.gear = c.gear;
        t.rpm = c.rpm;
        t.drsEquipped = true;
        t.drsUsesLeft = -1;
        t.drsEngaged = c.drs;
        t.shiftIndicator = c.revLights;
        // Each temperature in degrees C goes to its fixed-unit field and, in the display unit, to its partner.
        const auto temp = [&](int celsius, double& fixed, double& display) {
            fixed = celsius;
            display = displayTemp(fixed, options.useDegF);
        };
        temp(c.brakeTemperature.rl, t.vlRLBrakeTempC, t.rlBrakeTemp);
        temp(c.brakeTemperature.rr, t.vlRRBrakeTempC, t.rrBrakeTemp);
        temp(c.brakeTemperature.fl, t.vlFLBrakeTempC, t.flBrakeTemp);
        temp(c.brakeTemperature.fr, t.vlFRBrakeTempC, t.frBrakeTemp);
        // The inner tyre temperatures are shown; the surface ones are not read.
        temp(c.innerTemperature.rl, t.vlRLTempC, t.rlTemp);
        temp(c.innerTemperature.rr, t.vlRRTempC, t.rrTemp);
        temp(c.innerTemperature.fl, t.vlFLTempC, t.flTemp);
        temp(c.innerTemperature.fr, t.vlFRTempC, t.frTemp);
        temp(c.engineTemperature, t.vlWaterTempC, t.waterTemp);
        t.rlKPA = c.pressure.rl * kKpaPerPsi;
        t.rrKPA = c.pressure.rr * kKpaPerPsi;
        t.flKPA = c.pressure.fl * kKpaPerPsi;
        t.frKPA = c.pressure.fr * kKpaPerPsi;
        applyEngineGauges(t, options.useDegF);
    }
    t.JoyPad = readButtons(r);
}

void F12018Decoder::processStructF12018_CarStatus(PacketReader& r, Telemetry& t) const
{
    const F1Names& names = f12018Names(f12018_era_);
    for (int slot = 1; slot <= int(kCarCount); ++slot) {
        assignTyre(*t.player.get(slot), names, readTyreCompound(r, slot));
    }
    const std::optional<int> slot = playerRecordSlot(t);
    if (!slot) {
        return;
    }
    const CarStatusRecord c = readCarStatus(r, *slot);
    t.tractionControl = c.tractionControl != 0;
    t.abs = c.antiLockBrakes;
    t.fuelMix = c.fuelMix;
    t.brakeBias = c.frontBrakeBias * 0.01;
    t.pitLimiter = c.pitLimiter;
    t.fuelLevel = c.fuelInTank;
    t.fuelCap = c.fuelCapacity;
    if (c.maxRpm > 0 && c.maxRpm != t.maxRPM) {
        t.maxRPM = c.maxRpm;
        logLine("Vehicle Max RPM = " + numberText(c.maxRpm));
    }
    if (c.maxGears > 0 && c.maxGears != t.numGears) {
        t.numGears = c.maxGears;
        logLine("Vehicle Num Gears = " + std::to_string(c.maxGears));
    }
    // DRS counts as allowed while it is open (the latest Car Telemetry packet).
    t.drsAllowed = t.drsEngaged || c.drsAllowed;
    t.rlWear = c.tyreWear.rl;
    t.rrWear = c.tyreWear.rr;
    t.flWear = c.tyreWear.fl;
    t.frWear = c.tyreWear.fr;
    const std::string_view* tyre = names.tyres.find(c.tyreCompound);
    t.tyreName.assign(tyre ? *tyre : std::string_view{});
    applyDamage(t,
                {c.wingDamageFL, c.wingDamageFR, c.wingDamageRear, c.engineDamage, c.gearboxDamage, c.exhaustDamage});
    t.flag = f1FlagColour(c.vehicleFlag); // the format's -1 arrives as 255: no flag
    t.boostEquipped = true;
    t.boostActive = false;
    // A percentage of the 4 MJ store.
    t.boostAmount = std::floor(c.ersStore / 40000 + 0.5);
}

} // namespace velkor::decoders
