// Killed while it rewrites the session file, the recording tool leaves both files whole; the next start loads
// the queued session and uploads it after a sign-in.

#include "RecorderFixture.h"

#include <QProcess>

#include <random>
#include <thread>

namespace velkor::cloud::testing {
namespace {

using test::WebReply;

using SessionKill = RecorderFixture;

// Each of the five runs starts from no files, kills the tool in the middle of its writing, and
// then plays the next start of the app up to the upload.
TEST_F(SessionKill, FilesSurviveAKillAtARandomMoment)
{
    std::random_device device;
    // The seed goes into the failure trace, so the delays of a failed run can be drawn again.
    const unsigned seed = device();
    std::mt19937 random(seed);
    SCOPED_TRACE("seed " + std::to_string(seed));
    const QString session = documentsFile(SessionFiles::SESSION_FILE);
    const QString pending = documentsFile(SessionFiles::PENDING_FILE);
    for (int run = 0; run < 5; ++run) {
        SCOPED_TRACE(run);
        // The manager of the previous run goes first, so none is alive while its files are
        // removed.
        manager.reset();
        for (const QString& path : {session, pending, session + ".bad", pending + ".bad"})
            QFile::remove(path);

        QProcess tool;
        tool.start(VELKOR_KILLTEST_TOOL, {dir->path()});
        ASSERT_TRUE(tool.waitForStarted(5000));
        QByteArray output;
        // The marker may arrive split over several reads, so the output is collected. The loop
        // also ends when the tool exits or stays silent for ten seconds, which the ASSERT below
        // catches.
        while (!output.contains("queued\n") && tool.waitForReadyRead(10000))
            output += tool.readAllStandardOutput();
        ASSERT_TRUE(output.contains("queued\n"));
        std::this_thread::sleep_for(std::chrono::milliseconds(std::uniform_int_distribution<int>(1, 150)(random)));
        tool.kill(); // SIGKILL
        ASSERT_TRUE(tool.waitForFinished(5000));

        // A missing file reads as null and a torn one as a discarded value, so is_object() fails
        // for both.
        EXPECT_TRUE(fileJson(SessionFiles::SESSION_FILE).is_object());
        const nlohmann::json onDisk = fileJson(SessionFiles::PENDING_FILE);
        ASSERT_TRUE(onDisk.is_object());
        ASSERT_EQ(onDisk["Sessions"].size(), 1u);
        EXPECT_FALSE(QFile::exists(session + ".bad"));
        EXPECT_FALSE(QFile::exists(pending + ".bad"));

        log.lines.clear();
        a.script("POST", CloudWebClient::TOKEN_PATH, tokenReply());
        a.script("POST", CloudWebClient::SAVE_LAP_DATA_PATH, WebReply::json(200, "{}"));
        // The service keeps the requests of earlier runs. Two more are expected from here: the
        // sign-in and then the upload, which is why back() is the upload.
        const std::size_t before = a.requests().size();
        recording();
        EXPECT_TRUE(log.contains("vlCloud_persistSessionData 1 Existing pending session submissions loaded"));
        EXPECT_TRUE(log.contains("vlCloud_persistSessionData Existing in progress unsubmitted session loaded"));
        ASSERT_EQ(signIn(), (Heard{true, EMAIL, ""}));
        time.advance(2000);
        ASSERT_TRUE(a.waitForRequests(before + 2, 3000));
        const test::RecordedRequest& upload = a.requests().back();
        EXPECT_EQ(upload.path(), CloudWebClient::SAVE_LAP_DATA_PATH);
        const nlohmann::json body = nlohmann::json::parse(upload.body);
        EXPECT_EQ(body["sessionID"], START);
        EXPECT_EQ(body["lapData"].size(), 3u);
        settle(100);
        // The queue on disk must be empty again once the service has accepted the session.
        EXPECT_TRUE(fileJson(SessionFiles::PENDING_FILE)["Sessions"].empty());
    }
}

} // namespace
} // namespace velkor::cloud::testing
