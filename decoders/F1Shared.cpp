/*
 * Writes values already read from F1 packets into the telemetry model, where the car records carry
 * laps, bests and race time from one packet to the next. A car's lap data enters through
 * applyCarRecord, which fills the running order and the car's fields and then hands over to
 * applyCarLap. applyGaps reads that running order together with the player's position, so both
 * must be current before it runs. applyClassicHeader stores the player's own car data, and
 * applyEngineGauges derives further gauges from the engine speed found in the model.
 */
#include "decoders/F1Shared.h"

#include "base/Log.h"
#include "base/Units.h"
#include "decoders/NumberText.h"
#include "decoders/PacketReader.h"
#include "decoders/RaceStatistics.h"
#include "decoders/WholeField.h"

#include <algorithm>
#include <cmath>

namespace velkor::decoders {
void improveBest(double& best, double time)
{
    if (best == 0 || best > time) {
        best = time;
    }
}

// Floors rather than rounds: 83.4567 becomes 83456.7, then 83456, and returns as 83.456.
double msFloor(double seconds)
{
    return std::floor(seconds * 1000) * 0.001;
}

int f1SessionState(int sessionType)
{
    switch (sessionType) {
    case 1:
        return SESSION_PRACTICE;
    case 2:
        return SESSION_QUALIFY;
    case 3:
        return SESSION_RACE;
    default:
        return SESSION_TIME_ATTACK;
    }
}

int f1FlagColour(int flag)
{
    switch (flag) {
    case 1:
        return FLAG_COLOUR_GREEN;
    case 2:
        return FLAG_COLOUR_BLUE;
    case 3:
        return FLAG_COLOUR_YELLOW;
    case 4:
        return FLAG_COLOUR_RED;
    default:
        return FLAG_COLOUR_NONE;
    }
}

// A sector's time is stored once the car is in the next sector, so the sector number selects which
// finished time to take. The timing record may be missing; the car's bests are still updated then.
LapTiming* applyCarLap(Telemetry& t, PlayerRecord& car, const F1CarLap& lap)
{
    LapTiming* current = getPlayerTiming(&car, lap.lap);
    if (lap.sector == 2 && lap.sector1 > 0) {
        if (current) {
            current->curS1 = lap.sector1;
            current->curS2 = 0;
            current->curS3 = 0;
        }
        if (!lap.invalid) {
            improveBest(car.bestS1Time, lap.sector1);
        }
    } else if (lap.sector == 3 && lap.sector2 > 0) {
        if (current) {
            current->curS2 = lap.sector2;
        }
        if (!lap.invalid) {
            improveBest(car.bestS2Time, lap.sector2);
        }
    } else if (lap.sector == 1 && lap.lap > 1 && lap.sector1 == 0) {
        // First sector of a later lap: the lap before is complete. This repeats on every packet
        // until the sector ends, with the same result.
        if (LapTiming* previous = getPlayerTiming(&car, lap.lap - 1)) {
            // The third sector is what remains of the lap: a 90.0 s lap with sectors of 28.5 and
            // 33.0 leaves 28.5. It relies on the first two sectors stored while that lap was
            // running.
            const double s3 = lap.lastLap - (previous->curS1 + previous->curS2);
            previous->curS3 = s3;
            previous->rp = lap.position;
            if (!previous->invalid) {
                improveBest(car.bestS3Time, s3);
            }
            if (lap.lastLap > 0) {
                previous->curLapTime = lap.lastLap;
                car.bUpdateGapToLeader = true;
                // Lap numbers here start at 2, so this holds only when lap 1 has just been
                // completed.
                if (lap.lap - 1 <= 1) {
                    car.midSessionPos = -1;
                }
            }
        }
    }
    t.vlUpdateLapChart = true;

    // Must follow the sector steps above, which fill in the previous lap's third sector before it
    // is copied here. The new best is credited to the lap before the current one.
    if (lap.bestLap > 0 && (car.bestLapTime == 0 || car.bestLapTime > lap.bestLap)) {
        car.bestLapTime = lap.bestLap;
        if (const LapTiming* previous = getPlayerTiming(&car, lap.lap - 1)) {
            car.bestLapS1Time = previous->curS1;
            car.bestLapS2Time = previous->curS2;
            car.bestLapS3Time = previous->curS3;
        }
        car.bestLap = lap.lap - 1;
        car.midSessionPos = -1;
    }
    // Packets repeat the last lap time, so it is added to raceTime only when it changes. Once the
    // car has finished, both values stay frozen.
    if (car.lastLapTime != lap.lastLap && !car.finished) {
        car.lastLapTime = lap.lastLap;
        car.raceTime += lap.lastLap;
    }
    // Comes after the best-lap step so that it also clears a best taken from this same packet.
    if (lap.disqualified) {
        car.bestLapTime = 0;
        car.bestLapS1Time = 0;
        car.bestLapS2Time = 0;
        car.bestLapS3Time = 0;
        car.bestLap = 0;
    }
    // The flag kept from a lap's last packet decides, after the lap number moves on, whether its
    // third sector may count as a best.
    if (current) {
        current->invalid = lap.invalid;
    }

    updateMidSessionPosition(car);
    return current;
}

LapTiming* applyCarRecord(Telemetry& t, PlayerRecord& car, int slot, bool isPlayer, int numCars, const F1CarLap& lap,
                          double nowMs)
{
    if (numCars != 1) {
        t.raceOrder.set(lap.position, slot);
    } else if (isPlayer) {
        t.raceOrder.set(1, slot);
    }
    car.lapDist = lap.lapDistance;
    car.rp = lap.position;
    car.penaltySeconds = lap.penalties;
    car.lap = lap.lap;
    car.sector = lap.sector;
    car.inPits = lap.inPits;
    car.maxLap = std::max(car.maxLap, lap.lap);
    car.isPlayer = isPlayer;
    // The splits are updated after the car's position and distance are set, but before applyCarLap
    // adds a newly completed lap to raceTime.
    if (lap.lap > 0 && t.sessionState == SESSION_RACE && lap.position > 0 && lap.lapDistance > 0) {
        updateRaceSplits(t, car, nowMs);
    }
    return applyCarLap(t, car, lap);
}

// A car's deltaAhead is its gap to the car in front, so the gap behind the player is the
// follower's deltaAhead. In third place of 20, the values come from the cars in places 3 and 4;
// first place keeps -1 ahead and last place keeps -1 behind.
void applyGaps(Telemetry& t, int sessionState, int numCars)
{
    t.deltaAhead = -1;
    t.deltaBehind = -1;
    if (sessionState != SESSION_RACE) {
        return;
    }
    if (t.pos > 1) {
        if (const PlayerRecord* self = t.player.get(t.raceOrder.get(t.pos))) {
            t.deltaAhead = self->deltaAhead;
        }
    }
    if (t.pos < numCars) {
        if (const PlayerRecord* behind = t.player.get(t.raceOrder.get(t.pos + 1))) {
            t.deltaBehind = behind->deltaAhead;
        }
    }
}

void assignTyre(PlayerRecord& car, const F1Names& names, int compound)
{
    const std::string_view* name = names.tyres.find(compound);
    if (!name) {
        car.tyreName.clear();
        car.tyreSymbol.clear();
        return;
    }
    car.tyreName.assign(*name);
    // Letter and colour are copied together because letters repeat within a table: F1 2018 uses
    // "S" for both compounds 2 and 3, told apart by colour.
    if (const TyreSymbol* symbol = names.tyreSymbols.find(compound)) {
        car.tyreSymbol.assign(symbol->symbol);
        car.tyreSymbolR = symbol->r;
        car.tyreSymbolG = symbol->g;
        car.tyreSymbolB = symbol->b;
    } else {
        car.tyreSymbol.clear();
    }
}

// Wings at 10, 20 and 40 give floor(70 / 3.0) = 23. Engine 60 with exhaust 40 gives (42 + 12) / 2
// = 27.
void applyDamage(Telemetry& t, const F1Damage& d)
{
    t.dmgAero = std::floor((d.wingFL + d.wingFR + d.wingRear) / 3.0);
    t.dmgEngine = std::floor((d.engine * 0.7 + d.exhaust * 0.3) / 2);
    t.dmgTransmission = d.gearbox;
}

void applyClassicHeader(std::span<const double, f12016::kFloatCount> reals, const F1ClassicWholes& w, Telemetry& t,
                        const F1ClassicUnits& units)
{
    using namespace f12016;
    // Layout offsets count bytes while reals holds one value per four-byte float, so offset 28
    // reads reals[7].
    const auto at = [&](Offset offset) { return reals[offset / 4]; };
    t.speed = units.useKph ? w.speedKph : w.speedMph;
    t.vlSpeedKPH = w.speedKph;
    t.orientation = vector2Angle(at(HeadingX), at(HeadingZ));
    t.rlRideHeight = at(SuspensionRL);
    t.rrRideHeight = at(SuspensionRR);
    t.flRideHeight = at(SuspensionFL);
    t.frRideHeight = at(SuspensionFR);
    t.throttle = std::floor(at(Throttle) * 100);
    // The sign is flipped before the floor, which rounds towards the lower number: 0.256 becomes
    // -26, but -0.256 becomes 25.
    t.steering = std::floor(at(Steering) * -100);
    t.brake = std::floor(at(Brake) * 100);
    t.clutch = std::floor(at(Clutch) * 100);
    t.gear = w.gear;

    const double speed = at(Speed);
    // Uses the brake percentage stored above, so the pedals must be set first. A wheel counts as
    // locked when it hardly turns while the car moves with more than 10 percent brake.
    const auto locked = [&](Offset wheel) { return at(wheel) < 1 && t.brake > 10 && speed > 1 ? 1 : 0; };
    t.FLLock = locked(WheelSpeedFL);
    t.FRLock = locked(WheelSpeedFR);
    t.RLLock = locked(WheelSpeedRL);
    t.RRLock = locked(WheelSpeedRR);
    // Compares rear and front wheels on the same side, and needs more than 25 percent throttle.
    const auto spinning = [&](Offset rear, Offset front) {
        return at(rear) - at(front) > 1 && t.throttle > 25 ? 1.0 : 0.0;
    };
    t.flSlip = 0;
    t.frSlip = 0;
    t.rlSlip = spinning(WheelSpeedRL, WheelSpeedFL);
    t.rrSlip = spinning(WheelSpeedRR, WheelSpeedFR);

    t.rpm = std::floor(at(EngineRpm));
    const double stored = at(ErsStored);
    const double maximum = at(ErsMax);
    t.boostEquipped = false;
    t.boostActive = stored > 0;
    // A zero maximum would make the share undefined; it reads as empty.
    t.boostAmount = stored > 0 && maximum != 0 ? stored / maximum * 100 : 0;
    t.boostWaitTime = 0;
    const bool drsOpen = at(DrsOpen) >= 1; // floor(x) > 0
    t.drsEquipped = true;
    t.drsUsesLeft = -1;
    t.drsEngaged = drsOpen;
    t.tractionControl = at(TractionControl) > 0;
    t.abs = w.abs;
    t.fuelLevel = at(FuelInTank);
    t.fuelCap = at(FuelCapacity);

    const double brakeZero = units.brakesInKelvin ? 273.15 : 0;
    const auto brakeTemp = [&](Offset offset, double& celsius, double& display) {
        // The offset is removed before the floor, so 773.15 kelvin gives 500. The display value is
        // converted from this floored Celsius figure.
        celsius = std::floor(at(offset) - brakeZero);
        display = displayTemp(celsius, units.useDegF);
    };
    brakeTemp(BrakeTempRL, t.vlRLBrakeTempC, t.rlBrakeTemp);
    brakeTemp(BrakeTempRR, t.vlRRBrakeTempC, t.rrBrakeTemp);
    brakeTemp(BrakeTempFL, t.vlFLBrakeTempC, t.flBrakeTemp);
    brakeTemp(BrakeTempFR, t.vlFRBrakeTempC, t.frBrakeTemp);
    t.rlKPA = at(TyrePressureRL) * kKpaPerPsi;
    t.rrKPA = at(TyrePressureRR) * kKpaPerPsi;
    t.flKPA = at(TyrePressureFL) * kKpaPerPsi;
    t.frKPA = at(TyrePressureFR) * kKpaPerPsi;
    t.numLaps = w.numLaps;
    // Rounds to the nearest thousandth, unlike msFloor. A track length of zero gives zero progress
    // instead of a division by zero.
    t.trackLen = std::floor(at(TrackLength) * 1000 + 0.5) * 0.001;
    t.lapProgress = t.trackLen > 0 ? at(LapDistance) / t.trackLen : 0;

    const double maxRpm = std::floor(at(MaxRpm));
    // A zero limit keeps the previous one, and the comparison keeps the log to one line per
    // change.
    if (maxRpm > 0 && maxRpm != t.maxRPM) {
        t.maxRPM = maxRpm;
        logLine("Vehicle Max RPM = " + numberText(maxRpm));
    }
    if (w.numGears > 0 && w.numGears != t.numGears) {
        t.numGears = w.numGears;
        logLine("Vehicle Num Gears = " + std::to_string(w.numGears));
    }
    // A value that cannot become a whole number falls back to 0, which selects a time attack here
    // and no flag below.
    t.sessionState = f1SessionState(wholeField(at(SessionType)).value_or(0));
    t.gameState = GAME_INGAME_PLAYING;
    // An open DRS counts as allowed even when the permission field is not set.
    t.drsAllowed = drsOpen || at(DrsAllowed) >= 1;
    t.flag = f1FlagColour(wholeField(at(Flag)).value_or(0));
}

// Reads t.rpm, so the engine speed must be stored first. At 11110 rpm it gives oil 444, water 366,
// fuel 222 and an oil temperature of 142 degrees C.
void applyEngineGauges(Telemetry& t, bool useDegF)
{
    t.oilKPA = std::floor(t.rpm * 0.04);
    t.waterKPA = std::floor(t.rpm * 0.033);
    t.fuelKPA = std::floor(t.rpm * 0.02);
    t.vlOilTempC = 120 + std::floor(t.rpm * 0.002);
    t.oilTemp = displayTemp(t.vlOilTempC, useDegF);
}

} // namespace velkor::decoders
