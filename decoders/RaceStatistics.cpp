/*
 * Works out race standings from the stored car records: split stamps, finishers, race times and
 * gaps, plus two per-car checks on timing data. A race pass walks the running order from the
 * leader back, because a car's gaps and finish depend on the cars handled before it.
 * updateRaceSplits leaves a clock stamp per metre, and the running gaps compare these stamps
 * between neighbours. Gaps of 0 or more are seconds, while negative ones count laps.
 */
#include "decoders/RaceStatistics.h"

#include "base/Log.h"
#include "decoders/NumberText.h"
#include "decoders/WholeField.h"

#include <algorithm>
#include <climits>
#include <cmath>

namespace velkor::decoders {
namespace {

/// Sum of the lap times of the records of laps first..last that exist; iterates what the car holds.
double sumLapTimes(const PlayerRecord& car, long long first, long long last)
{
    // The clamp keeps the narrowing cast in range. Laps without a record add nothing, and first
    // above last gives 0.
    double sum = 0;
    for (auto it = car.timing.lower_bound(static_cast<int>(std::clamp<long long>(first, INT_MIN, INT_MAX)));
         it != car.timing.end() && it->first <= last; ++it) {
        sum += it->second.curLapTime;
    }
    return sum;
}

// updateRunningGap calls this only when it obtained a gap to the car ahead, so a car with a
// missing split is tried again on the next pass instead of a second later.
void stampGapUpdate(PlayerRecord& car, double now)
{
    car.lastSplitUpdate = now;
    car.lastSplitRacePos = car.rp;
}

/// The running gap of a car that has not finished to the car ahead (steps a and b) and to the leader (c).
void updateRunningGap(PlayerRecord& car, const PlayerRecord* ahead, long long leaderLap, double leaderLapDist,
                      double gapSum, double now)
{
    const long long lap = car.lap;
    if (ahead) {
        const long long aheadLap = ahead->lap;
        if (lap + 1 < aheadLap || (aheadLap == lap + 1 && car.lapDist < ahead->lapDist)) {
            // Whole laps as a negative number: on lap 3 at 200 m, behind a car on lap 5 at 100 m,
            // 3 - 5 + 1 gives -1. With the car ahead at 300 m it is -2.
            car.deltaAhead = double(lap - aheadLap + (ahead->lapDist < car.lapDist ? 1 : 0));
            stampGapUpdate(car, now);
        } else if (car.lapDist > 0 && (ahead->lapDist > 0 || (ahead->lapDist == 0 && lap < aheadLap))) {
            const std::optional<int> metre = wholeField(car.lapDist);
            // The car ahead passes many metres unstamped, so its table is asked first.
            const double* theirs = metre ? ahead->split.find(*metre) : nullptr;
            const double* mine = theirs != nullptr ? car.split.find(*metre) : nullptr;
            if (mine != nullptr) {
                // Both stamps are milliseconds at the same metre: 61000 ahead and 62500 here give
                // 1.5 s. A stamp ahead that is not earlier gives 0, because a negative value would
                // read as laps.
                car.deltaAhead = *theirs < *mine ? (*mine - *theirs) * 0.001 : 0.0;
                stampGapUpdate(car, now);
            }
        }
    }
    if (lap + 1 < leaderLap || (leaderLap == lap + 1 && car.lapDist < leaderLapDist)) {
        car.deltaLeader = double(lap - leaderLap + (leaderLapDist < car.lapDist ? 1 : 0));
    } else if (car.deltaAhead >= 0) {
        // With 3.2 s summed over the cars in front and an own gap of 1.5 s, the leader is 4.7 s
        // away.
        car.deltaLeader = gapSum + car.deltaAhead;
    }
}

} // namespace

void RaceStatisticsState::noteTimeLeft(const Telemetry& telemetry)
{
    if (telemetry.timeLeft > 0) {
        // A time left that later drops to 0 keeps the note, which is how the end of a timed race
        // is recognised.
        notedWith_ = telemetry.player.share(1);
    }
}

bool RaceStatisticsState::timeLeftSeen(const Telemetry& telemetry) const
{
    // Holding the locked pointer keeps the record's address from being reused during the search.
    // Being alive is not enough, as another owner could still hold a record the model has dropped.
    const std::shared_ptr<const PlayerRecord> noted = notedWith_.lock();
    if (!noted) {
        return false;
    }
    // Project CARS moves a record to another slot when its car does; the session is the same.
    for (int slot = 1; slot <= MAX_PLAYERS; ++slot) {
        if (telemetry.player.get(slot) == noted.get()) {
            return true;
        }
    }
    return false;
}

void updateRaceSplits(const Telemetry& telemetry, PlayerRecord& car, double now)
{
    const std::optional<int> index = wholeField(car.lapDist, 0, kMaxSplitIndex);
    // A car still on the same metre keeps its first stamp there.
    if (!index || *index == car.lastSplitIndex) {
        return;
    }
    const long long last = car.lastSplitIndex;
    const long long diff = *index - last;
    // Going from metre 120 to 124 drops 121 to 123, so stamps of an earlier lap are not compared
    // with fresh ones.
    if (diff > 1 && diff < 100) {
        car.split.erase(last + 1, double(*index - 1));
    } else if (diff < 0) {
        // The car went back, normally over the line. From 5800 to 3 on a 5807.4 m track, this
        // clears 5801 to 5808 and the next step clears 1 and 2.
        car.split.erase(last + 1, std::floor(telemetry.trackLen) + 1);
        if (*index >= 2 && *index <= 5) {
            car.split.erase(1, double(*index - 1));
        }
    }
    car.split.set(*index, now);
    car.lastSplitIndex = *index;
}

void updateRaceStatistics(Telemetry& telemetry, RaceStatisticsState& state, double now)
{
    if (telemetry.sessionState != SESSION_RACE) {
        return;
    }
    state.noteTimeLeft(telemetry);
    const PlayerRecord* leader = nullptr;
    long long leaderLap = 0;
    double leaderLapDist = 0;
    double leaderRaceTime = 0;
    double previousRaceTime = 0;
    double gapSum = 0;
    long long laps = telemetry.numLaps;

    // Positions past the last car record do not exist, whatever car count the game sent.
    const int positions = std::clamp(telemetry.numPlayers, 0, MAX_PLAYERS);
    for (int i = 1; i <= positions; ++i) {
        PlayerRecord* car = telemetry.carAtPosition(i);
        if (!car) {
            continue;
        }
        const long long lap = car->lap;

        if (car->startingPos == 0 && car->rp > 0 && telemetry.raceState >= RACESTATE_STARTING) {
            car->startingPos = car->rp;
        }
        // A timed race whose time has run out: only a race whose game gave a time left is timed.
        if (i == 1 && laps <= 0 && telemetry.timeLeft <= 0 && lap > 0 && telemetry.numLapsTimedRace <= 0 &&
            state.timeLeftSeen(telemetry)) {
            logLine("Timed Race time exceeded, leader is on their last lap " + std::to_string(lap));
            // If time runs out with the leader on lap 12, the length becomes 12 and the leader
            // finishes on reaching lap 13. The value above 0 also stops this branch from running
            // again.
            telemetry.numLapsTimedRace = car->lap;
        }
        if (laps <= 0 && telemetry.numLapsTimedRace > 0) {
            laps = telemetry.numLapsTimedRace;
        }
        // The finished flag makes this run once per car, so penalty seconds are not added again on
        // later passes.
        if (laps > 0 && !car->finished && (lap > laps || (car->finishOnLap > 0 && lap > car->finishOnLap))) {
            car->finished = true;
            if (car->raceTime == 0) {
                car->raceTime = sumLapTimes(*car, 1, laps);
            } else {
                car->raceTime += car->penaltySeconds;
            }
        }
        if (i == 1) {
            leader = car;
            leaderLap = lap;
            leaderLapDist = car->lapDist;
            leaderRaceTime = car->raceTime;
            car->deltaRaceTime = 0;
            car->deltaLeader = 0;
            car->deltaRaceTimeAhead = 0;
        }
        // Once the leader has finished, each remaining car ends its race at its next line
        // crossing, even when laps down.
        if (leader && leader->finished && !car->finished && car->finishOnLap == 0) {
            car->finishOnLap = car->lap;
            car->finishOnLastLapDist = car->lapDist;
        }
        if (car->finishOnLastLapDist > -1 && car->finishOnLastLapDist != car->lapDist) {
            car->finishOnLastLapDist = -1;
        }
        if (car->finished && i >= 2) {
            if (leaderRaceTime > 0 && leaderRaceTime <= car->raceTime) {
                car->deltaRaceTime = car->raceTime - leaderRaceTime;
                car->deltaLeader = car->deltaRaceTime;
            }
            if (previousRaceTime > 0 && previousRaceTime <= car->raceTime) {
                car->deltaRaceTimeAhead = car->raceTime - previousRaceTime;
            }
            // A lapped finisher gets laps instead of a time: in a 10-lap race, finishing on
            // entering lap 10 gives 10 - 1 - 10 = -1. Being negative, it also fails the time
            // comparisons above, for this car and the one behind.
            if (laps > 0 && lap <= laps) {
                car->raceTime = double(lap - 1 - laps);
                car->deltaRaceTime = car->raceTime;
            }
        }
        previousRaceTime = car->raceTime;

        // Gaps refresh at most once a second, except when the position changes, since the old gap
        // then refers to another car.
        if (!car->finished && (now - car->lastSplitUpdate >= 1000 || car->lastSplitRacePos != car->rp)) {
            if (i == 1) {
                car->deltaAhead = 0;
                car->deltaLeader = 0;
                stampGapUpdate(*car, now);
            } else {
                const PlayerRecord* ahead = telemetry.player.get(telemetry.raceOrder.get(i - 1));
                updateRunningGap(*car, ahead, leaderLap, leaderLapDist, gapSum, now);
            }
        }
        // A running car's negative gap is in laps and must stay out of a sum of seconds.
        if (car->finished || car->deltaAhead >= 0) {
            gapSum += car->deltaAhead;
        }

        if (car->bUpdateGapToLeader && leader) {
            // The request is used up even if the lap has no record. Without a leader it stays
            // pending.
            car->bUpdateGapToLeader = false;
            if (LapTiming* record = getPlayerTiming(car, static_cast<int>(std::max<long long>(lap - 1, INT_MIN)))) {
                const double gap = i == 1 ? 0.0 : sumLapTimes(*car, 1, lap - 1) - sumLapTimes(*leader, 1, lap - 1);
                record->curGapLeader = gap > 0 ? gap : 0.0;
            }
        }
    }
}

void updateMidSessionPosition(PlayerRecord& car)
{
    if (car.midSessionPos == 0 && car.lap > 1) {
        car.midSessionPos = car.rp;
    }
    // 0 means undecided, a positive value follows the position, and -1 fails this test, so it is
    // final.
    if (car.midSessionPos >= 0) {
        if (car.lap == 1 && car.sector == 1) {
            car.midSessionPos = -1;
        } else if (car.midSessionPos > 0) {
            car.midSessionPos = car.rp;
        }
    }
}

bool pc1_isPlayerMatchFromTiming(PlayerRecord& car, int currentLap, int sector, double lastSectorTime)
{
    if (car.lap != currentLap || car.sector != sector || sector < 1 || sector > 3) {
        return false;
    }
    const std::string head =
        "  ::: checking " + car.name + " (l:" + std::to_string(car.lap) + ",s:" + std::to_string(car.sector) + "), ";
    if (sector == 1) {
        // Entering sector 1 means sector 3 of the previous lap was just left, so that lap's record
        // is compared. The match is exact, with no tolerance for rounding.
        const LapTiming* previous = getPlayerTiming(&car, currentLap - 1);
        if (previous && previous->curS3 == lastSectorTime) {
            return true;
        }
        logLine(head + "prevS3:" + numberText(previous ? previous->curS3 : 0) +
                ", lastST: " + numberText(lastSectorTime));
        return false;
    }
    const LapTiming* current = getPlayerTiming(&car, currentLap);
    if (current && (sector == 2 ? current->curS1 : current->curS2) == lastSectorTime) {
        return true;
    }
    logLine(head + "curS1:" + numberText(current ? current->curS1 : 0) +
            ", curS2: " + numberText(current ? current->curS2 : 0) + ", lastST: " + numberText(lastSectorTime));
    return false;
}

} // namespace velkor::decoders
