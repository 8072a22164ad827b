#pragma once

#include "model/Telemetry.h"

namespace velkor::decoders {

/// Highest whole metre that gets a split stamp. Far beyond any real lap; it bounds what a stream of
/// bogus lap distances can make a car's split table hold.
inline constexpr int kMaxSplitIndex = 100'000;

/// Stamps the millisecond clock `now` at the car's current whole metre and drops the stamps of the
/// metres it skipped. Callers run it only in a race, for a car with a lap, a position and a lap distance.
void updateRaceSplits(const Telemetry& telemetry, PlayerRecord& car, double now);

/// Grid positions, timed-race length, finishers and their race times, running and finishing gaps,
/// and each car's gap to the leader at its lap's end, for every car of the running order. Runs once
/// per timing datagram, after the decoder stored every car; outside a race it does nothing.
void updateRaceStatistics(Telemetry& telemetry, double now);

/// Whether the car's timing is complete: a car first seen after lap 1 is marked by its position (and
/// follows it while marked); on lap 1 in sector 1 the mark is cleared for good (-1). F1 and Forza.
void updateMidSessionPosition(PlayerRecord& car);

/// True when the car is on `currentLap` in `sector` and the time of the sector it just left equals
/// `lastSectorTime` (Project CARS: does the record still belong to the car this timing is for?).
bool pc1_isPlayerMatchFromTiming(PlayerRecord& car, int currentLap, int sector, double lastSectorTime);

} // namespace velkor::decoders
