/*
 * Loads and stores two JSON files, one holding a single session record and one holding a list of
 * queued records, and builds the text uploaded for a record. Loading sorts a file into missing,
 * undecodable or loaded and remembers damage, so the loads belong before the first write: only
 * they can tell the writers to set the old content aside. The single record passes through
 * sessionText and replaceByRename, while the list is dumped whole and handed to the AtomicFile.
 */
#include "cloud/SessionFiles.h"

#include "base/Log.h"
#include "cloud/JsonField.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cstdio>

namespace velkor::cloud {

namespace {

// Exceptions are off, so malformed text, the empty text included, comes back as nullopt. Valid
// JSON of any kind passes, a bare 3 for instance, so the callers check the shape themselves.
std::optional<nlohmann::json> decode(const QByteArray& text)
{
    nlohmann::json value = nlohmann::json::parse(text.begin(), text.end(), nullptr, false);
    if (value.is_discarded())
        return std::nullopt;
    return value;
}

} // namespace

SessionFiles::SessionFiles(const QString& documentsDir)
    : sessionPath_(QDir(documentsDir).filePath(SESSION_FILE)), pending_(QDir(documentsDir).filePath(PENDING_FILE))
{}

SessionFiles::Found SessionFiles::loadSession(SessionRecord& out)
{
    // The caller's pointer is null after every outcome but Loaded.
    out.reset();
    // A kill between writing and renaming leaves the temporary behind.
    QFile::remove(sessionPath_ + ".tmp");
    QFile file(sessionPath_);
    if (!file.exists())
        return Found::Missing;
    if (!file.open(QIODevice::ReadOnly))
        return Found::Undecodable;
    const QByteArray text = file.readAll();
    const std::optional<nlohmann::json> value = decode(text);
    if (!value || !value->is_object()) {
        // The empty file is how "no session" is written; anything else is kept before it is replaced.
        sessionDamaged_ = !text.trimmed().isEmpty();
        return Found::Undecodable;
    }
    out = std::make_shared<nlohmann::json>(*value);
    return Found::Loaded;
}

SessionFiles::Found SessionFiles::loadPending(std::vector<SessionRecord>& out, bool& wasEmpty)
{
    out.clear();
    wasEmpty = false;
    pending_.removeStaleTemporaries();
    const std::optional<QByteArray> text = pending_.read();
    if (!text) {
        // No text while the file exists means that it could not be read, which counts as damage
        // and not as a missing file.
        if (QFile::exists(pending_.path())) {
            pending_.markDamaged();
            return Found::Undecodable;
        }
        return Found::Missing;
    }
    const std::optional<nlohmann::json> value = decode(*text);
    if (!value || !value->is_object() || !value->contains("Sessions") || !(*value)["Sessions"].is_array()) {
        pending_.markDamaged();
        return Found::Undecodable;
    }
    for (const nlohmann::json& record : (*value)["Sessions"]) {
        if (record.is_object())
            out.push_back(std::make_shared<nlohmann::json>(record));
    }
    if (out.empty()) {
        // An empty array is just rewritten; records that are no objects are kept aside.
        if (!(*value)["Sessions"].empty())
            pending_.markDamaged();
        // Set for [] and for [1, 2] alike: no usable record was found although the file had the
        // right outline.
        wasEmpty = true;
        return Found::Undecodable;
    }
    return Found::Loaded;
}

std::string SessionFiles::recordText(const nlohmann::json& record)
{
    // Text stays unescaped UTF-8 on one line. The replace handler puts U+FFFD for bytes that are
    // not valid UTF-8, where the default handler would throw.
    return record.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

// The cache is matched by place and checked by value: when one lap of ten changed, one is dumped
// again and nine texts are reused.
void SessionFiles::appendArray(const nlohmann::json& array, ArrayText& cache, std::string& out)
{
    out.push_back('[');
    if (cache.items.size() > array.size())
        cache.items.resize(array.size());
    for (std::size_t i = 0; i < array.size(); ++i) {
        const nlohmann::json& item = array[i];
        if (i >= cache.items.size())
            cache.items.emplace_back(item, recordText(item));
        else if (cache.items[i].first != item)
            cache.items[i] = {item, recordText(item)};
        if (i > 0)
            out.push_back(',');
        out += cache.items[i].second;
    }
    out.push_back(']');
}

std::string SessionFiles::sessionText(const nlohmann::json& record)
{
    if (!record.is_object())
        return recordText(record);
    std::string out;
    // A size guess that only saves reallocations: 10 cached laps and 20 results reserve 12000 +
    // 100000 + 4096 = 116096 bytes.
    out.reserve(lapText_.items.size() * 1200 + resultText_.items.size() * 5000 + 4096);
    out.push_back('{');
    bool first = true;
    for (auto it = record.begin(); it != record.end(); ++it) {
        if (!first)
            out.push_back(',');
        first = false;
        // The key goes through the dumper as well, which quotes and escapes it.
        out += recordText(nlohmann::json(it.key()));
        out.push_back(':');
        if (it.key() == "lapData" && it->is_array())
            appendArray(*it, lapText_, out);
        else if (it.key() == "resultsData" && it->is_array())
            appendArray(*it, resultText_, out);
        else
            out += recordText(*it);
    }
    out.push_back('}');
    return out;
}

std::string SessionFiles::latin1ToUtf8(const std::string& text)
{
    std::string out;
    out.reserve(text.size() + text.size() / 8);
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x80) {
            out.push_back(c);
        } else {
            // Two bytes carry the eight bits: 0xE4 gives 0xC0 | 3 = 0xC3, then 0x80 | 0x24 = 0xA4.
            out.push_back(static_cast<char>(0xC0 | (byte >> 6)));
            out.push_back(static_cast<char>(0x80 | (byte & 0x3F)));
        }
    }
    return out;
}

