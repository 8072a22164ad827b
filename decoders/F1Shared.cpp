#include "decoders/F1Shared.h"

#include "app/model/Units.h"

#include <cmath>

namespace velkor::decoders {
void improveBest(double& best, double time)
{
    if (best == 0 || best > time) {
        best = time;
    }
}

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
            const double s3 = lap.lastLap - (previous->curS1 + previous->curS2);
            previous->curS3 = s3;
            previous->rp = lap.position;
            if (!previous->invalid) {
                improveBest(car.bestS3Time, s3);
            }
            if (lap.lastLap > 0) {
                previous->curLapTime = lap.lastLap;
                car.bUpdateGapToLeader = true;
                if (lap.lap - 1 <= 1) {
                    car.midSessionPos = -1;
                }
            }
        }
    }
    t.vlUpdateLapChart = true;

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
    if (car.lastLapTime != lap.lastLap && !car.finished) {
        car.lastLapTime = lap.lastLap;
        car.raceTime += lap.lastLap;
    }
    if (lap.disqualified) {
        car.bestLapTime = 0;
        car.bestLapS1Time = 0;
        car.bestLapS2Time = 0;
        car.bestLapS3Time = 0;
        car.bestLap = 0;
    }
    if (current) {
        current->invalid = lap.invalid;
    }

    // Whether the car's timing is complete: a car first seen after lap 1 is marked by its position.
    if (car.midSessionPos == 0 && car.lap > 1) {
        car.midSessionPos = car.rp;
    }
    if (car.midSessionPos >= 0) {
        if (car.lap == 1 && car.sector == 1) {
            car.midSessionPos = -1;
        } else if (car.midSessionPos > 0) {
            car.midSessionPos = car.rp;
        }
    }
    return current;
}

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
    if (const TyreSymbol* symbol = names.tyreSymbols.find(compound)) {
        car.tyreSymbol.assign(symbol->symbol);
        car.tyreSymbolR = symbol->r;
        car.tyreSymbolG = symbol->g;
        car.tyreSymbolB = symbol->b;
    } else {
        car.tyreSymbol.clear();
    }
}

void applyDamage(Telemetry& t, const F1Damage& d)
{
    t.dmgAero = std::floor((d.wingFL + d.wingFR + d.wingRear) / 3.0);
    t.dmgEngine = std::floor((d.engine * 0.7 + d.exhaust * 0.3) / 2);
    t.dmgTransmission = d.gearbox;
}

void applyEngineGauges(Telemetry& t, bool useDegF)
{
    t.oilKPA = std::floor(t.rpm * 0.04);
    t.waterKPA = std::floor(t.rpm * 0.033);
    t.fuelKPA = std::floor(t.rpm * 0.02);
    t.vlOilTempC = 120 + std::floor(t.rpm * 0.002);
    t.oilTemp = displayTemp(t.vlOilTempC, useDegF);
}

} // namespace velkor::decoders
