// Sessions recorded from the real hub reach the fake web service on 127.0.0.1.

#include "RecorderFixture.h"

#include "cloud/SessionRecorder.h"

namespace velkor::cloud::testing {
namespace {

using test::WebReply;

class SessionUpload : public RecorderFixture
{
protected:
    /// Three laps of F1 2017 practice.
    void threeLaps()
    {
        select(INTERFACE_F12017);
        driving(1);
        t().pos = 2;
        update();
        for (int lap = 1; lap <= 3; ++lap) {
            timed(lap, 85.5 + lap, 30.001, 27.456, 28.043 + lap);
            nextLap(lap + 1);
        }
    }
    /// Steps the clock and lets the replies of the service arrive.
    void advance(std::int64_t ms)
    {
        time.advance(ms);
        settle(200);
    }
    std::vector<test::RecordedRequest> uploads() const
    {
        std::vector<test::RecordedRequest> out;
        for (const auto& r : a.requests())
            if (r.path() == CloudWebClient::SAVE_LAP_DATA_PATH)
                out.push_back(r);
        return out;
    }
};

TEST_F(SessionUpload, QueuedAtSessionChangeAndSentAfterASignInAgain)
{
    a.script("POST", CloudWebClient::TOKEN_PATH, {tokenReply(), tokenReply()});
    a.script("POST", CloudWebClient::SAVE_LAP_DATA_PATH, {WebReply::json(401, "{}"), WebReply::json(200, "{}")});
    recording();
    ASSERT_EQ(signIn(), (Heard{true, EMAIL, ""}));
    threeLaps();
    const SessionRecord recorded = manager->recorder().session();
    core->triggerModelEvent("SessionChangePending");
    core->triggerModelEvent("SessionChange");
    ASSERT_EQ(fileJson(SessionFiles::PENDING_FILE)["Sessions"].size(), 1u);
    EXPECT_NE(manager->recorder().session(), recorded);

    advance(2000); // upload, 401, sign-in again, its success starts the timer anew
    EXPECT_TRUE(log.contains("VLCloud:submitLapData_onResponse 401 Authentication Failure, retrying authentication"));
    EXPECT_EQ(a.requests().size(), 3u); // sign-in, upload, sign-in again; no upload yet
    advance(2000);
    const auto sent = uploads();
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(sent[1].header("Authorization"), "Bearer " + TOKEN);
    const nlohmann::json body = nlohmann::json::parse(sent[1].body);
    EXPECT_EQ(body, *recorded);
    ASSERT_EQ(body["lapData"].size(), 3u);
    for (const nlohmann::json& lap : body["lapData"]) {
        const std::string text =
            SessionRecorder::checkText(body["sessionID"], lap["lap"], lap["position"], lap["sector1"], lap["sector2"],
                                       lap["sector3"], lap["lapTime"]);
        EXPECT_EQ(lap["checksum"], std::to_string(SessionRecorder::checksumHash(text, 5381, 2147483647)) + "-" + text +
                                       "-" + std::to_string(START));
    }
    EXPECT_TRUE(fileJson(SessionFiles::PENDING_FILE)["Sessions"].empty());
}

TEST_F(SessionUpload, IdleTicksQueueAQuietSessionAndAgainAfterAFurtherLap)
{
    a.script("POST", CloudWebClient::TOKEN_PATH, tokenReply());
    a.script("POST", CloudWebClient::SAVE_LAP_DATA_PATH, WebReply::json(200, "{}"));
    recording();
    ASSERT_EQ(signIn(), (Heard{true, EMAIL, ""}));
    threeLaps();
    advance(30000); // an update came since the last tick
    EXPECT_TRUE(uploads().empty());
    advance(30000);
    EXPECT_EQ(fileJson(SessionFiles::SESSION_FILE)["submitted"], true);
    advance(2000);
    ASSERT_EQ(uploads().size(), 1u);
    advance(60000); // queued already, no lap since
    EXPECT_EQ(uploads().size(), 1u);

    // The player drives on: the next quiet period queues the session with its fourth lap.
    timed(4, 90, 30, 30, 30);
    nextLap(5);
    advance(60000);
    advance(2000);
    const auto sent = uploads();
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(nlohmann::json::parse(sent[1].body)["lapData"].size(), 4u);
}

TEST_F(SessionUpload, OfflineRetriesKeepOneEntry)
{
    recording();
    config->setValue(keys::CloudServiceEndpoint, "http://127.0.0.1:1"); // nothing listens there
    threeLaps();
    manager->recorder().queueCompletedSession();
    for (int i = 0; i < 3; ++i) {
        advance(i == 0 ? 2000 : 60000);
        test::runUntil([&] { return log.contains("-1 Connection Failed"); }, 2000);
    }
    // The session goes on and is queued again while offline: still one entry.
    timed(4, 90, 30, 30, 30);
    nextLap(5);
    manager->recorder().queueCompletedSession();
    EXPECT_EQ(manager->uploads().size(), 1u);
    EXPECT_EQ(fileJson(SessionFiles::PENDING_FILE)["Sessions"][0]["lapData"].size(), 4u);
}

} // namespace
} // namespace velkor::cloud::testing
