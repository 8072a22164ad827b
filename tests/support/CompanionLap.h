#pragma once

// A lap of companion updates, for the golden files and the benchmarks of every companion game.

#include <nlohmann/json.hpp>

#include <tuple>
#include <vector>

namespace velkor::test {

/// Where a game's `lap` array holds the lap, the current lap time, the sector and the first two
/// sector times, counted from 0.
struct LapColumns
{
    int lap, time, sector, s1, s2;
};

/// RaceRoom, rFactor 2 and Automobilista.
inline constexpr LapColumns kLapColumns{2, 3, 6, 7, 8};
/// Assetto Corsa.
inline constexpr LapColumns kAcLapColumns{2, 4, 3, 6, 7};

/// Lap 4 of a race from its first update to the line: three sectors, then lap 5, each update with
/// the next signal sequence.
inline std::vector<nlohmann::json> lapOfUpdates(const nlohmann::json& update, LapColumns at)
{
    std::vector<nlohmann::json> messages;
    const std::tuple<int, int, double, double, double> steps[] = {
        {4, 1, 2.5, 0, 0}, {4, 2, 31.0, 30.1, 0}, {4, 3, 62.0, 30.1, 31.2}, {5, 1, 0.4, 0, 0}};
    int sequence = 0;
    for (const auto& [lap, sector, time, s1, s2] : steps) {
        nlohmann::json m = update;
        m["signal"] = {0, 202, ++sequence};
        m["lap"][at.lap] = lap;
        m["lap"][at.time] = time;
        m["lap"][at.sector] = sector;
        m["lap"][at.s1] = s1;
        m["lap"][at.s2] = s2;
        messages.push_back(m);
    }
    return messages;
}

/// The init, then lapOfUpdates.
inline std::vector<nlohmann::json> lapCrossing(const nlohmann::json& init, const nlohmann::json& update, LapColumns at)
{
    std::vector<nlohmann::json> messages{init};
    for (auto& m : lapOfUpdates(update, at)) {
        messages.push_back(std::move(m));
    }
    return messages;
}

} // namespace velkor::test
