/*
 * Builds one JSON record per driving session out of telemetry events and saves it after each
 * update it handles. onDataCallback sends an event to the method for its type; processUpdate then
 * captures the session details, stores the lap just left, gathers figures for the current one and
 * refreshes the classification, in that order. A session change or a quiet period offers the
 * record to the upload queue. session_ can be null, and updates are then ignored until newSession
 * makes a record. lapIndex_ and fuelPending_ hold places in the current record's lap array, so
 * newSession clears them.
 */
#include "cloud/SessionRecorder.h"

#include "base/Log.h"
#include "cloud/JsonField.h"
#include "cloud/SessionResults.h"
#include "cloud/UploadQueue.h"
#include "model/SettingsKeys.h"
#include "model/SettingsView.h"
#include "model/Telemetry.h"

#include <QByteArray>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <ctime>

namespace velkor::cloud {

namespace {

std::string base64(const std::string& text)
{
    return QByteArray::fromStdString(text).toBase64().toStdString();
}

// 90.1234 becomes "90.123", and a value that is not finite becomes "0.000". The buffer has room
// for the largest double, which takes 309 digits before the point.
std::string threeDecimals(double seconds)
{
    char buffer[512];
    std::snprintf(buffer, sizeof buffer, "%.3f", std::isfinite(seconds) ? seconds : 0.0);
    return buffer;
}

// The _r functions fill the caller's struct and not a shared static one. The result is empty when
// the text does not fit the buffer.
std::string timeText(std::int64_t seconds, bool utc)
{
    const auto t = static_cast<std::time_t>(seconds);
    std::tm parts{};
    if (utc)
        gmtime_r(&t, &parts);
    else
        localtime_r(&t, &parts);
    char buffer[32];
    if (std::strftime(buffer, sizeof buffer, "%Y-%m-%d %H:%M:%S", &parts) == 0)
        return "";
    return buffer;
}

// A setting that is no number, or not a finite one, gives way to the key's fallback. The value is
// floored and then clamped, so 1.9 with a low bound of 2 gives 2. Clamping comes before the cast
// because converting a negative or too large double to an unsigned integer is undefined.
std::uint64_t settingNumber(const SettingsView& settings, const keys::Value& key, std::uint64_t low, std::uint64_t high)
{
    const nlohmann::json value = settings.getValue(key);
    double number = value.is_number() ? value.get<double>() : key.fallback.get<double>();
    if (!std::isfinite(number))
        number = key.fallback.get<double>();
    number = std::clamp(std::floor(number), static_cast<double>(low), static_cast<double>(high));
    return static_cast<std::uint64_t>(number);
}

/// Minutes of a timed session: `timeLeft` rounded up to a whole multiple of `step` seconds.
int sessionMinutes(double timeLeft, double step)
{
    // 1500.5 seconds with a step of 300 round up to 1800, which is 30 minutes; with a step of 60
    // they round up to 1560, which is 26.
    const double rounded = std::ceil(timeLeft / step) * step;
    // The cap of 1440 is applied while the value is still a double, so a huge time cannot overflow
    // the int.
    return static_cast<int>(std::min(1440.0, std::floor(rounded / 60.0)));
}

} // namespace

// Starts without a session; loadSessionData is a separate call.
SessionRecorder::SessionRecorder(RecorderDeps deps)
    : deps_(std::move(deps)), results_(std::make_unique<SessionResults>())
{}

// Defined here because SessionResults is an incomplete type in the header, and the unique_ptr
// needs the full type to delete it.
SessionRecorder::~SessionRecorder() = default;

// With start 7 and modulus 1000, "AB" gives 65 + 7 * 65 = 520, then 66 + 520 * 66 = 34386, which
// leaves 386. The modulus must not be 0.
std::uint64_t SessionRecorder::checksumHash(const std::string& text, std::uint64_t start, std::uint64_t modulus)
{
    // The modulus is below 2^31 and the value below the modulus: b + v * b stays below 2^40.
    std::uint64_t value = start % modulus;
    for (const char c : text) {
        // Going through unsigned char keeps bytes above 0x7F in the range 128 to 255; a
        // sign-extended one would become a huge 64-bit number.
        const auto byte = static_cast<std::uint64_t>(static_cast<unsigned char>(c));
        value = (byte + value * byte) % modulus;
    }
    return value;
}

std::string SessionRecorder::checkText(std::int64_t sessionId, int lap, int position, const std::string& s1,
                                       const std::string& s2, const std::string& s3, const std::string& lapTime)
{
    // Widened before the multiplication, so the product cannot overflow an int. Session 1700, lap
    // 3, position 2, sectors 30.100, 31.200 and 32.300 and lap time 93.600 give
    // "1700-632.30031.20030.10093.6006": the sectors run backwards and have no separators.
    const std::string product = std::to_string(static_cast<std::int64_t>(lap) * position);
    return std::to_string(sessionId) + "-" + product + s3 + s2 + s1 + lapTime + product;
}

// Hashes the formatted times stored in the lap record, not the raw doubles, so the record must
// already hold its sectors and lap time as strings. The result is the hash, the check text and the
// current clock value, joined by dashes. session_ must not be null.
std::string SessionRecorder::checksum(int lap, int position, const nlohmann::json& lapRecord) const
{
    const std::string text =
        checkText(field(*session_, "sessionID", std::int64_t(0)), lap, position,
                  lapRecord["sector1"].get<std::string>(), lapRecord["sector2"].get<std::string>(),
                  lapRecord["sector3"].get<std::string>(), lapRecord["lapTime"].get<std::string>());
    // These bounds are what checksumHash relies on: the modulus is at least 2, which rules out a
    // division by zero, and fits in 31 bits.
    const std::uint64_t start = settingNumber(deps_.settings, keys::CloudChecksumStart, 0, 2147483646);
    const std::uint64_t modulus = settingNumber(deps_.settings, keys::CloudChecksumModulus, 2, 2147483647);
    return std::to_string(checksumHash(text, start, modulus)) + "-" + text + "-" + std::to_string(deps_.clock());
}

void SessionRecorder::loadSessionData()
{
    // Any outcome but Loaded leaves session_ null.
    const SessionFiles::Found found = deps_.files.loadSession(session_);
    resetLapStats();
    updateCount_ = 0;
    lapIndex_.clear();
    results_->reset();
    if (found == SessionFiles::Found::Loaded) {
        // The laps stored before the restart keep their places: the game's last lap is not stored twice.
        const auto laps = session_->find("lapData");
        if (laps != session_->end() && laps->is_array()) {
            // An entry without an integer lap number is not indexed but still takes up its place,
            // since the index counts every array element. If a number occurs twice, emplace keeps
            // the first.
            for (std::size_t i = 0; i < laps->size(); ++i) {
                const nlohmann::json& lap = (*laps)[i];
                if (lap.is_object() && lap.contains("lap") && lap["lap"].is_number_integer())
                    lapIndex_.emplace(lap["lap"].get<int>(), i);
            }
        } else {
            (*session_)["lapData"] = nlohmann::json::array();
        }
        // updateResultsRace walks this array to find earlier finishers, so it has to exist.
        if (!session_->contains("resultsData") || !(*session_)["resultsData"].is_array())
            (*session_)["resultsData"] = nlohmann::json::array();
        logLine("vlCloud_persistSessionData Existing in progress unsubmitted session loaded");
    } else if (found == SessionFiles::Found::Undecodable) {
        logLine("vlCloud_persistSessionData No valid session data found");
    } else {
        logLine("vlCloud_persistSessionData No in progress session data found");
    }
}

void SessionRecorder::onDataCallback(const HubEvent& event)
{
    if (!event.hasData())
        return;
    // Handled before the telemetry lookup because a change of interface needs no telemetry.
    if (event.type == "InterfaceChange") {
        newSession();
        return;
    }
    Telemetry* telemetry = event.telemetry();
    if (!telemetry)
        return;
    // A pending change only saves the record; the change itself queues it and starts the next one.
    // Other event types are ignored.
    if (event.type == "DataInit")
        processInit(*telemetry);
    else if (event.type == "DataUpdate")
        processUpdate(*telemetry);
    else if (event.type == "SessionChangePending")
        persistSessionData();
    else if (event.type == "SessionChange")
        newSession();
}

void SessionRecorder::persistSessionData()
{
    // Without a session this passes null, which empties the file.
    deps_.files.writeSession(session_.get());
}

void SessionRecorder::queueCompletedSession()
{
    if (deps_.queue.queueCompletedSession(session_))
        persistSessionData();
}

void SessionRecorder::onIdleTimer()
{
    // processUpdate clears the flag, so it takes two ticks with no update between them to get past
    // this point: the first sets the flag, the second finds it still set.
    if (!deps_.queue.idle) {
        deps_.queue.idle = true;
        return;
    }
    // A session already queued is not offered again until addLap sets the remembered ID back to 0.
    if (!session_ || deps_.queue.lastQueuedSessionId == field(*session_, "sessionID", std::int64_t(0)))
        return;
    queueCompletedSession();
    deps_.queue.idle = true;
}

void SessionRecorder::newSession()
{
    // Must come before session_ is replaced, or the finished session would never be offered.
    queueCompletedSession();
    const std::string game = deps_.interfaceCode();
    if (game.empty()) {
        logLine("vlCloud:newSession failed, no game interface could be determined!");
        // With no game there is nothing to record, and the null record makes later updates return
        // early.
        session_.reset();
        return;
    }
    resetLapStats();
    updateCount_ = 0;
    lapIndex_.clear();
    fuelPending_.reset();
    results_->reset();
    // One clock reading serves as the session ID and both date texts, so they cannot disagree.
    const std::int64_t now = deps_.clock();
    nlohmann::json record = {
        {"lapData", nlohmann::json::array()},
        {"resultsData", nlohmann::json::array()},
        {"sessionID", now},
        {"valid", false},
        {"submitted", false},
        {"deviceID", deps_.deviceId()},
        {"application", APPLICATION_NAME},
        {"appVersion", VERSION_STRING},
        {"gameInterface", game},
        {"dateTime", timeText(now, false)},
        {"dateTimeUTC", timeText(now, true)},
        {"sessionType", 0},
        {"numPlayersStart", 0},
        {"positionStart", 0},
        {"abs", false},
        {"tc", false},
        {"esc", false},
        {"chequeredFlag", false},
        {"sessionDurationLaps", 0},
        {"sessionDurationMins", 0},
        {"lapsCompleted", 0},
        {"playerNameB64", ""},
        {"carNameB64", ""},
        {"carClassB64", ""},
        {"trackNameB64", ""},
        {"trackVarB64", ""},
        {"trackLen", 0},
    };
    // A new object, not new content in the old one: the queue may still share the previous record.
    session_ = std::make_shared<nlohmann::json>(std::move(record));
    persistSessionData();
}

// Forgets the lap number too. processUpdate sets it again right after addLap, while a new or
// loaded session starts from 0, meaning no lap seen yet.
void SessionRecorder::resetLapStats()
{
    lastProcessedLap_ = 0;
    figures_ = LapFigures{};
}

// Each group is overwritten only when the telemetry has it, so an empty name cannot erase a known
// one. The class follows the car name, and both track names follow the track length. session_ must
// not be null.
void SessionRecorder::fillNames(const Telemetry& t)
{
    nlohmann::json& s = *session_;
    if (!t.playerName.empty())
        s["playerNameB64"] = base64(t.playerName);
    if (!t.carName.empty()) {
        s["carNameB64"] = base64(t.carName);
        s["carClassB64"] = base64(t.carClass);
    }
    if (t.trackLen > 0) {
        s["trackLen"] = t.trackLen;
        s["trackNameB64"] = base64(t.trackName);
        s["trackVarB64"] = base64(t.trackVar);
    }
}

void SessionRecorder::processInit(const Telemetry& t)
{
    if (session_ && (t.raceState == RACESTATE_STARTING || t.raceState == RACESTATE_RACING))
        fillNames(t);
}

// Captures the conditions at the start of the session. processUpdate calls this while sessionType
// is 0, so a sessionState of 0 leaves it open and the next suitable update captures everything
// again.
void SessionRecorder::updateSession(const Telemetry& t)
{
    nlohmann::json& s = *session_;
    s["sessionType"] = t.sessionState;
    processInit(t);
    s["numPlayersStart"] = t.numPlayers;
    s["positionStart"] = t.pos;
    // The first known length is kept, because the laps or time reported later must not replace it.
    if (field(s, "sessionDurationLaps", 0) == 0 && t.numLaps > 0)
        s["sessionDurationLaps"] = std::min(t.numLaps, 999);
    if (field(s, "sessionDurationMins", 0) == 0 && t.timeLeft > 0 && std::isfinite(t.timeLeft)) {
        const bool f12018 = field(s, "gameInterface", std::string()) == "F12018";
        s["sessionDurationMins"] = sessionMinutes(t.timeLeft, f12018 ? 60.0 : 300.0);
    }
    // The three driving aids are only ever switched on here, so one use marks the whole session.
    if (t.abs > 0)
        s["abs"] = true;
    if (t.tractionControl)
        s["tc"] = true;
    if (t.stabilityControl)
        s["esc"] = true;
    s["startingTempAmbient"] = t.vlTempAmbC;
    s["startingTempTrack"] = t.vlTempTrkC;
    // Rounded up, so 12.3 is stored as 13. The clamp and the finite test keep the cast to an
    // integer defined.
    s["startingFuelLevel"] =
        std::isfinite(t.fuelLevel) ? static_cast<std::int64_t>(std::clamp(std::ceil(t.fuelLevel), -1e9, 1e9)) : 0;
    s["startingWingFront"] = t.fWing;
    s["startingWingRear"] = t.rWing;
    s["startingRideHeightFL"] = t.flRideHeight;
    s["startingRideHeightFR"] = t.frRideHeight;
    s["startingRideHeightRL"] = t.rlRideHeight;
    s["startingRideHeightRR"] = t.rrRideHeight;
    s["startingTyrePressureFL"] = t.flKPA;
    s["startingTyrePressureFR"] = t.frKPA;
    s["startingTyrePressureRL"] = t.rlKPA;
    s["startingTyrePressureRR"] = t.rrKPA;
    s["startingTyreTempFL"] = t.vlFLTempC;
    s["startingTyreTempFR"] = t.vlFRTempC;
    s["startingTyreTempRL"] = t.vlRLTempC;
    s["startingTyreTempRR"] = t.vlRRTempC;
}

void SessionRecorder::processUpdate(Telemetry& t)
{
    if (!session_ || t.raceState == RACESTATE_INVALID)
        return;
    nlohmann::json& s = *session_;
    ++updateCount_;
    // The record may already have been queued and is now changing again.
    s["submitted"] = false;

    // The lap stored at the last update gets the fuel use the estimator has counted for it since.
    if (fuelPending_) {
        // The place is checked against the array before it is used, as indexing past the end would
        // be undefined or add elements.
        nlohmann::json& laps = s["lapData"];
        if (*fuelPending_ < laps.size())
            laps[*fuelPending_]["fuelUsage"] = t.fuelPerLap;
        fuelPending_.reset();
    }

    // Waits until the car is on a lap, moving at 10 or more and clear of the pits, with a tyre
    // temperature above 0 other than 80.0. F12018 skips all of these conditions.
    if (field(s, "sessionType", 0) == 0) {
        const bool f12018 = field(s, "gameInterface", std::string()) == "F12018";
        if (f12018 ||
            (t.lap > 0 && t.speed >= 10 && t.pitMode == 0 && !t.pitLimiter && t.vlFLTempC > 0 && t.vlFLTempC != 80.0))
            updateSession(t);
    }

    // Runs once per session, at the first sign of the end, and fills only what is still blank,
    // unlike fillNames, which overwrites.
    if (!field(s, "chequeredFlag", false) && (t.raceState == RACESTATE_FINISHED || t.flag == FLAG_COLOUR_CHEQUERED)) {
        s["chequeredFlag"] = true;
        if (field(s, "playerNameB64", std::string()).empty() && !t.playerName.empty())
            s["playerNameB64"] = base64(t.playerName);
        if (field(s, "carNameB64", std::string()).empty() && !t.carName.empty()) {
            s["carNameB64"] = base64(t.carName);
            s["carClassB64"] = base64(t.carClass);
        }
        if (field(s, "trackNameB64", std::string()).empty() && !t.trackName.empty()) {
            s["trackNameB64"] = base64(t.trackName);
            s["trackVarB64"] = base64(t.trackVar);
        }
        if (field(s, "trackLen", 0.0) == 0 && t.trackLen > 0)
            s["trackLen"] = t.trackLen;
    }

    if (PlayerRecord* car = t.player.get(t.carID)) {
        // A changed number means that the lap before it is over: going from 4 to 5 stores lap 4
        // with its own timing. The first number seen is only remembered, as there is no earlier
        // lap to store.
        if (car->lap != lastProcessedLap_) {
            if (lastProcessedLap_ > 0) {
                if (const LapTiming* timing = getPlayerTiming(car, lastProcessedLap_))
                    addLap(lastProcessedLap_, timing->curLapTime, timing->curS1, timing->curS2, timing->curS3,
                           timing->invalid, t);
            }
            // Must follow addLap, which sets the number to 0 through resetLapStats.
            lastProcessedLap_ = car->lap;
        }
    }

    // Gathered after the lap change, so the update that starts a lap counts towards the new lap.
    if (t.flag == FLAG_COLOUR_YELLOW || t.flag == FLAG_COLOUR_DOUBLE_YELLOW)
        figures_.yellow = true;
    const double kph = t.vlSpeedKPH;
    // Negative means no value yet, so the first speed sets both limits.
    if (figures_.minSpeed < 0 || kph < figures_.minSpeed)
        figures_.minSpeed = kph;
    if (figures_.maxSpeed < 0 || kph > figures_.maxSpeed)
        figures_.maxSpeed = kph;
    figures_.speedSum += kph;
    ++figures_.speedCount;
    figures_.maxFuelMix = std::max(figures_.maxFuelMix, t.fuelMix);

    const bool hasLength = t.numLaps > 0 || t.timeLeft > 0 || t.numLapsTimedRace > 0;
    // Comes before the results below, which copy the tracker's laps into the drivers' charts.
    if (t.vlUpdateLapChart && t.sessionState == SESSION_RACE && hasLength)
        results_->updateLapChartTracker(t);
    // The results wait for a minimum number of updates. A race then needs a finished leader or the
    // chequered flag, any other session the flag.
    if (updateCount_ >= SessionResults::MIN_UPDATES) {
        if (t.sessionState == SESSION_RACE) {
            const PlayerRecord* leader = t.carAtPosition(1);
            if ((leader && leader->finished) || field(s, "chequeredFlag", false))
                results_->updateResultsRace(t, s);
        } else if (field(s, "chequeredFlag", false)) {
            results_->updateResultsPracQualTT(t, s);
        }
    }

    persistSessionData();
    // The request for a lap chart is used up by this update, whether or not the tracker ran.
    t.vlUpdateLapChart = false;
    deps_.queue.idle = false;
}

void SessionRecorder::addLap(int lapNum, double lapTime, double s1, double s2, double s3, bool invalid,
                             const Telemetry& t)
{
    if (!session_) {
        logLine("vlCloud:addLap aborted, no session has been started!");
        return;
    }
    // A lap needs a positive number and a time other than 0.
    if (lapNum <= 0 || lapTime == 0) {
        logLine("vlCloud:addLap aborted, not a valid lap!");
        return;
    }
    nlohmann::json& s = *session_;
    const std::string game = field(s, "gameInterface", std::string());
    const auto existing = lapIndex_.find(lapNum);
    // The first version of a lap stands, except in these two games, where a later one replaces it.
    if (existing != lapIndex_.end() && game != "F12017" && game != "F12018")
        return;
    // A new lap makes the session worth queueing again, even if it was queued during a pause.
    deps_.queue.lastQueuedSessionId = 0;

    const std::string tyre = t.tyreName.empty() ? std::string() : base64(t.tyreName);
    // The telemetry values are those of the update that noticed the lap change. One tyre name
    // serves all four wheels. fuelMix is shifted by one, so the starting value -1 is stored as 0
    // and mix 2 as 3. With no speed sample the three speeds are 0, which avoids the -1 markers and
    // a division by zero.
    nlohmann::json lap = {
        {"lap", lapNum},
        {"lapTime", threeDecimals(lapTime)},
        {"sector1", threeDecimals(s1)},
        {"sector2", threeDecimals(s2)},
        {"sector3", threeDecimals(s3)},
        {"invalid", invalid},
        {"position", t.pos},
        {"tempAmbient", t.vlTempAmbC},
        {"tempTrack", t.vlTempTrkC},
        {"tyreCompoundFLB64", tyre},
        {"tyreCompoundFRB64", tyre},
        {"tyreCompoundRLB64", tyre},
        {"tyreCompoundRRB64", tyre},
        {"pitIn", t.pitMode > 0},
        {"flagYellow", figures_.yellow},
        {"damageSuspension",
         std::max({0.0, t.dmgSuspensionFL, t.dmgSuspensionFR, t.dmgSuspensionRL, t.dmgSuspensionRR})},
        {"damageAero", t.dmgAero},
        {"damageEngine", t.dmgEngine},
        {"damageTransmission", t.dmgTransmission},
        {"fuelLevel", t.fuelLevel},
        {"fuelUsage", t.fuelPerLap},
        {"fuelMix", figures_.maxFuelMix + 1},
        {"tyrePressureFL", t.flKPA},
        {"tyrePressureFR", t.frKPA},
        {"tyrePressureRL", t.rlKPA},
        {"tyrePressureRR", t.rrKPA},
        {"tyreTempFL", t.vlFLTempC},
        {"tyreTempFR", t.vlFRTempC},
        {"tyreTempRL", t.vlRLTempC},
        {"tyreTempRR", t.vlRRTempC},
        {"tyreWearFL", t.flWear},
        {"tyreWearFR", t.frWear},
        {"tyreWearRL", t.rlWear},
        {"tyreWearRR", t.rrWear},
        {"minSpeed", figures_.speedCount > 0 ? figures_.minSpeed : 0.0},
        {"maxSpeed", figures_.speedCount > 0 ? figures_.maxSpeed : 0.0},
        {"avgspeed", figures_.speedCount > 0 ? figures_.speedSum / figures_.speedCount : 0.0},
    };
    // A lap that follows a pit entry starts from the pits: lap 5 takes its pitOut from the pitIn
    // of lap 4. The key is absent when lap 4 was not stored.
    if (lapNum > 1) {
        const auto previous = lapIndex_.find(lapNum - 1);
        if (previous != lapIndex_.end())
            lap["pitOut"] = field(s["lapData"][previous->second], "pitIn", false);
    }
    lap["checksum"] = checksum(lapNum, t.pos, lap);

    s["lapsCompleted"] = field(s, "lapsCompleted", 0) + 1;
    s["valid"] = true;
    nlohmann::json& laps = s["lapData"];
    // A replaced lap keeps its place, so the other indexes stay right; a new one goes to the end
    // and is indexed there.
    if (existing != lapIndex_.end() && existing->second < laps.size()) {
        laps[existing->second] = std::move(lap);
        fuelPending_ = existing->second;
    } else {
        laps.push_back(std::move(lap));
        lapIndex_[lapNum] = laps.size() - 1;
        fuelPending_ = laps.size() - 1;
    }
    if (t.numPlayers > 0)
        s["numPlayersFinish"] = t.numPlayers;
    if (t.pos > 0)
        s["positionFinish"] = t.pos;
    fillNames(t);
    resetLapStats();
}

} // namespace velkor::cloud
