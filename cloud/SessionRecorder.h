#pragma once

#include "app/AppContext.h"
#include "cloud/SessionFiles.h"
#include "model/HubEvent.h"

#include <cstdint>
#include <functional>
#include <map>
#include <string>

namespace velkor {
class SettingsView;
struct Telemetry;
} // namespace velkor

namespace velkor::cloud {

class SessionResults;
class UploadQueue;

/// What the recorder reads from around it; all of it injectable.
struct RecorderDeps
{
    SettingsView& settings;
    SessionFiles& files;
    UploadQueue& queue;
    /// The selected game's interface code ("F12018" ...), "" when none is selected.
    std::function<std::string()> interfaceCode;
    std::function<std::string()> deviceId;
    WallClock clock = systemWallClockSeconds;
};

/// Turns the hub's data events into one session record per driving session: its details, one lap record per lap
/// of the player and the classification; the session file is rewritten after every update handled, and every
/// session change offers the finished session to the upload queue.
class SessionRecorder
{
public:
    static constexpr const char* APPLICATION_NAME = "VELKOR";
    static constexpr const char* VERSION_STRING = "v2.0n";

    explicit SessionRecorder(RecorderDeps deps);
    ~SessionRecorder();
    SessionRecorder(const SessionRecorder&) = delete;
    SessionRecorder& operator=(const SessionRecorder&) = delete;

    /// Reads the session file (construction) and logs what it found.
    void loadSessionData();
    void onDataCallback(const HubEvent& event);

    void newSession();
    void processInit(const Telemetry& telemetry);
    void processUpdate(Telemetry& telemetry);
    void addLap(int lapNum, double lapTime, double s1, double s2, double s3, bool invalid, const Telemetry& telemetry);
    /// Offers the session in progress to the queue; when queued, the session file is written with `submitted`.
    void queueCompletedSession();
    void persistSessionData();
    /// The idle timer's tick: queues the session once telemetry has been quiet for a whole period.
    void onIdleTimer();

    const SessionRecord& session() const { return session_; }
    int updateCount() const { return updateCount_; }

    /// The hash of a check text: from `start`, each byte b replaces the value v by (b + v * b) mod `modulus`.
    static std::uint64_t checksumHash(const std::string& text, std::uint64_t start, std::uint64_t modulus);
    /// The check text of a lap: "<sessionID>-<lap*position><s3><s2><s1><lap time><lap*position>".
    static std::string checkText(std::int64_t sessionId, int lap, int position, const std::string& s1,
                                 const std::string& s2, const std::string& s3, const std::string& lapTime);

private:
    struct LapFigures
    {
        bool yellow = false;
        double minSpeed = -1;
        double maxSpeed = -1;
        double speedSum = 0;
        int speedCount = 0;
        int maxFuelMix = -1;
    };

    void updateSession(const Telemetry& telemetry);
    void fillNames(const Telemetry& telemetry);
    void resetLapStats();
    std::string checksum(int lap, int position, const nlohmann::json& lapRecord) const;

    RecorderDeps deps_;
    SessionRecord session_;
    std::unique_ptr<SessionResults> results_;
    int updateCount_ = 0;
    int lastProcessedLap_ = 0;
    LapFigures figures_;
    std::map<int, std::size_t> lapIndex_;
    /// The place of the lap stored at the last update: its fuel use is read at the next one, after the race
    /// page's estimator (registered after the recorder) has counted the lap.
    std::optional<std::size_t> fuelPending_;
};

} // namespace velkor::cloud
