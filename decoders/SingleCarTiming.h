#pragma once

#include "model/Telemetry.h"

namespace velkor::decoders {

/// The single-car timing of the companion games: fills slot 1 (the player's car) from the model's
/// lap, sector and time fields, books sector and lap times into its lap records when the sector
/// changes, keeps its bests, then runs updateRaceStatisticsSimple. x, y, z: world position in metres.
void updatePlayerSimple(Telemetry& t, double x, double y, double z);

/// The same timing on the player's own slot (1..64), for a game that reports every car and keeps the
/// running order itself: neither timingCount nor raceOrder is written. A slot outside 1..64 does nothing.
void updatePlayerInSlot(Telemetry& t, int slot, double x, double y, double z);

/// In a race: the player's starting position, the lap count of a timed race when its time runs out,
/// and the finish once the lap count is passed (race time: the sum of the booked laps).
void updateRaceStatisticsSimple(Telemetry& t, int slot = 1);

} // namespace velkor::decoders
