// The F1 2018 packets that carry the state of the cars: Motion, Car Setups, Car Telemetry and Car
// Status. Apart from every car's position (Motion) and tyre (Car Status) they decode only the
// player's record, which exists when the player's slot is one of the 20.
#include "decoders/F12018Decoder.h"

#include "base/Log.h"
#include "base/Units.h"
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

/// Four wheel values in wire order (rear left, rear right, front left, front right).
struct Wheels
{
    double rl, rr, fl, fr;
};

template <typename Read> Wheels readWheels(Read read)
{
    Wheels w{};
    w.rl = read();
    w.rr = read();
    w.fl = read();
    w.fr = read();
    return w;
}

} // namespace

void F12018Decoder::processStructF12018_Motion(PacketReader& r, Telemetry& t) const
{
    for (int slot = 1; slot <= int(kCarCount); ++slot) {
        const std::size_t record = recordOffset(motion::kFirstRecord, motion::kRecordSize, slot);
        PlayerRecord& car = *t.player.get(slot);
        r.seek(record + motion::X);
        car.x = r.getfloat();
        car.y = r.getfloat();
        car.z = r.getfloat();
        // The player's g-forces: the car record that the latest Lap Data or Participants packet marked.
        if (car.isPlayer) {
            r.seek(record + motion::GForceLat);
            t.gForceLat = r.getfloat();
            t.gForceLong = r.getfloat();
        }
    }
    r.seek(motion::kWheelSpeed);
    const Wheels speed = readWheels([&] { return r.getfloat(); });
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
    const std::optional<int> slot = playerRecordSlot(t);
    if (!slot) {
        return;
    }
    r.seek(recordOffset(setups::kFirstRecord, setups::kRecordSize, *slot) + setups::FrontWing);
    t.fWing = int(r.getUInt8());
    t.rWing = int(r.getUInt8());
}

void F12018Decoder::processStructF12018_CarTelemetry(PacketReader& r, Telemetry& t, const F12018Options& options) const
{
    if (const std::optional<int> slot = playerRecordSlot(t)) {
        r.seek(recordOffset(telemetry::kFirstRecord, telemetry::kRecordSize, *slot));
        const int kph = int(r.getUInt16());
        t.vlSpeedKPH = kph;
        t.speed = options.useKph ? kph : int(std::floor(kph * 0.621371));
        t.throttle = r.getUInt8();
        t.steering = r.getInt8();
        t.brake = r.getUInt8();
        t.clutch = r.getUInt8();
        t.gear = r.getInt8();
        t.rpm = r.getUInt16();
        t.drsEquipped = true;
        t.drsUsesLeft = -1;
        t.drsEngaged = r.getUInt8() != 0;
        t.shiftIndicator = r.getUInt8();
        // Each temperature in degrees C goes to its fixed-unit field and, in the display unit, to its partner.
        const auto temp = [&](double& celsius, double& display) {
            celsius = r.getUInt16();
            display = displayTemp(celsius, options.useDegF);
        };
        temp(t.vlRLBrakeTempC, t.rlBrakeTemp);
        temp(t.vlRRBrakeTempC, t.rrBrakeTemp);
        temp(t.vlFLBrakeTempC, t.flBrakeTemp);
        temp(t.vlFRBrakeTempC, t.frBrakeTemp);
        r.skip(8); // tyre surface temperatures: the inner ones are shown
        temp(t.vlRLTempC, t.rlTemp);
        temp(t.vlRRTempC, t.rrTemp);
        temp(t.vlFLTempC, t.flTemp);
        temp(t.vlFRTempC, t.frTemp);
        temp(t.vlWaterTempC, t.waterTemp);
        const Wheels psi = readWheels([&] { return r.getfloat(); });
        t.rlKPA = psi.rl * kKpaPerPsi;
        t.rrKPA = psi.rr * kKpaPerPsi;
        t.flKPA = psi.fl * kKpaPerPsi;
        t.frKPA = psi.fr * kKpaPerPsi;
        applyEngineGauges(t, options.useDegF);
    }
    r.seek(telemetry::kButtonStatus);
    t.JoyPad = r.getUInt32();
}

void F12018Decoder::processStructF12018_CarStatus(PacketReader& r, Telemetry& t) const
{
    const F1Names& names = f12018Names(f12018_era_);
    for (int slot = 1; slot <= int(kCarCount); ++slot) {
        const std::size_t record = recordOffset(status::kFirstRecord, status::kRecordSize, slot);
        r.seek(record + status::TyreCompound);
        assignTyre(*t.player.get(slot), names, int(r.getUInt8()));
    }
    const std::optional<int> slot = playerRecordSlot(t);
    if (!slot) {
        return;
    }
    r.seek(recordOffset(status::kFirstRecord, status::kRecordSize, *slot));
    t.tractionControl = r.getUInt8() != 0;
    t.abs = int(r.getUInt8());
    t.fuelMix = int(r.getUInt8());
    t.brakeBias = r.getUInt8() * 0.01;
    t.pitLimiter = r.getUInt8() != 0;
    t.fuelLevel = r.getfloat();
    t.fuelCap = r.getfloat();
    const unsigned maxRpm = r.getUInt16();
    if (maxRpm > 0 && maxRpm != t.maxRPM) {
        t.maxRPM = maxRpm;
        logLine("Vehicle Max RPM = " + numberText(maxRpm));
    }
    r.skip(2); // idle rpm
    const int gears = int(r.getUInt8());
    if (gears > 0 && gears != t.numGears) {
        t.numGears = gears;
        logLine("Vehicle Num Gears = " + std::to_string(gears));
    }
    t.drsAllowed = t.drsEngaged || r.getUInt8() != 0;
    const Wheels wear = readWheels([&] { return double(r.getUInt8()); });
    t.rlWear = wear.rl;
    t.rrWear = wear.rr;
    t.flWear = wear.fl;
    t.frWear = wear.fr;
    const std::string_view* tyre = names.tyres.find(int(r.getUInt8()));
    t.tyreName.assign(tyre ? *tyre : std::string_view{});
    r.skip(4); // tyre damage
    F1Damage damage;
    damage.wingFL = int(r.getUInt8());
    damage.wingFR = int(r.getUInt8());
    damage.wingRear = int(r.getUInt8());
    damage.engine = int(r.getUInt8());
    damage.gearbox = int(r.getUInt8());
    damage.exhaust = int(r.getUInt8());
    applyDamage(t, damage);
    t.flag = f1FlagColour(int(r.getUInt8())); // the format's -1 arrives as 255: no flag
    t.boostEquipped = true;
    t.boostActive = false;
    // A percentage of the 4 MJ store.
    t.boostAmount = std::floor(r.getfloat() / 40000 + 0.5);
}

} // namespace velkor::decoders
