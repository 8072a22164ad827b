#pragma once

#include "model/Telemetry.h"

#include <memory>

namespace velkor::decoders {

/// Highest whole metre that gets a split stamp. Far beyond any real lap; it bounds what a stream of
/// bogus lap distances can make a car's split table hold.
inline constexpr int kMaxSplitIndex = SplitTable::kMaxMetre;

/// What the race statistics keep beside the car records and the model: whether the session in progress
/// has given a time left above 0. Only such a race is timed, so only there does a time left of 0 or less
/// fix the race length at the leader's lap; a game that sends no time left (Forza Motorsport 7 keeps it
/// at -1) would otherwise end every race without a lap count on lap 2. The memory belongs to the car
/// records it was noted with: once the hub has replaced them all (a session change, a model reset), it
/// is forgotten with them.
class RaceStatisticsState
{
public:
    /// Notes the time left of a race datagram whose cars are stored.
    void noteTimeLeft(const Telemetry& telemetry);
    /// Whether a time left above 0 was noted while a car record that the model still holds was in it.
    bool timeLeftSeen(const Telemetry& telemetry) const;

private:
    std::weak_ptr<const PlayerRecord> notedWith_;
};

/// Stamps the millisecond clock `now` at the car's current whole metre and drops the stamps of the
/// metres it skipped. Callers run it only in a race, for a car with a lap, a position and a lap distance.
void updateRaceSplits(const Telemetry& telemetry, PlayerRecord& car, double now);

/// Grid positions, timed-race length, finishers and their race times, running and finishing gaps,
/// and each car's gap to the leader at its lap's end, for every car of the running order. Runs once
/// per timing datagram, after the decoder stored every car; outside a race it does nothing. `state` is the
/// calling decoder's, kept from one datagram to the next.
void updateRaceStatistics(Telemetry& telemetry, RaceStatisticsState& state, double now);

/// Whether the car's timing is complete: a car first seen after lap 1 is marked by its position (and
/// follows it while marked); on lap 1 in sector 1 the mark is cleared for good (-1). F1 and Forza.
void updateMidSessionPosition(PlayerRecord& car);

/// True when the car is on `currentLap` in `sector` and the time of the sector it just left equals
/// `lastSectorTime` (Project CARS: does the record still belong to the car this timing is for?).
bool pc1_isPlayerMatchFromTiming(PlayerRecord& car, int currentLap, int sector, double lastSectorTime);

} // namespace velkor::decoders
