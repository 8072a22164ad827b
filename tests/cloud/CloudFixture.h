/*
 * Runs the web client and the Qt HTTP layer against two scripted services on the loopback network
 * and turns the client's callbacks into plain blocking calls. A test scripts replies on a service,
 * then calls a helper, which sends the request and runs the event loop until the callback has come
 * or 3000 ms have passed. The settings and the token are shared with the client, so a test can
 * change them between two calls without building a new one. When a test ends, the network must not
 * have refused a request.
 */
#pragma once

#include "app/ConfigManager.h"
#include "cloud/CloudWebClient.h"
#include "platform/QtHttpClient.h"
#include "support/LogCapture.h"
#include "support/web/FakeWebService.h"
#include "support/web/LoopbackNetworkAccess.h"

#include <nlohmann/json.hpp>

#include <QNetworkProxy>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace velkor::cloud::testing {

/// A device identifier as the client would send it (any 32 hex digits serve the request tests).
inline const std::string TEST_DEVICE_ID = "0123456789abcdef0123456789abcdef";

/// What a version check or device registration callback heard.
struct ReplyHeard
{
    // False by default, so a helper whose wait ran out does not hand back a success.
    bool ok = false;
    std::optional<nlohmann::json> reply;
    std::string message;
};

/// What a sign-in callback heard.
struct SignInHeard
{
    bool ok = false;
    std::string email;
    std::string message;
};

/// The web client over the tests' loopback network, with two fake services: A (127.0.0.1) as the production
/// endpoint and B (127.0.0.2) as the development endpoint.
class CloudFixture : public ::testing::Test
{
protected:
    // Far below the 3000 ms that the helpers wait, so a hanging service ends as the client's own
    // time-out with a callback and not as a failed wait.
    static constexpr int TIMEOUT_MS = 400;

    CloudFixture()
    {
        // A proxy configured on the machine could otherwise take the requests meant for the
        // loopback services.
        QNetworkProxy::setApplicationProxy(QNetworkProxy::NoProxy);
        EXPECT_TRUE(a.listening() && b.listening());
        config = std::make_unique<ConfigManager>(dir.path(), [] { return 0; });
        config->setValue(keys::CloudServiceEndpoint, a.address());
        config->setValue(keys::CloudDevelopmentEndpoint, b.address());
        makeClient();
    }

    /// A new client on the current settings (the old one goes first).
    void makeClient(int timeoutMs = TIMEOUT_MS)
    {
        // The client was given a reference to the HTTP layer, so it must be destroyed before that
        // layer is replaced on the next line.
        client.reset();
        http = std::make_unique<platform::QtHttpClient>(&network, timeoutMs);
        client = std::make_unique<CloudWebClient>(CloudClientDeps{*config, *http, "linux", "test 1.0",
                                                                  [this] {
                                                                      // Counting the calls lets a test see whether and how
                                                                      // often the client asked for the identifier.
                                                                      ++deviceIdMade;
                                                                      return TEST_DEVICE_ID;
                                                                  },
                                                                  [this] { return token; }, [] { return 1767000000; }});
    }

    /// Calls the version check and waits for its answer.
    ReplyHeard checkForUpdates()
    {
        std::optional<ReplyHeard> heard;
        client->CheckForUpdates([&](bool ok, const std::optional<nlohmann::json>& reply, const std::string& message) {
            heard = ReplyHeard{ok, reply, message};
        });
        EXPECT_TRUE(test::runUntil([&] { return heard.has_value(); }, 3000));
        // After a wait that ran out the test has already failed, but it goes on with a default
        // value instead of reading an empty optional.
        return heard.value_or(ReplyHeard{});
    }

    ReplyHeard validateDevice(const std::string& name = "Pit wall", bool primary = true)
    {
        std::optional<ReplyHeard> heard;
        client->ValidateDevice(
            [&](bool ok, const std::optional<nlohmann::json>& reply, const std::string& message) {
                heard = ReplyHeard{ok, reply, message};
            },
            name, primary);
        EXPECT_TRUE(test::runUntil([&] { return heard.has_value(); }, 3000));
        return heard.value_or(ReplyHeard{});
    }

    SignInHeard authenticate(const std::string& email = "me@example.com", const std::string& pwd = "secret")
    {
        std::optional<SignInHeard> heard;
        client->authenticate(
            [&](bool ok, const std::string& e, const std::string& message) {
                heard = SignInHeard{ok, e, message};
            },
            email, pwd);
        EXPECT_TRUE(test::runUntil([&] { return heard.has_value(); }, 3000));
        return heard.value_or(SignInHeard{});
    }

    int submit(const std::string& body)
    {
        std::optional<int> status;
        client->submitLapData(body, [&](int s) { status = s; });
        EXPECT_TRUE(test::runUntil([&] { return status.has_value(); }, 3000));
        // -2 means that the callback never came, which keeps it apart from the -1 that the client
        // reports for a request without a reply.
        return status.value_or(-2);
    }

    void TearDown() override { EXPECT_TRUE(network.refused.empty()); }

    test::LogCapture log;
    QTemporaryDir dir;
    test::FakeWebService a{"127.0.0.1"};
    test::FakeWebService b{"127.0.0.2"};
    test::LoopbackNetworkAccess network;
    std::unique_ptr<ConfigManager> config;
    // Read through a lambda whenever the client asks, so setting it affects the existing client.
    std::optional<std::string> token;
    int deviceIdMade = 0;
    // Declared after the network and before the client. Members are destroyed in reverse order, so
    // the client goes before the HTTP layer, and that before the network it points to.
    std::unique_ptr<platform::QtHttpClient> http;
    std::unique_ptr<CloudWebClient> client;
};

} // namespace velkor::cloud::testing
