/*
 * Holds finished session records for upload and sends them one at a time, oldest first. A record
 * enters through queueCompletedSession, is written to the queue file and waits for the upload
 * timer, which lives outside this class and leads to submitLapData. The reply arrives in onReply,
 * which either removes the record and starts the timer for the next one or keeps it for another
 * try. After a 401 the queue asks for a new sign-in instead. Records are shared by pointer, so
 * entries_ and awaiting_ can refer to the same one and are compared by identity.
 */
#include "cloud/UploadQueue.h"

#include "base/Log.h"
#include "cloud/JsonField.h"
#include "model/SettingsKeys.h"
#include "model/SettingsView.h"

#include <QByteArray>

#include <algorithm>

namespace velkor::cloud {

namespace {

// A record without a numeric id yields 0, so such records count as one session when a waiting
// entry is looked up.
std::int64_t sessionIdOf(const nlohmann::json& record)
{
    const auto it = record.find("sessionID");
    return it != record.end() && it->is_number() ? it->get<std::int64_t>() : 0;
}

} // namespace

UploadQueue::UploadQueue(UploadQueueDeps deps) : deps_(std::move(deps))
{}

UploadQueue::~UploadQueue()
{
    // The timer's callback captures this, so it must not outlive the queue.
    cancelSignInTimer();
}

void UploadQueue::loadPendingData()
{
    bool wasEmpty = false;
    const SessionFiles::Found found = deps_.files.loadPending(entries_, wasEmpty);
    if (found == SessionFiles::Found::Loaded) {
        logLine("vlCloud_persistSessionData " + std::to_string(entries_.size()) +
                " Existing pending session submissions loaded");
        return;
    }
    // Drops whatever an unsuccessful load left behind, so that memory and the rewritten file
    // agree.
    entries_.clear();
    deps_.files.writePending(entries_);
    if (found == SessionFiles::Found::Missing)
        logLine("vlCloud_persistSessionData No pending session data found");
    else
        logLine("vlCloud_persistSessionData 0 Existing pending session submissions loaded");
}

bool UploadQueue::queueCompletedSession(const SessionRecord& session)
{
    if (!session)
        return false;
    nlohmann::json& record = *session;
    // The contains test comes first because operator[] on a non-const JSON object inserts a
    // missing key as null, which would alter the caller's record.
    const bool hasLaps = record.contains("lapData") && record["lapData"].is_array() && !record["lapData"].empty();
    const bool hasResults =
        record.contains("resultsData") && record["resultsData"].is_array() && !record["resultsData"].empty();
    if (field(record, "sessionType", 0) == 0 || (!hasLaps && !hasResults) || !field(record, "valid", false))
        return false;
    if (field(record, "submitted", false)) {
        logLine("[VLCLOUD] existing session already submitted, no need to resubmit.");
        return false;
    }
    if (field(record, "playerNameB64", std::string()).empty()) {
        const nlohmann::json name = deps_.settings.getValue(keys::DefaultPlayerName);
        const std::string text = name.is_string() ? name.get<std::string>() : std::string("Player");
        record["playerNameB64"] = QByteArray::fromStdString(text).toBase64().toStdString();
    }
    // One waiting entry per session: an entry of the same session that is not on its way takes the record.
    const std::int64_t id = sessionIdOf(record);
    const auto same = std::find_if(entries_.begin(), entries_.end(), [&](const SessionRecord& entry) {
        return entry != awaiting_ && (entry == session || sessionIdOf(*entry) == id);
    });
    if (same != entries_.end()) {
        *same = session;
    } else {
        // Room is made before the append: from 32 entries one goes, leaving 31 plus the new one.
        // The oldest may be the very record awaiting a reply, so onReply has to cope with not
        // finding it.
        while (entries_.size() >= MAX_SESSIONS)
            entries_.erase(entries_.begin());
        entries_.push_back(session);
    }
    deps_.files.writePending(entries_);
    record["submitted"] = true;
    lastQueuedSessionId = id;
    // No timer is started while a reply is awaited, because a second upload would overwrite
    // awaiting_.
    if (!awaiting_)
        deps_.startSubmitTimer(SUBMIT_MS);
    return true;
}

void UploadQueue::submitLapData()
{
    deps_.cancelSubmitTimer();
    if (entries_.empty())
        return;
    // The record stays in entries_ during the upload, so a failed connection leaves it queued. The
    // callback keeps its own pointer, which still identifies the record when the entries have
    // shifted meanwhile.
    const SessionRecord sent = entries_.front();
    awaiting_ = sent;
    deps_.send(SessionFiles::uploadBody(*sent), [this, sent](int status) { onReply(sent, status); });
}

void UploadQueue::onReply(const SessionRecord& sent, int status)
{
    // The client has logged the status and the reply body.
    awaiting_.reset();
    deps_.cancelSubmitTimer();
    // A 400 removes the record just as a 200 does, so a body the service rejects cannot block the
    // ones behind it.
    if (status == 200 || status == 400) {
        refused_ = 0;
        cancelSignInTimer();
        const auto it = std::find(entries_.begin(), entries_.end(), sent);
        if (it != entries_.end()) {
            entries_.erase(it);
            deps_.files.writePending(entries_);
        }
        if (!entries_.empty())
            deps_.startSubmitTimer(SUBMIT_MS);
    } else if (status == 401) {
        refusedSignIn();
    } else if (status == -1) {
        logLine("VLCloud:submitLapData_onResponse -1 Connection Failed, retrying in 1 minute..");
        deps_.startSubmitTimer(RETRY_MS);
    }
}

void UploadQueue::refusedSignIn()
{
    // Only a 200 or 400 reply or the user's own sign-in clears this count. A successful automatic
    // sign-in does not, which keeps a service that accepts the sign-in but refuses the upload from
    // causing an endless loop.
    ++refused_;
    constexpr int tries = static_cast<int>(std::size(SIGN_IN_RETRY_MS));
    if (refused_ > tries) {
        logLine("VLCloud:submitLapData_onResponse 401 Authentication Failure, " + std::to_string(tries) +
                " sign-ins in a row refused, uploads rest");
        return;
    }
    // The count is 1 to 3 here, so the index stays within 0 to 2; a fourth refusal has already
    // returned above.
    const std::int64_t delay = SIGN_IN_RETRY_MS[refused_ - 1];
    if (delay == 0) {
        if (deps_.signInAgain())
            logLine("VLCloud:submitLapData_onResponse 401 Authentication Failure, retrying authentication");
        else
            logLine("VLCloud:submitLapData_onResponse 401 Authentication Failure, no credentials found to retry "
                    "authentication");
        return;
    }
    logLine("VLCloud:submitLapData_onResponse 401 Authentication Failure, retrying authentication in " +
            std::to_string(delay) + " ms");
    cancelSignInTimer();
    signInTimer_ = deps_.time.start(delay, [this] {
        // The timer has fired, so its id is cleared before anything else could try to cancel it.
        signInTimer_ = 0;
        if (!deps_.signInAgain())
            logLine("VLCloud:submitLapData_onResponse 401 Authentication Failure, no credentials found to retry "
                    "authentication");
    });
}

void UploadQueue::userSignedIn()
{
    // A retry still waiting would start another sign-in beside the user's, so it is cancelled
    // along with the count.
    refused_ = 0;
    cancelSignInTimer();
}

void UploadQueue::cancelSignInTimer()
{
    if (signInTimer_ != 0)
        deps_.time.cancel(signInTimer_);
    signInTimer_ = 0;
}

} // namespace velkor::cloud
