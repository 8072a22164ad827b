#pragma once

#include <nlohmann/json.hpp>

#include <map>
#include <string>

namespace velkor {
struct PlayerRecord;
struct Telemetry;
} // namespace velkor

namespace velkor::cloud {

/// The classification of a session record's drivers (`resultsData`): in a race the finishers by laps and race
/// time, then the cars still running and the drivers who dropped out, each with their lap chart; in practice,
/// qualifying and time trial the running order.
class SessionResults
{
public:
    /// Neither classification is built before the session has handled this many updates.
    static constexpr int MIN_UPDATES = 600;

    /// Forgets the lap-chart tracker (a new session).
    void reset() { tracker_.clear(); }

    /// Follows every classified driver's last completed lap (a race with a length, lap timing changed).
    void updateLapChartTracker(Telemetry& telemetry);
    void updateResultsRace(Telemetry& telemetry, nlohmann::json& session);
    void updateResultsPracQualTT(Telemetry& telemetry, nlohmann::json& session);

    /// The result record of a car: `race` carries its race time and gaps, otherwise they are 0.
    static nlohmann::json resultRecord(const PlayerRecord& car, bool race);

private:
    struct TrackerEntry
    {
        nlohmann::json standing; ///< the keys a result record takes from the driver's latest values
        double lapDist = 0;
        std::map<int, nlohmann::json> laps;
    };

    nlohmann::json lapChart(const std::string& nameB64) const;

    /// By driver name (Base64): two drivers of one name share an entry.
    std::map<std::string, TrackerEntry> tracker_;
};

} // namespace velkor::cloud
