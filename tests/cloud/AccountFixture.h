#pragma once

// The cloud account over the real hub and settings store, a stepped clock, a secret store in memory and the fake
// web service on 127.0.0.1 (production) and 127.0.0.2 (development).

#include "app/AppRig.h"

#include "app/FrameContext.h"
#include "cloud/OldCredentialForm.h"
#include "cloud/VLCloudManager.h"
#include "model/SettingsKeys.h"
#include "platform/NativeServices.h"
#include "platform/QtHttpClient.h"
#include "platform/SecretStore.h"
#include "support/LogCapture.h"
#include "support/web/FakeWebService.h"
#include "support/web/LoopbackNetworkAccess.h"

#include <QByteArray>
#include <QFile>
#include <QNetworkProxy>

#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace velkor {
/// Failure messages name the e-mail and only the length of the password.
inline void PrintTo(const StoredCredentials& c, std::ostream* os)
{
    *os << "(\"" << c.email << "\", a password of " << c.password.size() << " characters)";
}
} // namespace velkor

namespace velkor::cloud::testing {

inline const std::string EMAIL = "driver@example.com";
/// The test password and token: neither may reach a log line or a file.
inline const std::string PASSWORD = "Pw-Secret-7&x";
inline const std::string TOKEN = "tok-Secret-9";

/// The old settings form of `text` as earlier versions wrote it: every byte shifted up, then Base64.
inline std::string oldForm(const std::string& text, const CredentialOffsets& offsets)
{
    QByteArray shifted;
    for (std::size_t i = 0; i < text.size(); ++i)
        shifted.push_back(static_cast<char>(static_cast<unsigned char>(text[i]) + offsets[i % offsets.size()]));
    return shifted.toBase64().toStdString();
}

inline CredentialOffsets defaultOffsets()
{
    return *credentialOffsets(keys::OldCredentialOffsets.fallback);
}

/// What a sign-in callback heard.
struct Heard
{
    bool ok = false;
    std::string email;
    std::string message;
    bool operator==(const Heard&) const = default;
};

inline test::WebReply tokenReply(const std::string& token = TOKEN, int delayMs = 0)
{
    return test::WebReply::json(200, R"({"access_token":")" + token +
                                         R"(","token_type":"bearer","expires_in":1209599,"userName":"x"})")
        .after(delayMs);
}

inline test::WebReply refusal(const std::string& words = "The user name or password is incorrect.", int delayMs = 0)
{
    return test::WebReply::json(400, R"({"error":"invalid_grant","error_description":")" + words + R"("})")
        .after(delayMs);
}

class AccountFixture : public test::AppRig
{
protected:
    static constexpr int BOUND_MS = 150;

    void SetUp() override
    {
        AppRig::SetUp();
        QNetworkProxy::setApplicationProxy(QNetworkProxy::NoProxy);
        ASSERT_TRUE(a.listening() && b.listening());
        build();
        config->setValue(keys::CloudServiceEndpoint, a.address());
        config->setValue(keys::CloudDevelopmentEndpoint, b.address());
    }

    void TearDown() override
    {
        manager.reset();
        const std::string base64 = QByteArray::fromStdString(PASSWORD).toBase64().toStdString();
        QFile file(dir->path() + "/" + ConfigManager::SettingsFileName);
        const std::string settings = file.open(QIODevice::ReadOnly) ? file.readAll().toStdString() : std::string();
        for (const std::string& secret : {PASSWORD, base64, TOKEN}) {
            EXPECT_EQ(settings.find(secret), std::string::npos) << secret << " in the settings file";
            EXPECT_FALSE(log.contains(secret)) << secret << " in the log";
        }
        EXPECT_TRUE(network.refused.empty());
    }

    /// A new manager (the old one goes first) on the same settings and secret store.
    VLCloudManager& makeManager(int boundMs = BOUND_MS)
    {
        manager.reset();
        manager = std::make_unique<VLCloudManager>(CloudDeps{*app, *hub, globals, natives.services()},
                                                   std::make_unique<platform::QtHttpClient>(&network, 2000),
                                                   QByteArray("test-machine"), secrets, boundMs);
        manager->setUploadQueueHooks(
            UploadQueueHooks{[this] { return queued; }, [this] { ++idleTicks; }, [this] { ++submits; }});
        return *manager;
    }

    /// Signs in through the page's path (with a callback) and waits for the result.
    Heard signIn(const std::string& email = EMAIL, const std::string& pwd = PASSWORD)
    {
        std::optional<Heard> heard;
        manager->authenticate(
            [&](bool ok, const std::string& e, const std::string& m) {
                heard = Heard{ok, e, m};
            },
            email, pwd);
        EXPECT_TRUE(test::runUntil([&] { return heard.has_value(); }, 3000));
        return heard.value_or(Heard{false, "no answer", ""});
    }

    /// Logs out and tells whether the callback ran (true, "") before logout returned.
    bool logOut()
    {
        std::optional<bool> heard;
        manager->logout([&](bool ok, const std::string& message) { heard = ok && message.empty(); });
        return heard.value_or(false);
    }

    /// Runs the event loop until the service has had `count` requests and their replies are handled.
    void settle(int ms = 300)
    {
        test::runUntil([] { return false; }, ms);
    }

    /// The e-mail and password the secret store holds (none for an entry it does not hold).
    std::optional<StoredCredentials> inStore() const
    {
        const auto e = secrets->entries.find(CloudCredentials::EMAIL_ENTRY);
        const auto p = secrets->entries.find(CloudCredentials::PASSWORD_ENTRY);
        if (e == secrets->entries.end() || p == secrets->entries.end())
            return std::nullopt;
        return StoredCredentials{e->second, p->second};
    }

    test::LogCapture log;
    test::FakeWebService a{"127.0.0.1"};
    test::FakeWebService b{"127.0.0.2"};
    test::LoopbackNetworkAccess network;
    FrameContext globals;
    platform::FakeNativeServices natives{"/nonexistent/velkor-test"};
    std::shared_ptr<platform::MemorySecretStore> secrets = std::make_shared<platform::MemorySecretStore>();
    std::size_t queued = 0;
    int idleTicks = 0;
    int submits = 0;
    std::unique_ptr<VLCloudManager> manager;
};

} // namespace velkor::cloud::testing