std::string SessionFiles::uploadBody(const nlohmann::json& record)
{
    std::string body = recordText(record);
    const std::string game = field(record, "gameInterface", std::string());
    if (game == "PCARS" || game == "RF2")
        body = latin1ToUtf8(body);
    return body;
}

// Every failure returns before the rename has taken effect, so the old session file stays in
// place.
bool SessionFiles::replaceByRename(const QByteArray& content)
{
    if (sessionDamaged_) {
        // QFile::copy refuses an existing target, so an earlier copy goes first. The flag falls
        // only after a successful copy; until then each write fails and the next one tries again.
        const QString bad = AtomicFile::badPath(sessionPath_);
        QFile::remove(bad);
        if (!QFile::copy(sessionPath_, bad))
            return false;
        sessionDamaged_ = false;
    }
    const QString temporary = sessionPath_ + ".tmp";
    QDir().mkpath(QFileInfo(sessionPath_).absolutePath());
    {
        QFile file(temporary);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
            return false;
        // A short write or a failed flush, as on a full disk, must not reach the rename.
        if (file.write(content) != content.size() || !file.flush()) {
            file.close();
            QFile::remove(temporary);
            return false;
        }
    }
    // rename(2) replaces the old file in one step; QFile::rename would refuse an existing target.
    if (std::rename(QFile::encodeName(temporary).constData(), QFile::encodeName(sessionPath_).constData()) != 0) {
        QFile::remove(temporary);
        return false;
    }
    return true;
}

bool SessionFiles::writeSession(const nlohmann::json* session)
{
    // Zero bytes stand for no session, and loadSession does not take them for damage.
    const QByteArray content = session ? QByteArray::fromStdString(sessionText(*session)) : QByteArray();
    if (!replaceByRename(content)) {
        logLine("vlCloud_persistSessionData - Could not save lSessionData to disk!");
        return false;
    }
    return true;
}

bool SessionFiles::writePending(const std::vector<SessionRecord>& sessions)
{
    nlohmann::json table = nlohmann::json::object();
    nlohmann::json list = nlohmann::json::array();
    for (const SessionRecord& record : sessions) {
        // The record is shared with the recorder, so the flag is changed on a copy. The pointers
        // must not be null.
        nlohmann::json copy = *record;
        copy["submitted"] = false;
        list.push_back(std::move(copy));
    }
    table["Sessions"] = std::move(list);
    table["utf8"] = "\xC3\xA4\xC3\xB6";
    const std::string text = table.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    if (pending_.write(QByteArrayView(text.data(), static_cast<qsizetype>(text.size()))) !=
        AtomicFile::WriteResult::Written) {
        logLine("vlCloud_persistSessionData Could not save lPendingSubmit to disk!");
        return false;
    }
    return true;
}

} // namespace velkor::cloud
