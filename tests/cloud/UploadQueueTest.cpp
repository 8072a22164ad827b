// The upload queue over real files in a temporary folder, a stepped clock and a recording sender.

#include "cloud/UploadQueue.h"
#include "app/ConfigManager.h"
#include "cloud/SessionFiles.h"
#include "model/SettingsKeys.h"
#include "platform/FakeTimeSource.h"
#include "support/LogCapture.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace velkor::cloud {
namespace {

// Checks how finished sessions are queued, saved to disk, sent and removed again according to the
// reply. session() builds a record the queue accepts, and each test spoils or extends the fields
// it cares about. The fixture stands in for the timer, the sign-in and the sender: it notes what
// the queue asks for and keeps the reply callbacks. A test therefore moves the upload on itself,
// by calling submitLapData() and then running the stored callback with a status.
SessionRecord session(std::int64_t id, const std::string& game = "F12017")
{
    return std::make_shared<nlohmann::json>(nlohmann::json{
        {"sessionID", id},
        {"sessionType", 1},
        {"valid", true},
        {"submitted", false},
        {"gameInterface", game},
        {"playerNameB64", "QQ=="},
        {"lapData", nlohmann::json::array({{{"lap", 1}, {"lapTime", "80.000"}}})},
        {"resultsData", nlohmann::json::array()},
    });
}

// Requested upload timers are just noted in `timers` and never fire. Delayed sign-ins, in
// contrast, run off `time` and happen when a test advances it.
class UploadQueueTest : public ::testing::Test
{
protected:
    // `config` has to exist before make(), which dereferences it.
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        config = std::make_unique<ConfigManager>(dir.path(), [] { return 0; });
        make();
    }

    // Starts a new queue over the same folder, as after a restart. Files on disk and the recorded
    // timers, bodies and replies stay, so tests clear those they compare.
    void make(const QString& folder = {})
    {
        // The old queue was built on `*files`, so it must go before the next line replaces that
        // object.
        queue.reset();
        files = std::make_unique<SessionFiles>(folder.isEmpty() ? dir.path() : folder);
        queue = std::make_unique<UploadQueue>(UploadQueueDeps{
            *config, time, *files, [this](std::int64_t ms) { timers.push_back(ms); }, [this] { ++cancels; },
            [this] {
                ++signIns;
                // False plays the case where no stored credentials are found.
                return credentials;
            },
            [this](const std::string& body, std::function<void(int)> done) {
                bodies.push_back(body);
                // Kept instead of called, which leaves the upload waiting until a test runs the
                // callback.
                replies.push_back(std::move(done));
            }});
    }

