#pragma once

#include "cloud/SessionFiles.h"
#include "platform/TimeSource.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace velkor {
class SettingsView;
}

namespace velkor::cloud {

/// What the queue needs of the account around it.
struct UploadQueueDeps
{
    SettingsView& settings;
    platform::TimeSource& time;
    SessionFiles& files;
    /// Starts the account's one-shot upload timer (cancelling a pending one), and cancels it.
    std::function<void(std::int64_t ms)> startSubmitTimer;
    std::function<void()> cancelSubmitTimer;
    /// Signs in again with the remembered credentials and no callback; false when none are remembered.
    std::function<bool()> signInAgain;
    /// Sends one upload body; the callback hears the HTTP status (-1: no connection).
    std::function<void(const std::string& body, std::function<void(int status)> done)> send;
};

/// The finished sessions waiting for the web service, oldest first, at most 32, kept in the queue file.
///
/// A session holds one waiting entry: queueing it again while its entry waits puts the record in that entry's
/// place, so the limit drops no other session for it; only the entry awaiting a reply does not count, so a later
/// state of that session is appended and sent after it. Refused sign-ins after a 401 are capped: the first at
/// once, the second and third after 60000 and 120000 ms, then none until a 200 or 400 reply or a sign-in of the
/// user's.
class UploadQueue
{
public:
    static constexpr std::size_t MAX_SESSIONS = 32;
    static constexpr std::int64_t SUBMIT_MS = 2000;
    static constexpr std::int64_t RETRY_MS = 60000;
    static constexpr std::int64_t SIGN_IN_RETRY_MS[] = {0, 60000, 120000};

    explicit UploadQueue(UploadQueueDeps deps);
    ~UploadQueue();
    UploadQueue(const UploadQueue&) = delete;
    UploadQueue& operator=(const UploadQueue&) = delete;

    /// Reads the queue file (construction): logs what it found; writes a new empty queue when none was usable.
    void loadPendingData();

    /// Offers `session` to the queue. Returns true when it was queued; then `submitted` is set and
    /// `lastQueuedSessionId` is its `sessionID`. The caller writes the session file afterwards.
    bool queueCompletedSession(const SessionRecord& session);
    /// The upload timer expired: sends the oldest record.
    void submitLapData();
    /// A sign-in with a callback (the user's): the 401 count starts again.
    void userSignedIn();

    std::size_t size() const { return entries_.size(); }
    const std::vector<SessionRecord>& entries() const { return entries_; }
    bool awaitingReply() const { return awaiting_ != nullptr; }
    int refusedInARow() const { return refused_; }

    /// The `sessionID` of the last record queued; 0 whenever a lap is stored.
    std::int64_t lastQueuedSessionId = 0;
    /// Set by the idle timer, cleared by every update the recorder handles.
    bool idle = false;

private:
    void onReply(const SessionRecord& sent, int status);
    void refusedSignIn();
    void cancelSignInTimer();

    UploadQueueDeps deps_;
    std::vector<SessionRecord> entries_;
    /// The record of the upload whose reply is awaited.
    SessionRecord awaiting_;
    int refused_ = 0;
    platform::TimerId signInTimer_ = 0;
};

} // namespace velkor::cloud
