#pragma once

#include "app/AtomicFile.h"

#include <nlohmann/json.hpp>

#include <QByteArray>
#include <QString>

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace velkor::cloud {

/// A session record (the session in progress, or a queued one): shared between the recorder and the queue, so a
/// queued entry is the very record the recorder goes on changing until it starts the next session.
using SessionRecord = std::shared_ptr<nlohmann::json>;

/// The one writer of the two cloud files in the documents folder and of the upload body. The session file is
/// rewritten at every update: it is replaced by a rename alone (a kill leaves the old or the new file, never a
/// torn one; a power cut may lose the last updates). The queue file changes rarely and holds what must never be
/// lost: it is replaced through AtomicFile, which syncs the data before the rename.
class SessionFiles
{
public:
    static constexpr const char* SESSION_FILE = "vlcloud_session.json";
    static constexpr const char* PENDING_FILE = "vlcloud_pending.json";

    explicit SessionFiles(const QString& documentsDir);

    /// What a load found.
    enum class Found
    {
        Missing,
        Undecodable, ///< exists, but not in the expected form (the empty session file included)
        Loaded,
    };

    /// Reads the session file: the record when it holds a JSON object. A non-empty file that is no object is
    /// kept as "<name>.bad" before the next write replaces it; the empty file is "no session", not damage.
    Found loadSession(SessionRecord& out);
    /// Reads the queue file: its records when it is an object whose `Sessions` array holds any. A file that is
    /// not JSON, not an object, or whose `Sessions` is no array is kept as "<name>.bad" before it is replaced.
    Found loadPending(std::vector<SessionRecord>& out, bool& wasEmpty);

    /// Writes the session file (the empty text for none); false (and a log line) when it could not be saved.
    bool writeSession(const nlohmann::json* session);
    /// Writes the queue file: {"Sessions": [...], "utf8": "äö"}, each record with `submitted` false.
    bool writePending(const std::vector<SessionRecord>& sessions);

    /// The JSON text of one record, as the session file holds it.
    static std::string recordText(const nlohmann::json& record);
    /// The upload body of one record: its text, re-encoded from ISO-8859-1 to UTF-8 for "PCARS" and "RF2".
    static std::string uploadBody(const nlohmann::json& record);
    /// Each byte taken as an ISO-8859-1 character and written in UTF-8.
    static std::string latin1ToUtf8(const std::string& text);

    const QString& sessionPath() const { return sessionPath_; }
    const QString& pendingPath() const { return pending_.path(); }

    /// The session file's text of `record`, the same as recordText, reusing the text of the laps and results
    /// that did not change since the last call (the record is rewritten at every update, and most of it stays).
    std::string sessionText(const nlohmann::json& record);

private:
    /// The text of each element of one array as last written, with the value it was made from.
    struct ArrayText
    {
        std::vector<std::pair<nlohmann::json, std::string>> items;
    };
    static void appendArray(const nlohmann::json& array, ArrayText& cache, std::string& out);

    bool replaceByRename(const QByteArray& content);

    QString sessionPath_;
    bool sessionDamaged_ = false;
    ArrayText lapText_;
    ArrayText resultText_;
    AtomicFile pending_;
};

} // namespace velkor::cloud
