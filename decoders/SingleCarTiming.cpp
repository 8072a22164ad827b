/*
 * Keeps lap and sector timing for one car by copying the model's current fields into its record
 * and acting when the sector changes. updatePlayerSimple sets up a one-car running order and hands
 * over to updatePlayerInSlot, which books times and then runs the race statistics. That order
 * matters: the last lap has to be booked before the finish adds up the race time.
 */
#include "decoders/SingleCarTiming.h"

#include "base/Log.h"

#include <algorithm>
#include <string>

namespace velkor::decoders {

namespace {

bool improves(double time, double best)
{
    // A best of 0 means none has been set yet.
    return best == 0 || time < best;
}

/// The line crossing into sector 1 of `lap`: books the third sector and the lap time of lap - 1.
void bookLineCrossing(Telemetry& t, PlayerRecord& c)
{
    LapTiming* prev = getPlayerTiming(&c, t.lap - 1);
    if (prev == nullptr) {
        return;
    }
    // Sector 3 is what remains of the lap: 92.5 - (30.1 + 35.2) gives 27.2.
    const double s3 = t.lastLap - (prev->curS1 + prev->curS2);
    prev->curS3 = s3;
    prev->rp = t.pos;
    if (!prev->invalid && improves(s3, c.bestS3Time)) {
        c.bestS3Time = s3;
    }
    if (t.lastLap <= 0) {
        return;
    }
    prev->curLapTime = t.lastLap;
    c.lastLapTime = t.lastLap;
    // The previous lap's own flag decides here, because t.invalid already describes the new lap.
    // The sectors stored with the best lap come from that same lap, not from the separate sector
    // bests.
    if (!prev->invalid && improves(t.lastLap, c.bestLapTime)) {
        c.bestLapTime = t.lastLap;
        c.bestLapS1Time = prev->curS1;
        c.bestLapS2Time = prev->curS2;
        c.bestLapS3Time = prev->curS3;
        c.bestLap = t.lap - 1;
    }
}

} // namespace

void updatePlayerSimple(Telemetry& t, double x, double y, double z)
{
    t.timingCount = 1;
    t.raceOrder.set(1, 1);
    updatePlayerInSlot(t, 1, x, y, z);
}

void updatePlayerInSlot(Telemetry& t, int slot, double x, double y, double z)
{
    PlayerRecord* car = t.player.get(slot);
    if (car == nullptr) {
        return;
    }
    PlayerRecord& c = *car;
    c.playerID = slot;
    c.x = x;
    c.y = y;
    c.z = z;
    c.name = t.playerName;
    c.lapDist = t.lapDist;
    c.rp = t.pos;
    c.lap = t.lap;
    c.sector = t.sector;
    c.inPits = t.pitMode > 0;
    c.maxLap = std::max(c.maxLap, t.lap);
    c.tyreName = t.tyreName;
    c.tyreSymbol.clear();
    c.isPlayer = true;
    // Marks the car's timing as complete, which updateMidSessionPosition treats as final.
    c.midSessionPos = -1;
    if (c.startingPos == 0 && t.pos > 0 && t.sessionState == SESSION_RACE && t.raceState >= RACESTATE_STARTING) {
        c.startingPos = t.pos;
    }

    LapTiming* lap = getPlayerTiming(&c, t.lap);
    // Compares with the sector of the previous call, so each sector is booked once, however many
    // updates arrive within it.
    if (c.raw.lastProcessedSector != t.sector) {
        if (t.sector == 2) {
            if (lap != nullptr) {
                lap->curS1 = t.curS1;
                // Clears later sectors left over if this lap number was already driven.
                lap->curS2 = 0;
                lap->curS3 = 0;
            }
            if (!t.invalid && improves(t.curS1, c.bestS1Time)) {
                c.bestS1Time = t.curS1;
            }
        } else if (t.sector == 3) {
            if (lap != nullptr) {
                lap->curS2 = t.curS2;
            }
            if (!t.invalid && improves(t.curS2, c.bestS2Time)) {
                c.bestS2Time = t.curS2;
            }
        } else if (t.sector == 1 && t.lap > 1) {
            bookLineCrossing(t, c);
        }
        t.vlUpdateLapChart = true;
    }
    if (lap != nullptr) {
        lap->invalid = t.invalid;
    }
    // Has to follow the comparison above, or no sector change would be noticed.
    c.raw.lastProcessedSector = t.sector;
    updateRaceStatisticsSimple(t, slot);
}

void updateRaceStatisticsSimple(Telemetry& t, int slot)
{
    PlayerRecord* car = t.player.get(slot);
    if (t.sessionState != SESSION_RACE || car == nullptr) {
        return;
    }
    PlayerRecord& c = *car;
    int laps = t.numLaps;
    if (c.startingPos == 0 && c.rp > 0 && t.raceState >= RACESTATE_STARTING) {
        c.startingPos = c.rp;
    }
    // When time runs out on lap 7, the race length is fixed at 7 and the car finishes on reaching
    // lap 8.
    if (laps <= 0 && t.timeLeft <= 0 && c.lap > 0 && t.numLapsTimedRace <= 0) {
        t.numLapsTimedRace = c.lap;
        logLine("Timed Race time exceeded, leader is on their last lap " + std::to_string(c.lap));
    }
    if (laps <= 0 && t.numLapsTimedRace > 0) {
        laps = t.numLapsTimedRace;
    }
    if (laps > 0 && c.lap > laps && !c.finished) {
        c.finished = true;
        // Sum over the records the car holds, never over a received lap count.
        double raceTime = 0;
        for (const auto& [number, timing] : c.timing) {
            if (number >= 1 && number <= laps) {
                raceTime += timing.curLapTime;
            }
        }
        c.raceTime = raceTime;
    }
}

} // namespace velkor::decoders
