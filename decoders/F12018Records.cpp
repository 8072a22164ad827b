/*
 * Extracts typed records from the raw bytes of an F1 2018 datagram, leaving the model untouched.
 * Each reader places a Fields window at a base, 0 for values that occur once per packet or the
 * start of a car's record, and picks values by the offsets in the layout header. Numbers are taken
 * straight from the bytes without moving the PacketReader; only text moves its position. Car slots
 * must be 1 to 20, since the record offset is computed from slot - 1 without a check.
 */
#include "decoders/F12018Records.h"

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

namespace velkor::decoders::f12018 {
namespace {

/// The fields of one record, each taken at the record's start plus the field's offset. A field past
/// the end of the datagram reads as 0 (the dispatcher refuses datagrams too short for their kind).
class Fields
{
public:
    // Holds a reference to the reader and a view of its bytes, so a Fields object must not outlive
    // either.
    Fields(PacketReader& reader, std::size_t base) : reader_(reader), bytes_(reader.data()), base_(base) {}

    int u8(std::size_t field) const { return byte(field); }
    // Narrowing to eight bits first brings the sign back: byte 251 becomes -5.
    int s8(std::size_t field) const { return static_cast<std::int8_t>(static_cast<std::uint8_t>(byte(field))); }
    // Low byte first: bytes 57 and 5 give 57 + 5 * 256 = 1337.
    int u16(std::size_t field) const { return byte(field) | (byte(field + 1) << 8); }
    std::uint32_t u32(std::size_t field) const
    {
        // The upper half is made unsigned before the shift, so values with the top bit set stay
        // positive.
        return static_cast<std::uint32_t>(u16(field)) | (static_cast<std::uint32_t>(u16(field + 2)) << 16);
    }
    double f32(std::size_t field) const
    {
        // Passing single bytes in wire order means no aligned address is needed; in the packed
        // records a float can start at an odd offset, such as FuelInTank at 5.
        const auto b = [&](std::size_t at) { return static_cast<std::uint8_t>(byte(at)); };
        return decodeSingle(b(field), b(field + 1), b(field + 2), b(field + 3));
    }
    bool flag(std::size_t field) const { return byte(field) != 0; }
    /// A character field under the reader's text rule.
    std::string text(std::size_t field, std::size_t size)
    {
        // Unlike the numeric fields, this moves the shared reader, so code that reads sequentially
        // afterwards must seek first.
        reader_.seek(base_ + field);
        return reader_.getstring(size);
    }

    /// Four values of `width` bytes from `field` on, read by `read`, in wire order.
    template <typename T, typename Read> WheelValues<T> wheels(std::size_t field, std::size_t width, Read read) const
    {
        // The wire order is RL, RR, FL, FR. With field 11 and width 2 the reads fall at 11, 13, 15
        // and 17.
        return {read(field), read(field + width), read(field + 2 * width), read(field + 3 * width)};
    }

private:
    int byte(std::size_t field) const
    {
        const std::size_t at = base_ + field;
        // Checked byte by byte, so a number cut off by the end of the data keeps the bytes that
        // are there and gets 0 for the rest.
        return at < bytes_.size() ? std::to_integer<int>(bytes_[at]) : 0;
    }

