// Where the credentials live between runs: the secret store, the old settings form, and memory when there is no
// keychain. Each case runs one manager, then a second on the same settings and store ("the next run").

#include "AccountFixture.h"

#include <QTimer>

namespace velkor::cloud::testing {
namespace {

using nlohmann::json;

// Credentials::run gives service A a fresh token reply for each SignIn and Refused step; Logout
// sends none through a script.
enum class Step
{
    SignIn,  // accepted
    Refused, // a sign-in the service refuses
    Logout,
};

// One row of the table. The old values are json and not strings, so that a row can leave a key
// unset with null or store a value of the wrong type, such as the number 42.
struct CredentialCase
{
    const char* name;
    json oldEmail;    // "VLCLU" before the first run (null: not set)
    json oldPassword; // "VLCLP"
    std::vector<Step> steps;
    // Expected with and without a keychain. With one, the secret store must hold this same pair
    // too, provided that the last step was a sign-in or a logout.
    StoredCredentials thisRun; // getUserPassword after the steps
    // Used only in the pass with a keychain; in the other pass the next manager must come up with
    // the empty pair.
    StoredCredentials nextRun; // ... of the next manager, with a keychain
    // Compared after the steps of the first run. The next manager must report nobody logged in for
    // every row.
    std::optional<std::string> loggedIn;
};

class Credentials : public AccountFixture
{
protected:
    // Plays the steps in order. The reply is scripted right before the sign-in that needs it, and
    // each step's own result is checked, so a broken row shows at the step that went wrong and not
    // only in the final comparison.
    void run(const std::vector<Step>& steps)
    {
        for (const Step step : steps) {
            if (step == Step::Logout) {
                EXPECT_TRUE(logOut());
                continue;
            }
            a.script("POST", CloudWebClient::TOKEN_PATH, step == Step::SignIn ? tokenReply() : refusal());
            EXPECT_EQ(
                signIn(step == Step::SignIn ? EMAIL : "other@example.com", step == Step::SignIn ? PASSWORD : "wrong")
                    .ok,
                step == Step::SignIn);
        }
    }
};

TEST_F(Credentials, Table)
{
    const CredentialOffsets offsets = defaultOffsets();
    const StoredCredentials none{"", ""};
    const StoredCredentials pair{EMAIL, PASSWORD};
    // In these rows a logout right after a sign-in keeps the e-mail and drops the password:
    // SignIn, Logout gives {EMAIL, ""}. A refused sign-in ends the login but leaves the remembered
    // pair alone, so SignIn, Refused still gives both values. A logout after that finds nobody
    // logged in and empties both.
    const std::vector<CredentialCase> cases = {
        {"fresh install", nullptr, nullptr, {}, none, none, std::nullopt},
        {"old form", oldForm(EMAIL, offsets), oldForm(PASSWORD, offsets), {}, pair, pair, std::nullopt},
        {"old form, e-mail only", oldForm(EMAIL, offsets), "", {}, {EMAIL, ""}, {EMAIL, ""}, std::nullopt},
        {"old value not Base64",
         "%%not base64%%",
         oldForm(PASSWORD, offsets),
         {},
         {"", PASSWORD},
         {"", PASSWORD},
         std::nullopt},
        // A byte below its offset: the first offset is above the byte 1.
        {"old value below its offset", QByteArray("\x01").toBase64().toStdString(), 42, {}, none, none, std::nullopt},
        {"sign-in", nullptr, nullptr, {Step::SignIn}, pair, pair, EMAIL},
        {"old form then sign-in",
         oldForm("old@example.com", offsets),
         oldForm("old-pw", offsets),
         {Step::SignIn},
         pair,
         pair,
         EMAIL},
        {"sign-in then logout", nullptr, nullptr, {Step::SignIn, Step::Logout}, {EMAIL, ""}, {EMAIL, ""}, std::nullopt},
        {"logout with nothing remembered",
         oldForm(EMAIL, offsets),
         oldForm(PASSWORD, offsets),
         {Step::Logout},
         none,
         none,
         std::nullopt},
        {"logout after a refused sign-in",
         nullptr,
         nullptr,
         {Step::SignIn, Step::Refused, Step::Logout},
         none,
         none,
         std::nullopt},
        {"sign-in then a refused one", nullptr, nullptr, {Step::SignIn, Step::Refused}, pair, pair, std::nullopt},
    };
    // The first run must give the same pair and login in both passes; only what the next run finds
    // may depend on the keychain.
    for (const bool keychain : {true, false}) {
        for (const CredentialCase& c : cases) {
            SCOPED_TRACE(std::string(c.name) + (keychain ? " / keychain" : " / no keychain"));
            restart();
            build();
            config->setValue(keys::CloudServiceEndpoint, a.address());
            // A new store for each row, so that entries of the row before cannot answer for this
            // one. It must be marked unavailable before makeManager, because the choice between
            // keychain and memory is already checked right after construction.
            secrets = std::make_shared<platform::MemorySecretStore>();
            secrets->unavailable = !keychain;
            // A null leaves the key absent, which the check further down tells apart from a key
            // that was emptied.
            if (!c.oldEmail.is_null())
                config->setValue(keys::OldCredentialEmail, c.oldEmail);
            if (!c.oldPassword.is_null())
                config->setValue(keys::OldCredentialPassword, c.oldPassword);
            log.lines.clear();

            makeManager();
            EXPECT_EQ(manager->credentialsInMemoryOnly(), !keychain);
            EXPECT_EQ(log.contains("kept in memory for this run only"), !keychain);
            // In the rows with old values both keys are set, and both must read "" afterwards,
            // even where the value could not be decoded, as with "%%not base64%%" or 42.
            if (!c.oldEmail.is_null() || !c.oldPassword.is_null()) {
                // Moved at construction, emptied at once.
                EXPECT_EQ(config->getValue(keys::OldCredentialEmail), json(""));
                EXPECT_EQ(config->getValue(keys::OldCredentialPassword), json(""));
            } else {
                EXPECT_EQ(config->getValue("VLCLU"), json(nullptr)) << "no old value is made up";
            }
            run(c.steps);
            EXPECT_EQ(manager->getUserPassword(), c.thisRun);
            EXPECT_EQ(manager->loggedIn(), c.loggedIn);
            // Rows without steps or with a refusal at the end are left out, as their last event is
            // not one that has to write. After a logout the empty text itself must be stored:
            // {EMAIL, ""} is a pair in the store, not a missing password entry.
            if (keychain && !c.steps.empty() && c.steps.back() != Step::Refused) {
                EXPECT_EQ(inStore(), std::optional<StoredCredentials>(c.thisRun)) << "both entries written";
            }

            // With a keychain the pair can now come only from the store, because the old keys were
            // emptied in the first run.
            makeManager();
            EXPECT_EQ(manager->getUserPassword(), keychain ? c.nextRun : none);
            // A remembered pair alone is not a login, so the new manager reports nobody and has no
            // idle timer running.
            EXPECT_EQ(manager->loggedIn(), std::nullopt);
            EXPECT_FALSE(manager->idleTimerRunning());
            if (!keychain) {
                EXPECT_TRUE(secrets->entries.empty());
            }
        }
    }
}

// An entry with the empty text counts as stored, not as missing. Otherwise the old form would
// bring back credentials that a logout had emptied. The old keys are cleared all the same, and the
// store sees no write because nothing is moved.
TEST_F(Credentials, AnEntryWrittenWithTheEmptyTextWinsOverTheOldForm)
{
    secrets->entries[CloudCredentials::EMAIL_ENTRY] = "";
    secrets->entries[CloudCredentials::PASSWORD_ENTRY] = "";
    config->setValue(keys::OldCredentialEmail, oldForm(EMAIL, defaultOffsets()));
    config->setValue(keys::OldCredentialPassword, oldForm(PASSWORD, defaultOffsets()));
    makeManager();
    EXPECT_EQ(manager->getUserPassword(), (StoredCredentials{"", ""}));
    EXPECT_EQ(config->getValue(keys::OldCredentialPassword), json(""));
    EXPECT_TRUE(secrets->writes.empty());
}

TEST_F(Credentials, TheShiftTableIsASetting)
{
    const CredentialOffsets mine{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16};
    json setting = json::array();
    for (const std::uint8_t o : mine)
        setting.push_back(o);
    config->setValue(keys::OldCredentialOffsets, setting);
    config->setValue(keys::OldCredentialEmail, oldForm(EMAIL, mine));
    config->setValue(keys::OldCredentialPassword, oldForm(PASSWORD, mine));
    makeManager();
    EXPECT_EQ(manager->getUserPassword(), (StoredCredentials{EMAIL, PASSWORD}));

    // A table that is not 16 byte offsets decodes nothing; the old values are emptied all the same.
    for (const json& bad : {json::array({1, 2, 3}), json("table"),
                            json::array({1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 256})}) {
        // The three tables fail for different reasons: too few numbers, no array at all, and
        // sixteen numbers of which the last, 256, does not fit a byte.
        SCOPED_TRACE(bad.dump());
        // The manager before the loop had a good table and could move the pair into the store.
        // Entries left there would win over the old form, and the empty pair expected below could
        // not come about.
        secrets->entries.clear();
        config->setValue(keys::OldCredentialOffsets, bad);
        config->setValue(keys::OldCredentialEmail, oldForm(EMAIL, mine));
        config->setValue(keys::OldCredentialPassword, oldForm(PASSWORD, mine));
        makeManager();
        EXPECT_EQ(manager->getUserPassword(), (StoredCredentials{"", ""}));
        EXPECT_EQ(config->getValue(keys::OldCredentialEmail), json(""));
        EXPECT_TRUE(log.contains("is not 16 byte offsets"));
    }
}

TEST_F(Credentials, TheStartWaitsForTheKeychainOnlyUpToItsBound)
{
    secrets->entries[CloudCredentials::EMAIL_ENTRY] = EMAIL;
    secrets->entries[CloudCredentials::PASSWORD_ENTRY] = PASSWORD;

    // An answer that comes on the event loop within the bound is taken.
    secrets->holdReads = true;
    // makeManager blocks until the store answers but keeps the event loop running, so this timer
    // fires inside the call and releases the held reads long before the 1000 ms are over.
    QTimer::singleShot(20, [this] { secrets->answerHeld(); });
    makeManager(1000);
    EXPECT_FALSE(manager->credentialsInMemoryOnly());
    EXPECT_EQ(manager->getUserPassword(), (StoredCredentials{EMAIL, PASSWORD}));

    // No answer in time: memory for this run; the late answer changes nothing.
    QElapsedTimer clock;
    clock.start();
    makeManager(BOUND_MS);
    // The lower limit shows that the manager waited its whole bound; the upper one leaves room for
    // a slow machine.
    EXPECT_GE(clock.elapsed(), BOUND_MS);
    EXPECT_LT(clock.elapsed(), 1500);
    EXPECT_TRUE(manager->credentialsInMemoryOnly());
    EXPECT_TRUE(log.contains("VLCloud: no keychain (no answer within 150 ms), the cloud credentials are kept in "
                             "memory for this run only"));
    // Releases the reads that the second manager gave up on. The store does hold EMAIL and
    // PASSWORD, so the empty pair on the next line shows that the answer was dropped.
    secrets->answerHeld();
    EXPECT_EQ(manager->getUserPassword(), (StoredCredentials{"", ""}));
    a.script("POST", CloudWebClient::TOKEN_PATH, tokenReply());
    // The store answers at once again from here on. That the old e-mail is still in it after the
    // sign-in is therefore due to the manager, which stays with memory once it has chosen it.
    secrets->holdReads = false;
    EXPECT_TRUE(signIn("new@example.com").ok);
    EXPECT_EQ(manager->getUserPassword(), (StoredCredentials{"new@example.com", PASSWORD}));
    EXPECT_EQ(secrets->entries[CloudCredentials::EMAIL_ENTRY], EMAIL) << "nothing written without a keychain";
}

TEST_F(Credentials, AFailedWriteIsALogLineAndTheRunKeepsTheCredentials)
{
    makeManager();
    // Switched on only after construction, so the manager starts with a working keychain and fails
    // at the write. Each of the two entries gets its own log line.
    secrets->refuseWrites = true;
    a.script("POST", CloudWebClient::TOKEN_PATH, tokenReply());
    EXPECT_TRUE(signIn().ok);
    EXPECT_TRUE(log.contains("VLCloud: the keychain did not store cloud-account-email: Access denied"));
    EXPECT_TRUE(log.contains("VLCloud: the keychain did not store cloud-account-password: Access denied"));
    EXPECT_EQ(manager->getUserPassword(), (StoredCredentials{EMAIL, PASSWORD}));
    EXPECT_EQ(inStore(), std::nullopt);
}

} // namespace
} // namespace velkor::cloud::testing
