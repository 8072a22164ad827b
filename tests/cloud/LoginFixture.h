#pragma once

// The cloud screens inside the assembled app (real frame, hub, screen loader and cloud manager) over a stepped
// clock, fake native services (alerts, URL opener), a recording device window and a keychain in memory; the cloud
// manager talks to the fake web service on 127.0.0.1 through the loopback-only network access, with a short
// time-out.

#include "main/AppHarness.h"

#include "app/CloudManager.h"
#include "cloud/CloudCredentials.h"
#include "cloud/LoginPage.h"
#include "cloud/VLCloudManager.h"
#include "platform/SecretStore.h"
#include "support/web/FakeWebService.h"
#include "support/web/LoopbackNetworkAccess.h"
#include "support/web/RunUntil.h"

#include <QLineEdit>
#include <QNetworkProxy>

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>

namespace velkor::cloud::testing {

inline const std::string LOGIN_EMAIL = "driver@example.com";
/// Must never reach a log line or the settings file.
inline const std::string LOGIN_PASSWORD = "Pw-Secret-7&x";

inline test::WebReply signedInReply(int delayMs = 0)
{
    return test::WebReply::json(
               200, R"({"access_token":"tok-Secret-9","token_type":"bearer","expires_in":1209599,"userName":"x"})")
        .after(delayMs);
}

inline test::WebReply refusedReply(const std::string& words = "The user name or password is incorrect.")
{
    return test::WebReply::json(400, R"({"error":"invalid_grant","error_description":")" + words + R"("})");
}

class LoginFixture : public ::testing::Test
{
protected:
    static constexpr int HTTP_TIMEOUT_MS = 600;

    void SetUp() override
    {
        QNetworkProxy::setApplicationProxy(QNetworkProxy::NoProxy);
        ASSERT_TRUE(web.listening());
    }

    void TearDown() override
    {
        EXPECT_TRUE(network.refused.empty());
        EXPECT_FALSE(t.log.contains(LOGIN_PASSWORD)) << "the password in the log";
    }

    /// A new app for the next case of a table (the old one goes first, after the checks of the case).
    void fresh()
    {
        EXPECT_FALSE(t.log.contains(LOGIN_PASSWORD)) << "the password in the log";
        t.~TestApp();
        new (&t) test::TestApp();
    }

    /// The app's parts with the cloud manager on the fake service.
    AppParts parts()
    {
        AppParts p = test::testParts();
        p.cloud = [this](const CloudDeps& deps) {
            return std::make_unique<VLCloudManager>(deps,
                                                    std::make_unique<platform::QtHttpClient>(&network, HTTP_TIMEOUT_MS),
                                                    QByteArray("test-machine"), secrets);
        };
        return p;
    }

    /// Starts the app with `settings` (the endpoints added) on `platform`.
    void start(nlohmann::json settings = nlohmann::json::object(), PlatformInfo platform = {})
    {
        settings["CloudServiceEndpoint"] = web.address();
        settings["CloudWebSite"] =
            settings.contains("CloudWebSite") ? settings["CloudWebSite"] : nlohmann::json("https://portal.example.com");
        for (const char* tip :
             {"notify_SwipeLiteHud", "notify_SwipeRacePage", "notify_ShiftBeep", "notify_WinAvailable"})
            settings[tip] = true;
        t.storeSettings(settings);
        t.start(std::move(platform), parts());
    }

    /// Credentials as an earlier run stored them.
    void storeCredentials(const std::string& email, const std::string& password)
    {
        secrets->entries[CloudCredentials::EMAIL_ENTRY] = email;
        secrets->entries[CloudCredentials::PASSWORD_ENTRY] = password;
    }

    LoginPage* page() const { return t.sceneAs<LoginPage>("loginPage"); }
    VLCloudManager& cloud() { return dynamic_cast<VLCloudManager&>(t.app->cloud()); }

    /// Types into the two fields.
    void type(const std::string& email, const std::string& password)
    {
        page()->emailField().setText(QString::fromStdString(email));
        page()->passwordField().setText(QString::fromStdString(password));
    }

    /// Steps the clock by `ms` in 16 ms frames (transitions step per frame).
    void advance(std::int64_t ms)
    {
        while (ms > 0) {
            const std::int64_t step = std::min<std::int64_t>(ms, 16);
            t.time.advance(step);
            ms -= step;
        }
    }

    /// Runs the event loop until `done` or `ms` passed (the web service's replies).
    template <typename Done> bool waitFor(Done done, int ms = 3000) { return test::runUntil(done, ms); }

    std::size_t tokenRequests() const
    {
        std::size_t n = 0;
        for (const test::RecordedRequest& r : web.requests())
            n += r.path() == "/token" ? 1 : 0;
        return n;
    }

    /// The latest sign-in request; null before one.
    const test::RecordedRequest* tokenRequest() const
    {
        const test::RecordedRequest* last = nullptr;
        for (const test::RecordedRequest& r : web.requests()) {
            if (r.path() == "/token")
                last = &r;
        }
        return last;
    }

    const platform::FakeAlertService::Alert* lastAlert() const
    {
        return t.fakes.alerts.alerts.empty() ? nullptr : &t.fakes.alerts.alerts.back();
    }

    test::FakeWebService web{"127.0.0.1"};
    test::LoopbackNetworkAccess network;
    std::shared_ptr<platform::MemorySecretStore> secrets = std::make_shared<platform::MemorySecretStore>();
    test::TestApp t;
};

} // namespace velkor::cloud::testing
