// The hand check of the real keychain: skipped unless VELKOR_REAL_KEYCHAIN=1 is set, inside a session with an
// unlocked keyring (README, "The cloud account's keychain"). Two runs of the account on the system keychain: the
// second finds what the first stored, as the login page's fields would show it.

#include "AccountFixture.h"
#include "cloud/KeychainSecretStore.h"

namespace velkor::cloud::testing {
namespace {

class RealKeychain : public AccountFixture
{
protected:
    void SetUp() override
    {
        AccountFixture::SetUp();
        if (!qEnvironmentVariableIsSet("VELKOR_REAL_KEYCHAIN"))
            GTEST_SKIP() << "set VELKOR_REAL_KEYCHAIN=1 inside a session with an unlocked keyring";
    }

    /// A manager on the session's keychain, under a service name of the check's own.
    void makeKeychainManager()
    {
        manager.reset();
        manager = std::make_unique<VLCloudManager>(
            CloudDeps{*app, *hub, globals, natives.services()},
            std::make_unique<platform::QtHttpClient>(&network, 2000), QByteArray("test-machine"),
            std::make_shared<KeychainSecretStore>(QStringLiteral("velkor-hand-check")));
    }
};

TEST_F(RealKeychain, SignInRestartFieldsFilledLogoutRestart)
{
    makeKeychainManager();
    EXPECT_FALSE(manager->credentialsInMemoryOnly()) << "the keychain did not answer";
    a.script("POST", CloudWebClient::TOKEN_PATH, tokenReply());
    EXPECT_TRUE(signIn().ok);
    settle(500); // the writes go out behind the cache

    makeKeychainManager(); // restart
    EXPECT_FALSE(manager->credentialsInMemoryOnly());
    EXPECT_EQ(manager->getUserPassword(), (StoredCredentials{EMAIL, PASSWORD}));
    std::cout << "after a restart the login page would show \"" << manager->getUserPassword().email
              << "\" and a password of " << manager->getUserPassword().password.size() << " characters\n";

    // Signed in again with the filled fields, then out: the e-mail stays, the password is the empty text.
    const StoredCredentials filled = manager->getUserPassword();
    EXPECT_TRUE(signIn(filled.email, filled.password).ok);
    EXPECT_TRUE(logOut());
    settle(500);
    makeKeychainManager();
    EXPECT_EQ(manager->getUserPassword(), (StoredCredentials{EMAIL, ""}));
    EXPECT_FALSE(log.contains("kept in memory"));
    for (const std::string& line : log.lines) {
        if (line.find("keychain") != std::string::npos)
            std::cout << line << "\n";
    }
}

} // namespace
} // namespace velkor::cloud::testing
