/*
 * Builds the classification of a session and follows the drivers' laps during a race.
 * updateLapChartTracker stores each driver's latest standing and laps in tracker_, under the
 * Base64 name; updateResultsRace merges the running order with earlier finishers and adds tracked
 * drivers who are gone; updateResultsPracQualTT rebuilds the list from the running order alone.
 * Race state is spread over tracker_, the session's own resultsData and the vlRaceResultStored
 * flag of each car, so these have to stay in step.
 */
#include "cloud/SessionResults.h"

#include "cloud/JsonField.h"
#include "model/Constants.h"
#include "model/Telemetry.h"

#include <QByteArray>

#include <algorithm>
#include <set>
#include <vector>

namespace velkor::cloud {

namespace {

std::string base64(const std::string& text)
{
    return QByteArray::fromStdString(text).toBase64().toStdString();
}

// An empty place, a car without a name and one without a positive rp are left out of tracking and
// results.
bool classified(const PlayerRecord* car)
{
    return car && !car->name.empty() && car->rp > 0;
}

bool hasLength(const Telemetry& t)
{
    return t.numLaps > 0 || t.timeLeft > 0 || t.numLapsTimedRace > 0;
}

/// The cars of the running order: `timingCount`, at most the 64 places there are.
int runningCount(const Telemetry& t)
{
    return std::clamp(t.timingCount, 0, MAX_PLAYERS);
}

int lapsOf(const nlohmann::json& record)
{
    return field(record, "lapsCompleted", 0);
}

} // namespace

nlohmann::json SessionResults::resultRecord(const PlayerRecord& car, bool race)
{
    // Times outside the accepted range are written as 0, and the best sectors follow the best lap.
    // A race time may be exactly 0, a best lap may not.
    const bool best = car.bestLapTime > 0 && car.bestLapTime < 99999;
    const bool timed = race && car.raceTime >= 0 && car.raceTime < 99999;
    // The position is a placeholder that the callers fill in. car.lap is the lap being driven, so
    // a car on lap 6 has completed 5.
    return {
        {"position", 0},
        {"isPlayer", car.isPlayer},
        {"driverNameB64", base64(car.name)},
        {"carNameB64", car.carName.empty() ? std::string() : base64(car.carName)},
        {"carClassB64", car.carClass.empty() ? std::string() : base64(car.carClass)},
        {"lapsCompleted", car.lap - 1},
        {"fastestLapNumber", car.bestLap},
        {"startingPosition", car.startingPos},
        {"fastestLapTime", best ? car.bestLapTime : 0.0},
        {"fastestLapSector1", best ? car.bestLapS1Time : 0.0},
        {"fastestLapSector2", best ? car.bestLapS2Time : 0.0},
        {"fastestLapSector3", best ? car.bestLapS3Time : 0.0},
        {"fastestLapInvalid", best && car.bestLap == 0},
        {"raceTime", timed ? car.raceTime : 0.0},
        {"raceTimeGapLeader", timed ? car.deltaRaceTime : 0.0},
        {"raceTimeGapAhead", timed ? car.deltaRaceTimeAhead : 0.0},
        {"status", car.status},
    };
}

void SessionResults::updateLapChartTracker(Telemetry& t)
{
    const int count = runningCount(t);
    for (int place = 1; place <= count; ++place) {
        PlayerRecord* car = t.carAtPosition(place);
        if (!classified(car))
            continue;
        const int lap = car->lap - 1;
        // In a race of 10 laps, completed lap 10 is still tracked and lap 11 is not, unless time
        // is left or the timed lap count allows it.
        const bool inRace = (t.numLaps > 0 && lap <= t.numLaps) || t.timeLeft > 0 ||
                            (t.numLapsTimedRace > 0 && lap <= t.numLapsTimedRace);
        if (lap < 1 || !inRace)
            continue;
        const LapTiming* timing = getPlayerTiming(car, lap);
        if (!timing || timing->rp <= 0)
            continue;
        const std::string name = base64(car->name);
        // try_emplace creates the entry at the first sighting only, so the starting position noted
        // then is never overwritten.
        const auto [it, made] = tracker_.try_emplace(name);
        TrackerEntry& entry = it->second;
        nlohmann::json record = resultRecord(*car, true);
        if (made) {
            entry.standing["isPlayer"] = car->isPlayer;
            entry.standing["driverNameB64"] = name;
            entry.standing["startingPosition"] = car->startingPos;
        }
        for (const char* key :
             {"fastestLapNumber", "lapsCompleted", "fastestLapTime", "fastestLapSector1", "fastestLapSector2",
              "fastestLapSector3", "fastestLapInvalid", "raceTime", "raceTimeGapLeader", "raceTimeGapAhead"})
            entry.standing[key] = record[key];
        // The place held on that lap, which can differ from the car's current one.
        entry.standing["position"] = timing->rp;
        entry.lapDist = car->lapDist;
        // Keyed by lap number, so a second call for the same lap overwrites it and the chart gets
        // no duplicate.
        entry.laps[lap] = {{"lap", lap},
                           {"lapTime", timing->curLapTime},
                           {"position", timing->rp},
                           {"gapLeader", timing->curGapLeader}};
    }
}

nlohmann::json SessionResults::lapChart(const std::string& nameB64) const
{
    nlohmann::json list = nlohmann::json::array();
    const auto it = tracker_.find(nameB64);
    if (it == tracker_.end())
        return list;
    // Stops at the first gap: laps 1, 2 and 4 give a chart of 1 and 2, and without lap 1 the chart
    // is empty.
    for (int lap = 1;; ++lap) {
        const auto entry = it->second.laps.find(lap);
        if (entry == it->second.laps.end())
            break;
        list.push_back(entry->second);
    }
    return list;
}

void SessionResults::updateResultsRace(Telemetry& t, nlohmann::json& session)
{
    struct Running
    {
        nlohmann::json record;
        double lapDist = 0;
    };
    // Earlier finishers are read back from the session, so their results stay as they were when
    // they crossed the line.
    std::vector<nlohmann::json> finishers;
    for (const nlohmann::json& record : session["resultsData"]) {
        if (field(record, "finished", false))
            finishers.push_back(record);
    }
    const int count = runningCount(t);
    // Without charts the new list holds the finishers alone.
    const bool withCharts = count > 1 && hasLength(t);
    std::set<std::string> processed;
    std::vector<Running> running;
    bool added = false;
    for (int place = 1; place <= count; ++place) {
        PlayerRecord* car = t.carAtPosition(place);
        if (!classified(car))
            continue;
        const std::string name = base64(car->name);
        // Noted before the stored cars are skipped, or a finisher would be listed again as a
        // dropout.
        processed.insert(name);
        if (car->vlRaceResultStored)
            continue;
        nlohmann::json record = resultRecord(*car, true);
        // A status of the car's own wins. Otherwise DNF needs an unfinished car whose
        // finishOnLastLapDist is above -1.
        if (car->status.empty())
            record["status"] = !car->finished && car->finishOnLastLapDist > -1 ? "DNF" : "";
        if (withCharts)
            record["driverLapData"] = lapChart(name);
        if (lapsOf(record) > 0)
            session["valid"] = true;
        if (car->finished) {
            // A lone car keeps its own rp. Others take the next free number, 4 after three
            // finishers, which serves as the last tie-break in the sort.
            const bool single = count == 1 && finishers.size() <= 1;
            record["position"] = single ? car->rp : static_cast<int>(finishers.size()) + 1;
            record["finished"] = true;
            record["lapDist"] = car->lapDist;
            finishers.push_back(std::move(record));
            // Later calls skip the car and use the stored record.
            car->vlRaceResultStored = true;
            added = true;
        } else {
            record["position"] = car->rp;
            running.push_back({std::move(record), car->lapDist});
        }
    }
    if (added && finishers.size() > 1) {
        // More laps come first, then the shorter race time: 20 laps in 3600 s beat 20 laps in 3605
        // s, and both beat 19 laps in 3500 s.
        std::stable_sort(finishers.begin(), finishers.end(), [](const nlohmann::json& a, const nlohmann::json& b) {
            if (lapsOf(a) != lapsOf(b))
                return lapsOf(a) > lapsOf(b);
            const double ta = field(a, "raceTime", 0.0);
            const double tb = field(b, "raceTime", 0.0);
            if (ta != tb)
                return ta < tb;
            return field(a, "position", 0) < field(b, "position", 0);
        });
        for (std::size_t i = 0; i < finishers.size(); ++i)
            finishers[i]["position"] = static_cast<int>(i) + 1;
    }
    // Covers finishers whose cars have left the running order. Their names must be read before the
    // records are moved out below.
    for (const nlohmann::json& record : finishers)
        processed.insert(field(record, "driverNameB64", std::string()));

    nlohmann::json results = nlohmann::json::array();
    for (nlohmann::json& record : finishers)
        results.push_back(std::move(record));
    if (withCharts) {
        // Drivers the tracker followed who are no longer in the running order dropped out.
        for (const auto& [name, entry] : tracker_) {
            if (processed.contains(name))
                continue;
            // The standing has no car name or class, so both are written as empty text to give the
            // record the same keys.
            nlohmann::json record = entry.standing;
            record["carNameB64"] = "";
            record["carClassB64"] = "";
            record["status"] = "DNF";
            record["driverLapData"] = lapChart(name);
            running.push_back({std::move(record), entry.lapDist});
        }
        // Cars without a finish are ordered by laps, then by distance into the lap, then by
        // position.
        std::stable_sort(running.begin(), running.end(), [](const Running& a, const Running& b) {
            if (lapsOf(a.record) != lapsOf(b.record))
                return lapsOf(a.record) > lapsOf(b.record);
            if (a.lapDist != b.lapDist)
                return a.lapDist > b.lapDist;
            return field(a.record, "position", 0) < field(b.record, "position", 0);
        });
        // Numbering goes on after the finishers: with five of them, the first car here is 6th.
        int position = static_cast<int>(results.size());
        for (Running& car : running) {
            car.record["position"] = ++position;
            results.push_back(std::move(car.record));
        }
    }
    session["resultsData"] = std::move(results);
}

void SessionResults::updateResultsPracQualTT(Telemetry& t, nlohmann::json& session)
{
    const bool timeTrial =
        field(session, "gameInterface", std::string()) == "F12018" && t.sessionState == SESSION_TIME_ATTACK;
    const int count = runningCount(t);
    nlohmann::json results = nlohmann::json::array();
    for (int place = 1; place <= count; ++place) {
        const PlayerRecord* car = t.carAtPosition(place);
        // A time trial lists only cars with at least one completed lap.
        if (!classified(car) || (timeTrial && car->lap - 1 < 1))
            continue;
        nlohmann::json record = resultRecord(*car, false);
        // Numbered by entries written, so a skipped car leaves no gap: places 1 and 3 become 1 and
        // 2.
        record["position"] = count == 1 ? car->rp : static_cast<int>(results.size()) + 1;
        if (lapsOf(record) > 0)
            session["valid"] = true;
        results.push_back(std::move(record));
    }
    session["resultsData"] = std::move(results);
}

} // namespace velkor::cloud