    QByteArray fileText(const char* name) const
    {
        QFile file(QDir(dir.path()).filePath(name));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
    nlohmann::json pendingFile() const
    {
        // With exceptions off, a missing or broken file gives a discarded value, so a comparison
        // fails instead of the test throwing.
        return nlohmann::json::parse(fileText(SessionFiles::PENDING_FILE).toStdString(), nullptr, false);
    }
    void writeFile(const char* name, const QByteArray& text)
    {
        QFile file(QDir(dir.path()).filePath(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(text);
    }
    /// Sends the head and answers it.
    void sendAndAnswer(int status)
    {
        queue->submitLapData();
        ASSERT_FALSE(replies.empty());
        // Taken out of the vector before it runs, so a send started by the reply could add to
        // `replies` without moving the callback being executed.
        auto done = std::move(replies.back());
        replies.pop_back();
        done(status);
    }

    // Members are destroyed in reverse order: the queue goes before the files, clock and config it
    // was built on, and the folder goes last.
    QTemporaryDir dir;
    std::unique_ptr<ConfigManager> config;
    platform::FakeTimeSource time;
    std::unique_ptr<SessionFiles> files;
    std::unique_ptr<UploadQueue> queue;
    std::vector<std::int64_t> timers;
    int cancels = 0;
    int signIns = 0;
    bool credentials = true;
    std::vector<std::string> bodies;
    std::vector<std::function<void(int)>> replies;
    test::LogCapture log;
};

TEST_F(UploadQueueTest, QueueingChecksTheRecordAndKeepsTheNewest32)
{
    // Refused: no type, no laps or results, not valid, submitted already.
    auto untyped = session(1);
    (*untyped)["sessionType"] = 0;
    auto empty = session(2);
    (*empty)["lapData"] = nlohmann::json::array();
    auto invalid = session(3);
    (*invalid)["valid"] = false;
    auto sent = session(4);
    (*sent)["submitted"] = true;
    for (const SessionRecord& s : {untyped, empty, invalid, sent})
        EXPECT_FALSE(queue->queueCompletedSession(s));
    EXPECT_TRUE(log.contains("[VLCLOUD] existing session already submitted, no need to resubmit."));
    EXPECT_EQ(queue->size(), 0u);

    // Queues ids 101 to 133, one more than fits, so 101 is dropped and 102 becomes the head.
    for (int i = 1; i <= 33; ++i)
        ASSERT_TRUE(queue->queueCompletedSession(session(100 + i)));
    ASSERT_EQ(queue->size(), 32u);
    EXPECT_EQ(queue->entries().front()->value("sessionID", 0), 102);
    const nlohmann::json onDisk = pendingFile();
    ASSERT_EQ(onDisk["Sessions"].size(), 32u);
    EXPECT_EQ(onDisk["Sessions"][0]["sessionID"], 102);
    EXPECT_EQ(onDisk["utf8"], "\xC3\xA4\xC3\xB6");
    EXPECT_EQ(queue->lastQueuedSessionId, 133);
    // Queueing asks for an upload in 2000 ms when no reply is awaited.
    EXPECT_EQ(timers.back(), 2000);
}

TEST_F(UploadQueueTest, EmptyPlayerNameAndSubmittedFlagOnDisk)
{
    auto s = session(7);
    (*s)["playerNameB64"] = "";
    ASSERT_TRUE(queue->queueCompletedSession(s));
    // The default name is written into the caller's own record, not just into the saved copy.
    EXPECT_EQ((*s)["playerNameB64"], "UGxheWVy");
    EXPECT_TRUE((*s)["submitted"].get<bool>());
    // The two copies differ on purpose of the check: the flag in memory makes a second queueing of
    // the same record fail, while the file keeps false.
    EXPECT_FALSE(pendingFile()["Sessions"][0]["submitted"].get<bool>());
    EXPECT_EQ(pendingFile()["Sessions"][0]["playerNameB64"], "UGxheWVy");

    // With the setting filled in, an empty name becomes "Ann" in base64 instead of the built-in
    // default.
    config->setValue(keys::DefaultPlayerName, "Ann");
    auto other = session(8);
    (*other)["playerNameB64"] = "";
    ASSERT_TRUE(queue->queueCompletedSession(other));
    EXPECT_EQ((*other)["playerNameB64"], "QW5u");
}

TEST_F(UploadQueueTest, OneWaitingEntryPerSessionButALaterStateFollowsOneOnItsWay)
{
    auto a = session(1);
    auto b = session(2);
    ASSERT_TRUE(queue->queueCompletedSession(a));
    ASSERT_TRUE(queue->queueCompletedSession(b));
    (*a)["submitted"] = false; // the session went on
    // Clearing the flag gets the record past the check for submitted sessions. As a is still
    // waiting, its entry is reused and keeps its place ahead of b.
    ASSERT_TRUE(queue->queueCompletedSession(a));
    ASSERT_EQ(queue->size(), 2u);
    EXPECT_EQ(queue->entries()[0], a);

    // While a's upload waits for its reply, a later state of a is appended and no timer is started.
    timers.clear();
    queue->submitLapData();
    ASSERT_TRUE(queue->awaitingReply());
    (*a)["submitted"] = false;
    (*a)["lapData"].push_back({{"lap", 2}, {"lapTime", "81.000"}});
    // The entry on its way can't take the new lap any more, so the queue becomes a, b, later a.
    ASSERT_TRUE(queue->queueCompletedSession(a));
    EXPECT_EQ(queue->size(), 3u);
    // The pending reply decides when the next upload starts; a timer now could start a second one
    // beside it.
    EXPECT_TRUE(timers.empty());
    replies.back()(200);
    replies.clear();
    // The first entry of a went; b and the later a remain, and the next upload follows in 2000 ms.
    ASSERT_EQ(queue->size(), 2u);
    EXPECT_EQ(queue->entries()[0], b);
    EXPECT_EQ(queue->entries()[1], a);
    EXPECT_EQ(timers, std::vector<std::int64_t>{2000});
    sendAndAnswer(200);
    // The first answer removed b, so this sends the later a. Its body must hold the second lap's
    // time.
    queue->submitLapData();
    EXPECT_NE(bodies.back().find("81.000"), std::string::npos);
}

TEST_F(UploadQueueTest, RepliesByStatus)
{
    struct Case
    {
        int status;
        // `left` counts the entries remaining of two, and `timers` holds the delays asked for
        // after the reply.
        std::size_t left;
        std::vector<std::int64_t> timers;
        const char* line;
    };
    // 200 and 400 both remove the head and go on after 2000 ms, so a record the service rejects
    // can't block the rest. The other statuses keep both entries: -1 retries in a minute, 500
    // starts no timer, and 401 leaves the restart to the sign-in.
    const std::vector<Case> cases = {
        {200, 1, {2000}, nullptr},
        {400, 1, {2000}, nullptr},
        {-1, 2, {60000}, "VLCloud:submitLapData_onResponse -1 Connection Failed, retrying in 1 minute.."},
        {500, 2, {}, nullptr},
        {401, 2, {}, "VLCloud:submitLapData_onResponse 401 Authentication Failure, retrying authentication"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.status);
        // The queue starts empty although the previous case left its file behind, because
        // loadPendingData() isn't called.
        make();
        ASSERT_TRUE(queue->queueCompletedSession(session(1)));
        ASSERT_TRUE(queue->queueCompletedSession(session(2)));
        // Drops the delays noted while queueing, leaving those caused by the reply.
        timers.clear();
        sendAndAnswer(c.status);
        EXPECT_FALSE(queue->awaitingReply());
        EXPECT_EQ(queue->size(), c.left);
        EXPECT_EQ(pendingFile()["Sessions"].size(), c.left);
        EXPECT_EQ(timers, c.timers);
        if (c.line) {
            EXPECT_TRUE(log.contains(c.line));
        }
    }

    // The record sent moved (an older one was dropped) or is gone: the reply removes that record or nothing.
    make();
    ASSERT_TRUE(queue->queueCompletedSession(session(1)));
    queue->submitLapData();
    // Adding 32 records pushes out session 1 while its reply is pending.
    for (int i = 2; i <= 33; ++i)
        ASSERT_TRUE(queue->queueCompletedSession(session(i)));
    ASSERT_EQ(queue->entries().front()->value("sessionID", 0), 2);
    replies.back()(200);
    // Session 1 is no longer there, so its 200 must not remove session 2, the new head.
    EXPECT_EQ(queue->size(), 32u);

    make();
    ASSERT_TRUE(queue->queueCompletedSession(session(1)));
    ASSERT_TRUE(queue->queueCompletedSession(session(2)));
    auto moved = queue->entries()[1];
    (*queue).submitLapData(); // sends 1
    auto first = std::move(replies.back());
    replies.clear();
    first(200);
    // Compares pointers: the same record object moved up to the head.
    EXPECT_EQ(queue->entries().front(), moved);
}

TEST_F(UploadQueueTest, SignInsAfterRefusedUploadsAreCapped)
{
    ASSERT_TRUE(queue->queueCompletedSession(session(1)));
    sendAndAnswer(401);
    EXPECT_EQ(signIns, 1); // at once
    // The second refusal in a row has to wait: the sign-in comes after exactly 60000 ms, checked
    // one millisecond before and at the limit. The third waits 120000 ms.
    sendAndAnswer(401);
    EXPECT_EQ(signIns, 1);
    time.advance(59999);
    EXPECT_EQ(signIns, 1);
    time.advance(1);
    EXPECT_EQ(signIns, 2);
    sendAndAnswer(401);
    time.advance(119999);
    EXPECT_EQ(signIns, 2);
    time.advance(1);
    EXPECT_EQ(signIns, 3);
    sendAndAnswer(401);
    // After three sign-ins without success a fourth refusal schedules none, even ten minutes
    // later. The session itself stays queued.
    time.advance(10 * 60000);
    EXPECT_EQ(signIns, 3);
    EXPECT_EQ(queue->size(), 1u);

    // A sign-in of the user's starts the count again; so does a 200.
    queue->userSignedIn();
    sendAndAnswer(401);
    // The count was reset, so this sign-in comes at once again.
    EXPECT_EQ(signIns, 4);
    sendAndAnswer(200);
    EXPECT_EQ(queue->refusedInARow(), 0);

    credentials = false;
    // The 200 above emptied the queue, so a new record is needed for something to be sent.
    ASSERT_TRUE(queue->queueCompletedSession(session(2)));
    sendAndAnswer(401);
    EXPECT_TRUE(log.contains(
        "VLCloud:submitLapData_onResponse 401 Authentication Failure, no credentials found to retry authentication"));
}

TEST_F(UploadQueueTest, LoadingTheQueueFile)
{
    const std::string two = R"({"Sessions":[{"sessionID":1},{"sessionID":2}],"utf8":"x"})";
    struct Case
    {
        std::optional<QByteArray> file;
        const char* line;
        std::size_t loaded;
        bool bad;
    };
    // In turn: no file, two sessions, a valid empty list, text cut off midway, an array at the
    // top, and `Sessions` as an object. The last three can't be used as a queue and must be set
    // aside as a ".bad" file.
    const std::vector<Case> cases = {
        {std::nullopt, "vlCloud_persistSessionData No pending session data found", 0, false},
        {QByteArray::fromStdString(two), "vlCloud_persistSessionData 2 Existing pending session submissions loaded", 2,
         false},
        {QByteArray(R"({"Sessions":[]})"), "vlCloud_persistSessionData 0 Existing pending session submissions loaded",
         0, false},
        {QByteArray("{\"Sessions\":[{\"sess"),
         "vlCloud_persistSessionData 0 Existing pending session submissions "
         "loaded",
         0, true},
        {QByteArray("[1,2]"), "vlCloud_persistSessionData 0 Existing pending session submissions loaded", 0, true},
        {QByteArray(R"({"Sessions":{"a":1}})"),
         "vlCloud_persistSessionData 0 Existing pending session submissions loaded", 0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        QFile::remove(QDir(dir.path()).filePath(SessionFiles::PENDING_FILE));
        // A ".bad" file left by an earlier case would falsify the check for the next one.
        QFile::remove(QDir(dir.path()).filePath(QString(SessionFiles::PENDING_FILE) + ".bad"));
        if (c.file)
            writeFile(SessionFiles::PENDING_FILE, *c.file);
        // Several cases expect the same line, so one logged earlier would hide a missing one.
        log.lines.clear();
        make();
        queue->loadPendingData();
        EXPECT_TRUE(log.contains(c.line));
        EXPECT_EQ(queue->size(), c.loaded);
        EXPECT_EQ(QFile::exists(QDir(dir.path()).filePath(QString(SessionFiles::PENDING_FILE) + ".bad")), c.bad);
        if (c.bad) {
            QFile bad(QDir(dir.path()).filePath(QString(SessionFiles::PENDING_FILE) + ".bad"));
            ASSERT_TRUE(bad.open(QIODevice::ReadOnly));
            // The unusable file is kept byte for byte, so its contents aren't lost when the queue
            // file is rewritten.
            EXPECT_EQ(bad.readAll(), *c.file);
        }
        if (c.loaded == 0) {
            // Whenever nothing was loaded, a fresh empty queue file is written, even if there was
            // none before.
            EXPECT_EQ(pendingFile(), nlohmann::json::parse(R"({"Sessions":[],"utf8":"äö"})"));
        }
        EXPECT_TRUE(timers.empty()); // loading starts no upload
    }
}

TEST_F(UploadQueueTest, UnwritableFolderKeepsTheQueueInMemory)
{
    // On Linux no folder can be created under /proc, so each save fails. Queueing must still
    // succeed, with the failure showing up in the log alone.
    make("/proc/velkor-no-such-folder");
    ASSERT_TRUE(queue->queueCompletedSession(session(1)));
    EXPECT_TRUE(log.contains("vlCloud_persistSessionData Could not save lPendingSubmit to disk!"));
    EXPECT_EQ(queue->size(), 1u);
    EXPECT_FALSE(files->writeSession(session(1).get()));
    EXPECT_TRUE(log.contains("vlCloud_persistSessionData - Could not save lSessionData to disk!"));
}

TEST_F(UploadQueueTest, BodiesOfLatin1GamesAreReEncoded)
{
    // Bytes up to 7F stay as they are; each higher one becomes two, E4 turning into C3 A4 and FF
    // into C3 BF.
    EXPECT_EQ(SessionFiles::latin1ToUtf8("a\xE4\x7F\xFF"), "a\xC3\xA4\x7F\xC3\xBF");
    for (const char* game : {"PCARS", "RF2", "F12017"}) {
        SCOPED_TRACE(game);
        auto s = session(1, game);
        (*s)["note"] = "\xC3\xA4"; // the record's text holds the bytes C3 A4
        const std::string text = SessionFiles::recordText(*s);
        const std::string body = SessionFiles::uploadBody(*s);
        // F12017 text goes out unchanged. For the other two games each byte is read as a Latin-1
        // character, so C3 A4 becomes C3 83 C2 A4.
        if (std::string(game) == "F12017")
            EXPECT_EQ(body, text);
        else
            EXPECT_EQ(body, SessionFiles::latin1ToUtf8(text));
        EXPECT_NE(body.find(std::string(game) == "F12017" ? "\xC3\xA4" : "\xC3\x83\xC2\xA4"), std::string::npos);
    }
}

TEST_F(UploadQueueTest, FilesReadBackAreWrittenAgainByteIdentical)
{
    auto a = session(1);
    (*a)["trackLen"] = 5891.3;
    (*a)["startingTempAmbient"] = 21.4;
    ASSERT_TRUE(queue->queueCompletedSession(a));
    ASSERT_TRUE(queue->queueCompletedSession(session(2)));
    ASSERT_TRUE(files->writeSession(a.get()));
    // Both texts are taken before the reload, because the writes below go to the same two files.
    const QByteArray pending = fileText(SessionFiles::PENDING_FILE);
    const QByteArray current = fileText(SessionFiles::SESSION_FILE);

    make();
    queue->loadPendingData();
    SessionRecord back;
    // Fractions such as 5891.3 go through parsing and writing here, so a change in how numbers are
    // printed would show in the comparison.
    ASSERT_EQ(files->loadSession(back), SessionFiles::Found::Loaded);
    ASSERT_TRUE(files->writePending(queue->entries()));
    ASSERT_TRUE(files->writeSession(back.get()));
    EXPECT_EQ(fileText(SessionFiles::PENDING_FILE), pending);
    EXPECT_EQ(fileText(SessionFiles::SESSION_FILE), current);
}

TEST_F(UploadQueueTest, SessionTextReusingUnchangedPartsIsTheWholeText)
{
    auto s = session(1);
    (*s)["resultsData"] = nlohmann::json::array({{{"position", 1}, {"driverNameB64", "QQ=="}}, {{"position", 2}}});
    // Each step changes, adds or removes laps or results; the text must always be the record's own.
    const std::vector<std::function<void(nlohmann::json&)>> steps = {
        [](nlohmann::json&) {},
        [](nlohmann::json& r) {
            r["lapData"].push_back({{"lap", 2}, {"lapTime", "81.000"}});
        },
        [](nlohmann::json& r) { r["lapData"][0]["fuelUsage"] = 3.0; },
        [](nlohmann::json& r) { std::swap(r["resultsData"][0], r["resultsData"][1]); },
        [](nlohmann::json& r) { r["resultsData"].erase(1); },
        [](nlohmann::json& r) { r["resultsData"] = nlohmann::json::array(); },
        [](nlohmann::json& r) { r["submitted"] = true; },
        [](nlohmann::json& r) { r["lapData"] = "not an array"; },
    };
    // The steps build on one another, so their order matters: the swap needs both results, and
    // erase(1) leaves one for the step that empties the list.
    for (std::size_t i = 0; i < steps.size(); ++i) {
        SCOPED_TRACE(i);
        steps[i](*s);
        // `files` is the same object throughout, so any part it wrongly kept from an earlier step
        // would differ from the text built afresh by recordText().
        EXPECT_EQ(files->sessionText(*s), SessionFiles::recordText(*s));
    }
}

} // namespace
} // namespace velkor::cloud
