/*
 * Decodes F1 2017 datagrams: parse fills a Sample from any of three lengths, and apply writes it
 * to the model. The header is applied first, because choosing the player's slot and filling that
 * car's record both read fields it has just set. All car records follow, then the statistics, the
 * player's sector display, the gaps and the engine gauges. LapMemory carries the player's last lap
 * number and sector times from one datagram to the next, so the third sector can be worked out
 * once a lap is complete.
 */
#include "decoders/F12017Decoder.h"

#include "base/Units.h"
#include "decoders/DecodingFrame.h"
#include "decoders/F1NameTables.h"
#include "decoders/F1Shared.h"
#include "decoders/PacketReader.h"
#include "decoders/RaceStatistics.h"
#include "decoders/WholeField.h"

#include <algorithm>
#include <cmath>

namespace velkor::decoders::f12017 {

using namespace f12016; // the header's F1 2016 part

namespace {

// Unlike F1 2016, the race position gets no 1 added here, while lap and sector still do.
constexpr F1WholeField<Sample> kWholeFields[] = {
    {Speed, 3.6, 0, &Sample::speedKph},  {Speed, 2.25, 0, &Sample::speedMph},     {Gear, 1, -1, &Sample::gear},
    {Lap, 1, 1, &Sample::lap},           {RacePosition, 1, 0, &Sample::position}, {AntiLockBrakes, 1, 0, &Sample::abs},
    {InPits, 1, 0, &Sample::pitMode},    {Sector, 1, 1, &Sample::sector},         {TotalLaps, 1, 0, &Sample::numLaps},
    {NumGears, 1, 0, &Sample::numGears},
};

void readCar(PacketReader& reader, int version, CarSample& c)
{
    double reals[9];
    reader.getfloats(reals);
    std::uint8_t bytes[9];
    // Version 1 records have no penalties byte, so bytes[8] stays uninitialised there and must not
    // be read; the last line of this function substitutes 0.
    reader.getUInt8s(std::span(bytes).first(version == 1 ? 8 : 9));
    c.x = reals[0];
    c.y = reals[1];
    c.z = reals[2];
    c.lastLap = reals[3];
    c.currentLap = reals[4];
    c.bestLap = reals[5];
    c.sector1 = reals[6];
    c.sector2 = reals[7];
    c.lapDistance = reals[8];
    c.driver = bytes[0]; // bytes[1], the team number: the header's team names the player's car
    c.position = bytes[2];
    c.lap = bytes[3];
    c.tyre = bytes[4];
    c.inPits = bytes[5] > 0;
    c.sector = bytes[6] + 1;
    c.invalid = bytes[7] > 0;
    c.penalties = version == 1 ? 0 : bytes[8];
}

/// The header: the F1 2016 part as that game writes it, then F1 2017's own values (temperatures, damage, names).
void applyHeader(const Sample& s, Telemetry& t, const F1Names& names, const ApplyOptions& options)
{
    t.elapsedTime = s.at(RaceTime);
    // The shared helper gets only the 70 singles that F1 2016 also sends; the remaining 6 of the
    // 76 are F1 2017's own.
    applyClassicHeader(std::span(s.reals).first<kFloatCount>(),
                       {s.speedKph, s.speedMph, s.gear, s.abs, s.numLaps, s.numGears}, t,
                       {.useKph = options.useKph, .useDegF = options.useDegF, .brakesInKelvin = false});
    t.gForceLat = s.at(GForceLat);
    t.gForceLong = s.at(GForceLong);
    t.lap = s.lap;
    t.pos = s.position;
    t.pitMode = s.pitMode;
    t.sector = s.sector;
    assignName(t.trackName, names.tracks, std::floor(s.at(TrackNumber)), kUnknownTrackPrefix);
    assignName(t.carName, names.teams, std::floor(s.at(Team)), kClassicTeamPrefix);

    t.vlWaterTempC = std::floor(s.at(EngineTemp));
    t.waterTemp = displayTemp(t.vlWaterTempC, options.useDegF);
    // Stores the Celsius value and the display value side by side, so the unit option affects only
    // the second.
    const auto tyreTemp = [&](Header offset, double& celsius, double& display) {
        celsius = s.byteAt(offset);
        display = displayTemp(celsius, options.useDegF);
    };
    tyreTemp(TyreTempRL, t.vlRLTempC, t.rlTemp);
    tyreTemp(TyreTempRR, t.vlRRTempC, t.rrTemp);
    tyreTemp(TyreTempFL, t.vlFLTempC, t.flTemp);
    tyreTemp(TyreTempFR, t.vlFRTempC, t.frTemp);
    t.rlWear = s.byteAt(TyreWearRL);
    t.rrWear = s.byteAt(TyreWearRR);
    t.flWear = s.byteAt(TyreWearFL);
    t.frWear = s.byteAt(TyreWearFR);
    // An unknown compound empties the name instead of leaving the previous one in place.
    const std::string_view* tyre = names.tyres.find(s.byteAt(TyreCompound));
    t.tyreName.assign(tyre ? *tyre : std::string_view{});
    t.brakeBias = s.byteAt(BrakeBias) * 0.01;
    t.fuelMix = s.byteAt(FuelMix);
    t.invalid = s.byteAt(LapInvalid) > 0;
    applyDamage(t, {s.byteAt(WingDamageFL), s.byteAt(WingDamageFR), s.byteAt(WingDamageRear), s.byteAt(EngineDamage),
                    s.byteAt(GearboxDamage), s.byteAt(ExhaustDamage)});
    t.pitLimiter = s.byteAt(PitLimiter) > 0;

    // Version 1 carries none of these three values, so the model keeps what it had.
    if (s.version != 1) {
        // Times outside 0 to 86400 become -1: 90000 gives -1, while 86400 itself is kept.
        t.timeLeft = s.timeLeft < 0 || s.timeLeft > 86400 ? -1 : s.timeLeft;
        t.shiftIndicator = s.revLights;
        t.isSpectating = s.spectating;
    }
}

/// The player's sector times as the pages show them, from the header's running times.
void sectorDisplay(const Sample& s, Telemetry& t, LapMemory& memory)
{
    const double lapTime = s.at(LapTime);
    const double s1 = s.at(Sector1Time);
    const double s2 = s.at(Sector2Time);
    const double lastLap = s.at(LastLapTime);
    // True once per lap, as the remembered number only rises here; after a restart it must be
    // cleared, or lap 1 would not count as new. For a last lap of 91.2 and remembered sectors 30.0
    // and 35.0, the third sector is 26.2.
    if (t.lap > memory.lastRecvdLapNum) {
        memory.lastRecvdLapNum = t.lap;
        // The third sector of the lap just completed, from the sectors of that lap's last datagram.
        t.curS3 = t.lap > 1 ? msFloor(lastLap - (memory.lastRecvdCurS1 + memory.lastRecvdCurS2)) : 0;
    }
    // curS3 is left alone, so the completed lap's third sector stays visible until sector 2
    // begins.
    if (t.sector == 1) {
        t.curS1 = msFloor(lapTime);
        t.curS2 = 0;
    } else if (t.sector == 2) {
        t.curS1 = msFloor(s1);
        t.curS2 = msFloor(lapTime - s1);
        t.curS3 = 0;
    } else if (t.sector == 3) {
        if (s1 == 0 || s2 == 0) {
            // Joined in the last sector: no sector times yet, shown as the first sector.
            t.sector = 1;
            t.curS1 = 0;
            t.curS2 = 0;
            t.curS3 = 0;
        } else {
            t.curS1 = msFloor(s1);
            t.curS2 = msFloor(s2);
            t.curS3 = msFloor(lapTime - (s1 + s2));
        }
    }
    t.curTime = msFloor(lapTime);
    t.lastLap = msFloor(lastLap);
}

} // namespace

std::optional<Sample> parse(std::span<const std::byte> datagram, std::string* refusal)
{
    // Built in place: the sample is a few kilobytes and is read on every datagram.
    std::optional<Sample> sample(std::in_place);
    Sample& s = *sample;
    s.version = versionOfLength(datagram.size());
    // Version 0 stands for a length that matches no known layout.
    if (s.version == 0) {
        if (refusal) {
            *refusal = "Unexpected packet size detected, " + std::to_string(datagram.size()) +
                       ", possibly newer packet version!";
        }
        return std::nullopt;
    }
    // Packed reading adds up to the accepted lengths: version 1 has 330 bytes before the cars and
    // 20 records of 44, making 1210. Later versions have 337 and records of 45, making 1237; a
    // 1289-byte datagram has 52 more bytes, which are not read.
    PacketReader reader(datagram, Layout::Packed);
    reader.getfloats(s.reals);
    reader.getUInt8s(s.bytes);
    if (s.version != 1) {
        s.timeLeft = reader.getfloat();
        s.revLights = int(reader.getUInt8());
        s.spectating = reader.getUInt8() > 0;
        reader.skip(1); // spectated car
    }
    s.numCars = int(reader.getUInt8());
    s.playerIndex = int(reader.getUInt8());
    for (CarSample& car : s.cars) {
        readCar(reader, s.version, car);
    }
    if (std::optional<std::string> why = convertWholeFields(s, kWholeFields, "F1 2017")) {
        if (refusal) {
            *refusal = std::move(*why);
        }
        return std::nullopt;
    }
    return sample;
}

void apply(const Sample& s, Telemetry& t, LapMemory& memory, RaceStatisticsState& raceStatistics,
           const ApplyOptions& options)
{
    // An era that is not a whole number falls back to the name tables for 0.
    const F1Names& names = f12017Names(wholeField(s.at(Era)).value_or(0));
    applyHeader(s, t, names, options);

    // The sent index counts from 0 and slots from 1; the cap turns an index of 255 into slot 20,
    // so the slot stays within the records.
    int playerSlot = std::min(s.playerIndex + 1, int(kCarCount));
    if (t.isSpectating) {
        // The header describes the car being watched, which stays the one picked before.
        if (t.carID < 1 || t.carID > CONSOLE_PARTICIPANTS_MAX) {
            t.carID = 1;
        }
        playerSlot = t.carID;
    } else {
        t.carID = playerSlot;
    }
    const int numCars = std::clamp(s.numCars, 1, int(kCarCount));
    t.numPlayers = numCars;
    // Must follow applyHeader, which would otherwise write the sent time over the -1.
    if (t.sessionState == SESSION_RACE) {
        t.timeLeft = -1;
    }

    t.timingCount = 0;
    // Goes through every slot, not just the numCars in use; timingCount counts those whose record
    // has a lap above 0.
    for (int slot = 1; slot <= int(kCarCount); ++slot) {
        const CarSample& record = s.cars[std::size_t(slot - 1)];
        const bool isPlayer = slot == playerSlot;
        if (record.lap > 0) {
            ++t.timingCount;
        }
        F1CarLap lap{.lastLap = record.lastLap,
                     .bestLap = record.bestLap,
                     .sector1 = record.sector1,
                     .sector2 = record.sector2,
                     .lapDistance = record.lapDistance,
                     .position = record.position,
                     .lap = record.lap,
                     .sector = record.sector,
                     .invalid = record.invalid,
                     .inPits = record.inPits,
                     .penalties = record.penalties};
        // The player's lap uses the header's values in place of the record's; best lap, pit state
        // and penalties still come from the record.
        if (isPlayer) {
            lap.lastLap = s.at(LastLapTime);
            lap.sector1 = s.at(Sector1Time);
            lap.sector2 = s.at(Sector2Time);
            lap.lapDistance = s.at(LapDistance);
            lap.position = t.pos;
            lap.lap = t.lap;
            lap.sector = t.sector;
            lap.invalid = t.invalid;
        }

        PlayerRecord& car = *t.player.get(slot);
        car.playerID = record.driver;
        car.x = record.x;
        car.y = record.y;
        car.z = record.z;
        // The name table comes first, then the default name for the player, and for other cars a
        // name made from the driver number.
        if (const std::string_view* driver = names.drivers.find(record.driver)) {
            car.name.assign(*driver);
        } else if (isPlayer) {
            car.name.assign(options.defaultPlayerName);
        } else {
            assignFallback(car.name, kDriverIdPrefix, record.driver);
        }
        assignTyre(car, names, record.tyre);
        applyCarRecord(t, car, slot, isPlayer, numCars, lap, options.nowMs);
    }

    updateRaceStatistics(t, raceStatistics, options.nowMs);
    t.sessionRunning = true;
    t.raceState = RACESTATE_RACING;
    // Runs after the car loop because it may set t.sector to 1 for display, while the player's
    // record needs the decoded sector.
    sectorDisplay(s, t, memory);
    applyGaps(t, t.sessionState, numCars);
    // Saved only after sectorDisplay: on a new lap's first datagram it still needs the finished
    // lap's sectors, which these lines overwrite.
    memory.lastRecvdCurS1 = s.at(Sector1Time);
    memory.lastRecvdCurS2 = s.at(Sector2Time);
    applyEngineGauges(t, options.useDegF);
}

} // namespace velkor::decoders::f12017