    PacketReader& reader_;
    std::span<const std::byte> bytes_;
    std::size_t base_;
};

} // namespace

SessionRecord readSession(PacketReader& reader)
{
    using namespace session;
    // Base 0, because the session offsets already include the header.
    Fields f(reader, 0);
    SessionRecord s;
    // Both temperatures are signed, so values below zero survive.
    s.trackTemperature = f.s8(TrackTemperature);
    s.airTemperature = f.s8(AirTemperature);
    s.totalLaps = static_cast<unsigned>(f.u8(TotalLaps));
    s.trackLength = static_cast<unsigned>(f.u16(TrackLength));
    s.sessionType = static_cast<unsigned>(f.u8(SessionType));
    s.trackId = static_cast<unsigned>(f.u8(TrackId));
    s.era = static_cast<unsigned>(f.u8(Era));
    s.timeLeft = static_cast<unsigned>(f.u16(TimeLeft));
    s.duration = static_cast<unsigned>(f.u16(Duration));
    s.paused = f.flag(GamePaused);
    s.spectating = f.flag(IsSpectating);
    return s;
}

LapRecord readLapRecord(PacketReader& reader, int slot)
{
    using namespace lapdata;
    // Slot 1 starts at 21 and slot 20 at 21 + 41 * 19 = 800, which ends the packet at 841.
    Fields f(reader, recordOffset(kFirstRecord, kRecordSize, slot));
    LapRecord l;
    l.lastLap = f.f32(LastLapTime);
    l.currentLap = f.f32(CurrentLapTime);
    l.bestLap = f.f32(BestLapTime);
    l.sector1 = f.f32(Sector1Time);
    l.sector2 = f.f32(Sector2Time);
    l.lapDistance = f.f32(LapDistance);
    l.position = f.u8(CarPosition);
    l.lap = f.u8(CurrentLapNum);
    // Any nonzero pit status counts as in the pits; the distinction between the values is dropped
    // here.
    l.inPits = f.flag(PitStatus);
    // The wire counts sectors from 0, the model from 1: 0 becomes 1 and 2 becomes 3.
    l.sector = f.u8(Sector) + 1;
    l.invalid = f.flag(CurrentLapInvalid);
    l.penalties = f.u8(Penalties);
    l.resultStatus = static_cast<unsigned>(f.u8(ResultStatus));
    return l;
}

std::string readEventCode(PacketReader& reader)
{
    return Fields(reader, 0).text(event::kCode, event::kCodeSize);
}

unsigned readParticipantCount(PacketReader& reader)
{
    // The raw byte, which may exceed 20; the Participants decoder caps it.
    return static_cast<unsigned>(Fields(reader, 0).u8(participants::kNumCars));
}

ParticipantRecord readParticipant(PacketReader& reader, int slot)
{
    using namespace participants;
    // Records start at 22, one byte later than in the other per-car packets, because the car count
    // comes first; slot 2 starts at 75.
    Fields f(reader, recordOffset(kFirstRecord, kRecordSize, slot));
    ParticipantRecord p;
    p.driverId = static_cast<unsigned>(f.u8(DriverId));
    p.teamId = static_cast<unsigned>(f.u8(TeamId));
    p.name = f.text(Name, kNameSize);
    return p;
}

MotionRecord readMotion(PacketReader& reader, int slot)
{
    using namespace motion;
    // Slot 2 starts at 21 + 60 = 81.
    Fields f(reader, recordOffset(kFirstRecord, kRecordSize, slot));
    MotionRecord m;
    m.x = f.f32(X);
    m.y = f.f32(Y);
    m.z = f.f32(Z);
    m.gForceLat = f.f32(GForceLat);
    m.gForceLong = f.f32(GForceLong);
    return m;
}

WheelValues<double> readWheelSpeeds(PacketReader& reader)
{
    Fields f(reader, 0);
    // The wheel speeds occur once, after the per-car records, so the base is 0 and the floats sit
    // at 1269, 1273, 1277 and 1281.
    return f.wheels<double>(motion::kWheelSpeed, 4, [&](std::size_t at) { return f.f32(at); });
}

SetupRecord readSetup(PacketReader& reader, int slot)
{
    using namespace setups;
    Fields f(reader, recordOffset(kFirstRecord, kRecordSize, slot));
    // Filled by position, so the front wing has to stay first.
    return {f.u8(FrontWing), f.u8(RearWing)};
}

CarTelemetryRecord readCarTelemetry(PacketReader& reader, int slot)
{
    using namespace telemetry;
    Fields f(reader, recordOffset(kFirstRecord, kRecordSize, slot));
    // Wraps the member function so that wheels can call it for each of the two temperature groups.
    const auto u16 = [&](std::size_t at) { return f.u16(at); };
    CarTelemetryRecord c;
    // Kept in km/h; the Car Telemetry decoder converts it for display.
    c.speedKph = f.u16(Speed);
    c.throttle = f.u8(Throttle);
    c.steer = f.s8(Steer);
    c.brake = f.u8(Brake);
    c.clutch = f.u8(Clutch);
    // Signed, so a byte of 255 reads as gear -1.
    c.gear = f.s8(Gear);
    c.rpm = f.u16(EngineRpm);
    c.drs = f.flag(Drs);
    c.revLights = f.u8(RevLights);
    c.brakeTemperature = f.wheels<int>(BrakeTemps, 2, u16);
    c.innerTemperature = f.wheels<int>(InnerTemps, 2, u16);
    c.engineTemperature = f.u16(EngineTemp);
    // Floats are 4 bytes wide, hence the step of 4. The values are in psi; the decoder multiplies
    // them into kPa.
    c.pressure = f.wheels<double>(TyrePressures, 4, [&](std::size_t at) { return f.f32(at); });
    return c;
}

std::uint32_t readButtons(PacketReader& reader)
{
    // The buttons follow the last car record at offset 1081, so they are read with base 0 and need
    // no player slot.
    return Fields(reader, 0).u32(telemetry::kButtonStatus);
}

CarStatusRecord readCarStatus(PacketReader& reader, int slot)
{
    using namespace status;
    Fields f(reader, recordOffset(kFirstRecord, kRecordSize, slot));
    CarStatusRecord c;
    c.tractionControl = f.u8(TractionControl);
    c.antiLockBrakes = f.u8(AntiLockBrakes);
    c.fuelMix = f.u8(FuelMix);
    // A whole percentage that the decoder scales by 0.01, so 56 becomes 0.56.
    c.frontBrakeBias = f.u8(FrontBrakeBias);
    c.pitLimiter = f.flag(PitLimiter);
    c.fuelInTank = f.f32(FuelInTank);
    c.fuelCapacity = f.f32(FuelCapacity);
    c.maxRpm = f.u16(MaxRpm);
    c.maxGears = f.u8(MaxGears);
    c.drsAllowed = f.flag(DrsAllowed);
    // Wear takes one byte per wheel, so the four reads cover offsets 19 to 22, just before the
    // compound.
    c.tyreWear = f.wheels<int>(TyreWear, 1, [&](std::size_t at) { return f.u8(at); });
    c.tyreCompound = f.u8(TyreCompound);
    c.wingDamageFL = f.u8(WingDamageFL);
    c.wingDamageFR = f.u8(WingDamageFR);
    c.wingDamageRear = f.u8(WingDamageRear);
    c.engineDamage = f.u8(EngineDamage);
    c.gearboxDamage = f.u8(GearboxDamage);
    c.exhaustDamage = f.u8(ExhaustDamage);
    c.vehicleFlag = f.u8(VehicleFlag);
    // In joules; the decoder divides by 40000 to get a percentage, so 2,000,000 J shows as 50.
    c.ersStore = f.f32(ErsStore);
    return c;
}

int readTyreCompound(PacketReader& reader, int slot)
{
    // Reads a single byte, at 21 + 23 = 44 for slot 1, so the Car Status decoder can get every
    // car's tyre without building the full record it needs only for the player.
    return Fields(reader, recordOffset(status::kFirstRecord, status::kRecordSize, slot)).u8(status::TyreCompound);
}

} // namespace velkor::decoders::f12018
