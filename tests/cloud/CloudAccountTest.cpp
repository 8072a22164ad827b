// The cloud account's sign-in and logout: their effects in order, the idle and upload timers on the stepped clock,
// overlapping sign-ins, and the app's own sign-in after a refused upload.

#include "AccountFixture.h"

namespace velkor::cloud::testing {
namespace {

using nlohmann::json;
using test::WebReply;

// Each test gets a manager on its own settings and an empty secret store. Network replies arrive
// in real time through the event loop, while the manager's timers move only with time.advance().
class Account : public AccountFixture
{
protected:
    // The base set-up must come first: it builds the app and hub the manager is made from and
    // points both endpoints at the fake services.
    void SetUp() override
    {
        AccountFixture::SetUp();
        makeManager();
    }

    /// The Authorization header of an upload sent now.
    std::string bearerNow()
    {
        // The token cannot be read directly, so a real upload is sent and its header inspected.
        // Each call adds one request to service a, which tests counting requests must allow for,
        // and it looks at production only.
        a.script("POST", CloudWebClient::SAVE_LAP_DATA_PATH, WebReply::json(200, "{}"));
        std::optional<int> status;
        manager->web().submitLapData("{}", [&](int s) { status = s; });
        EXPECT_TRUE(test::runUntil([&] { return status.has_value(); }, 3000));
        return a.requests().back().header("Authorization").value_or("");
    }
};

TEST_F(Account, ConstructionSendsNothingAndStartsNoTimer)
{
    // Waiting gives a request queued by the constructor the chance to go out; checking at once
    // could pass too early.
    settle(100);
    EXPECT_TRUE(a.requests().empty());
    EXPECT_EQ(time.pending(), 0u);
    EXPECT_EQ(manager->loggedIn(), std::nullopt);
    EXPECT_FALSE(manager->signInAgain()) << "nothing remembered";
    settle(100);
    EXPECT_TRUE(a.requests().empty());
}

TEST_F(Account, SuccessEffectsComeInTheirOrder)
{
    // A queue that is not empty is what makes a successful sign-in start the upload timer.
    queued = 2;
    a.script("POST", CloudWebClient::TOKEN_PATH, tokenReply());
    std::vector<std::string> seen;
    std::optional<Heard> heard;
    manager->authenticate(
        [&](bool ok, const std::string& e, const std::string& m) {
            heard = Heard{ok, e, m};
            // Token, stored credentials and the idle timer come first; the upload timer after the callback.
            EXPECT_EQ(manager->loggedIn(), EMAIL);
            EXPECT_EQ(inStore(), (StoredCredentials{EMAIL, PASSWORD}));
            EXPECT_TRUE(manager->idleTimerRunning());
            // This pins the order: were the upload timer started before the callback, it would
            // already be pending here.
            EXPECT_FALSE(manager->submitTimerPending());
            EXPECT_FALSE(log.contains("pending submissions exist"));
        },
        EMAIL, PASSWORD);
    ASSERT_TRUE(test::runUntil([&] { return heard.has_value(); }, 3000));
    EXPECT_EQ(*heard, (Heard{true, EMAIL, ""}));
    EXPECT_TRUE(log.contains("VLCloud:Authenticate pending submissions exist, starting submit timer"));
    EXPECT_EQ(bearerNow(), "Bearer " + TOKEN);

    // One millisecond short of the period nothing may fire, and the next one fires it once. The
    // timer is one-shot, so it is no longer pending afterwards.
    time.advance(VLCloudManager::SUBMIT_TIMER_MS - 1);
    EXPECT_EQ(submits, 0);
    time.advance(1);
    EXPECT_EQ(submits, 1);
    EXPECT_FALSE(manager->submitTimerPending());

    // An empty queue starts no upload and logs nothing.
    queued = 0;
    // The line logged by the first sign-in would otherwise still be found below.
    log.lines.clear();
    a.script("POST", CloudWebClient::TOKEN_PATH, tokenReply());
    EXPECT_TRUE(signIn().ok);
    EXPECT_FALSE(log.contains("pending submissions exist"));
    EXPECT_FALSE(manager->submitTimerPending());
}

TEST_F(Account, AStartedUploadTimerIsReplacedNotDoubled)
{
    queued = 1;
    manager->startSubmitTimer(60000);
    a.script("POST", CloudWebClient::TOKEN_PATH, tokenReply());
    EXPECT_TRUE(signIn().ok);
    // The first advance fires the timer the sign-in set. The second goes past the moment the 60000
    // ms timer was due, so a timer left running would raise the count to 2.
    time.advance(VLCloudManager::SUBMIT_TIMER_MS);
    EXPECT_EQ(submits, 1);
    time.advance(60000);
    EXPECT_EQ(submits, 1);
}

TEST_F(Account, FailureCallsBackThenForgetsTheRememberedKeepingTokenAndStore)
{
    a.script("POST", CloudWebClient::TOKEN_PATH, tokenReply());
    EXPECT_TRUE(signIn().ok);
    a.script("POST", CloudWebClient::TOKEN_PATH, refusal("Nope."));
    std::optional<Heard> heard;
    manager->authenticate(
        [&](bool ok, const std::string& e, const std::string& m) {
            heard = Heard{ok, e, m};
            // loggedIn() reports the remembered e-mail, not an accepted one: it already names the
            // new account while its refusal is being delivered.
            EXPECT_EQ(manager->loggedIn(), "other@example.com") << "forgotten only after the callback";
        },
        "other@example.com", "wrong");
    ASSERT_TRUE(test::runUntil([&] { return heard.has_value(); }, 3000));
    EXPECT_EQ(*heard, (Heard{false, "other@example.com", "Nope."}));
    EXPECT_EQ(manager->loggedIn(), std::nullopt);
    EXPECT_FALSE(manager->signInAgain()) << "nothing remembered";
    // This pair comes from the secret store, which a refusal does not touch, so the first account
    // is still there although nothing is remembered for a retry.
    EXPECT_EQ(manager->getUserPassword(), (StoredCredentials{EMAIL, PASSWORD}));
    EXPECT_EQ(bearerNow(), "Bearer " + TOKEN) << "the earlier token stays";
    EXPECT_TRUE(manager->idleTimerRunning()) << "the idle timer of the earlier sign-in runs on";
}

TEST_F(Account, TheIdleTimerRunsFromEachSuccessUntilLogout)
{
    a.script("POST", CloudWebClient::TOKEN_PATH, tokenReply());
    EXPECT_TRUE(signIn().ok);
    time.advance(VLCloudManager::IDLE_TIMER_MS * 2);
    EXPECT_EQ(idleTicks, 2);
    // Half a period passes before the second sign-in. A timer that was not restarted would tick
    // halfway through the next advance and make the count 3 too early.
    time.advance(VLCloudManager::IDLE_TIMER_MS / 2);
    EXPECT_TRUE(signIn().ok); // started anew: the next tick is a full period later
    time.advance(VLCloudManager::IDLE_TIMER_MS - 1);
    EXPECT_EQ(idleTicks, 2);
    time.advance(1);
    EXPECT_EQ(idleTicks, 3);
    // The queue is empty in this test, so no upload timer is pending and the one entry can only be
    // the idle timer.
    EXPECT_EQ(time.pending(), 1u) << "one idle timer, not two";

    EXPECT_TRUE(logOut());
    EXPECT_FALSE(manager->idleTimerRunning());
    time.advance(VLCloudManager::IDLE_TIMER_MS * 3);
    EXPECT_EQ(idleTicks, 3);
}

TEST_F(Account, LogoutCallsBackAtOnceSendsNothingAndASecondChangesNothing)
{
    // The queued item makes the sign-in start the upload timer, which the checks after the logout
    // need to find still pending.
    queued = 1;
    a.script("POST", CloudWebClient::TOKEN_PATH, tokenReply());
    config->setToggle(keys::DeviceConfirmed, true);
    EXPECT_TRUE(signIn().ok);
    manager->startTelemetryMonitor();
    const std::size_t sent = a.requests().size();

    EXPECT_TRUE(logOut());
    EXPECT_EQ(manager->loggedIn(), std::nullopt);
    // Logout keeps the e-mail and blanks only the password, in the store as well.
    EXPECT_EQ(manager->getUserPassword(), (StoredCredentials{EMAIL, ""}));
    EXPECT_EQ(inStore(), (StoredCredentials{EMAIL, ""}));
    // An upload after logout still carries an Authorization header, with a fixed placeholder in
    // place of the old token.
    EXPECT_EQ(bearerNow(), std::string("Bearer ") + CloudWebClient::NO_TOKEN);
    EXPECT_EQ(a.requests().size(), sent + 1) << "only the upload of bearerNow went out";
    // The device validation, the upload timer and the monitor are left as they are.
    EXPECT_EQ(config->getValue("DeviceConfirmed"), json(true));
    EXPECT_TRUE(manager->submitTimerPending());
    EXPECT_TRUE(manager->monitoring());

    EXPECT_TRUE(logOut());
    EXPECT_EQ(manager->getUserPassword(), (StoredCredentials{EMAIL, ""}));
    EXPECT_EQ(inStore(), (StoredCredentials{EMAIL, ""}));
    EXPECT_EQ(manager->loggedIn(), std::nullopt);
    EXPECT_EQ(a.requests().size(), sent + 1);
    EXPECT_EQ(config->getValue("DeviceConfirmed"), json(true));
}

TEST_F(Account, TheDeveloperSwitchSurvivesALogoutAndAnotherAccount)
{
    config->setValue(keys::CloudDeveloperAccount, "dev@example.com");
    // Both services would accept the sign-in, so a request to the wrong one shows up in the
    // request counts and not as a failed sign-in.
    for (test::FakeWebService* s : {&a, &b})
        s->script("POST", CloudWebClient::TOKEN_PATH, tokenReply());
    EXPECT_TRUE(signIn("dev@example.com").ok);
    EXPECT_TRUE(logOut());
    EXPECT_TRUE(signIn("someone@example.com").ok);
    // Signing in with the configured developer address selects the development endpoint. Neither
    // the logout nor an ordinary address switches back, so both requests reach b.
    EXPECT_EQ(manager->web().endpoint(), CloudWebClient::Endpoint::Development);
    EXPECT_TRUE(a.requests().empty());
    ASSERT_EQ(b.requests().size(), 2u);
    EXPECT_EQ(b.requests()[1].form().at("username"), "someone@example.com");
}

TEST_F(Account, TheRetryAfterALogoutSendsTheEmptyPasswordAndThenForgetsBoth)
{
    a.script("POST", CloudWebClient::TOKEN_PATH, tokenReply());
    EXPECT_TRUE(signIn().ok);
    EXPECT_TRUE(logOut());
    a.script("POST", CloudWebClient::TOKEN_PATH, refusal());
    // loggedIn() is already empty after a logout, yet the e-mail and blank password stay
    // remembered, so signInAgain() has a pair to send and returns true.
    ASSERT_TRUE(manager->signInAgain()) << "the empty password counts as remembered";
    ASSERT_TRUE(a.waitForRequests(2));
    // The retry has no callback to wait for, so the event loop runs on until the refusal has been
    // handled.
    settle(100);
    EXPECT_EQ(a.requests().back().form().at("username"), EMAIL);
    EXPECT_EQ(a.requests().back().form().at("password"), "");
    EXPECT_FALSE(manager->signInAgain()) << "both forgotten";
    EXPECT_EQ(manager->getUserPassword(), (StoredCredentials{EMAIL, ""})) << "the store keeps the logout's pair";
}

TEST_F(Account, TheRetryAloneSignsInAgainAndStartsTheUpload)
{
    // The replies are given out in order: tok-1 to the first sign-in and TOKEN to the retry, so
    // the header checked below tells whose token is held.
    a.script("POST", CloudWebClient::TOKEN_PATH, {tokenReply("tok-1"), tokenReply(TOKEN)});
    EXPECT_TRUE(signIn().ok);
    // Set only after the first sign-in, so a pending upload timer can come from the retry alone.
    // Its appearance also stands in for the callback a retry lacks.
    queued = 1;
    ASSERT_TRUE(manager->signInAgain());
    ASSERT_TRUE(a.waitForRequests(2));
    ASSERT_TRUE(test::runUntil([&] { return manager->submitTimerPending(); }, 2000));
    EXPECT_EQ(bearerNow(), "Bearer " + TOKEN);
    EXPECT_EQ(manager->loggedIn(), EMAIL);
}

TEST_F(Account, ARetryOnItsWayCannotUndoALogout)
{
    a.script("POST", CloudWebClient::TOKEN_PATH, {tokenReply("tok-1"), tokenReply(TOKEN, 200)});
    EXPECT_TRUE(signIn().ok);
    ASSERT_TRUE(manager->signInAgain());
    // The retry must have reached the service before the logout. Its reply is held back 200 ms,
    // and the 400 ms wait below lets it arrive afterwards.
    ASSERT_TRUE(a.waitForRequests(2));
    EXPECT_TRUE(logOut());
    settle(400);
    EXPECT_TRUE(log.contains("this result is not used"));
    EXPECT_EQ(manager->loggedIn(), std::nullopt);
    EXPECT_EQ(manager->getUserPassword(), (StoredCredentials{EMAIL, ""}));
    // A late success that was taken up would have started the idle timer again.
    EXPECT_FALSE(manager->idleTimerRunning());
}

struct OverlapCase
{
    bool retryFirst;   // the retry was started before the page's sign-in (with older credentials)
    bool retryOk;      // the service accepts the retry
    bool retryReplies; // ... and its reply comes first
    bool pageOk;
};

// Runs all 16 combinations of who starts first, who is answered first and which of the two is
// accepted. Whatever the retry does, the page's result alone decides the final state.
TEST_F(Account, ThePagesSignInIsNeverTakenOverByTheRetry)
{
    std::vector<OverlapCase> cases;
    for (const bool retryFirst : {false, true})
        for (const bool retryOk : {false, true})
            for (const bool retryReplies : {false, true})
                for (const bool pageOk : {false, true})
                    cases.push_back({retryFirst, retryOk, retryReplies, pageOk});
    for (const OverlapCase& c : cases) {
        SCOPED_TRACE(std::string(c.retryFirst ? "retry started first" : "page started first") +
                     (c.retryOk ? ", retry accepted" : ", retry refused") +
                     (c.retryReplies ? ", retry replies first" : ", page replies first") +
                     (c.pageOk ? ", page accepted" : ", page refused"));
        // A fresh store and manager keep one combination's credentials and timers out of the next.
        // The store is replaced first because makeManager() hands it to the new manager.
        secrets = std::make_shared<platform::MemorySecretStore>();
        makeManager();
        a.script("POST", CloudWebClient::TOKEN_PATH, tokenReply("tok-old"));
        // Without this earlier sign-in nothing would be remembered, and the retry-first cases
        // could not start their retry.
        ASSERT_TRUE(signIn("old@example.com", "old-pw").ok);

        const int slow = 150;
        // One reply comes at once and the other after 150 ms. With retryReplies set, the retry's
        // delay is 0 and the page's is 150.
        const WebReply retry = c.retryOk ? tokenReply("tok-retry", c.retryReplies ? 0 : slow)
                                         : refusal("retry refused", c.retryReplies ? 0 : slow);
        const WebReply page = c.pageOk ? tokenReply(TOKEN, c.retryReplies ? slow : 0)
                                       : refusal("page refused", c.retryReplies ? slow : 0);
        // Replies go out in order of arrival, so the list has to follow the order in which the two
        // sign-ins are started.
        a.script("POST", CloudWebClient::TOKEN_PATH,
                 c.retryFirst ? std::vector{retry, page} : std::vector{page, retry});
        // A list, not a single value, so that a second call of the page's callback would be
        // noticed.
        std::vector<Heard> heard;
        const auto startPage = [&] {
            manager->authenticate(
                [&](bool ok, const std::string& e, const std::string& m) {
                    heard.push_back({ok, e, m});
                },
                EMAIL, PASSWORD);
        };
        if (c.retryFirst) {
            ASSERT_TRUE(manager->signInAgain());
            ASSERT_TRUE(a.waitForRequests(2));
            startPage();
        } else {
            startPage();
            ASSERT_TRUE(a.waitForRequests(2));
            ASSERT_TRUE(manager->signInAgain());
        }
        ASSERT_TRUE(a.waitForRequests(3));
        ASSERT_TRUE(test::runUntil([&] { return !heard.empty(); }, 3000));
        // Runs 300 ms, twice the slow delay, so the later reply has also been handled before the
        // state is checked.
        settle(slow + 150);

        ASSERT_EQ(heard.size(), 1u) << "the page hears once, and only its own result";
        EXPECT_EQ(heard[0], (c.pageOk ? Heard{true, EMAIL, ""} : Heard{false, EMAIL, "page refused"}));
        if (c.pageOk) {
            EXPECT_EQ(manager->loggedIn(), EMAIL);
            EXPECT_EQ(inStore(), (StoredCredentials{EMAIL, PASSWORD}));
            EXPECT_EQ(manager->getUserPassword(), (StoredCredentials{EMAIL, PASSWORD}));
            // The token is checked only where the retry carries the old account. When the page
            // starts first, the retry follows with the page's own pair, so its token would belong
            // to the same account.
            if (c.retryFirst) {
                EXPECT_EQ(bearerNow(), "Bearer " + TOKEN) << "the older account's token never comes back";
            }
        } else {
            // This holds even where the retry was accepted: its success must not sign the user in
            // after the page was refused.
            EXPECT_EQ(manager->loggedIn(), std::nullopt);
        }
    }
}

} // namespace
} // namespace velkor::cloud::testing
