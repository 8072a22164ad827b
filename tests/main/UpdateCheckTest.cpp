#include "AppHarness.h"

#include "cloud/CloudWebClient.h"
#include "cloud/VLCloudManager.h"
#include "platform/QtHttpClient.h"
#include "support/web/FakeWebService.h"
#include "support/web/LoopbackNetworkAccess.h"

#include <QNetworkProxy>

namespace velkor {
namespace {

using test::TestApp;
using test::WebReply;

/// Main's parts with the cloud's requests kept to loopback.
AppParts loopbackParts(test::LoopbackNetworkAccess& network)
{
    AppParts parts = appParts();
    parts.cloud = [&network](const CloudDeps& deps) {
        return std::make_unique<cloud::VLCloudManager>(deps, std::make_unique<platform::QtHttpClient>(&network),
                                                       QByteArray("test-machine"),
                                                       std::make_shared<platform::MemorySecretStore>());
    };
    return parts;
}

TEST(UpdateCheck, TheStartedAppSendsOnlyTheVersionCheckToTheService)
{
    QNetworkProxy::setApplicationProxy(QNetworkProxy::NoProxy);
    test::LoopbackNetworkAccess network;
    test::FakeWebService service;
    service.script("GET", cloud::CloudWebClient::VERSION_PATH,
                   WebReply::json(200, R"({"MajorVersion":2,"MinorVersion":0,"Revision":14})"));
    TestApp t;
    t.storeSettings({{"CloudServiceEndpoint", service.address()}});
    t.start({}, loopbackParts(network));
    ASSERT_TRUE(test::runUntil([&] { return t.log.contains("No updates found"); }));
    test::runUntil([] { return false; }, 300); // anything else would have gone out by now
    ASSERT_EQ(service.requests().size(), 1u);
    const test::RecordedRequest& r = service.requests()[0];
    EXPECT_EQ(r.method, "GET");
    EXPECT_EQ(r.target, "/api/v1/Utils/GetVersion?appName=VELKOR&platform=linux");
    EXPECT_EQ(r.header("Accept-Language"), "en-US");
    EXPECT_EQ(r.header("Authorization"), std::nullopt);
    EXPECT_EQ(network.sent, std::vector<std::string>{service.address() + r.target});
    EXPECT_TRUE(network.refused.empty());
    EXPECT_TRUE(t.fakes.alerts.alerts.empty());
}

TEST(UpdateCheck, ANewerVersionFromTheWebServiceBringsUpTheOffer)
{
    QNetworkProxy::setApplicationProxy(QNetworkProxy::NoProxy);
    test::FakeWebService service;
    service.script(
        "GET", cloud::CloudWebClient::VERSION_PATH,
        WebReply::json(200,
                       R"({"MajorVersion":2,"MinorVersion":1,"Revision":0,"DownloadLink":"https://example.com/v"})"));
    TestApp t;
    t.storeSettings({{"CloudServiceEndpoint", service.address()}});
    t.start(); // main's own parts: Qt's network access with the default time-out
    ASSERT_TRUE(test::runUntil([&] { return !t.fakes.alerts.alerts.empty(); }));
    ASSERT_EQ(service.requests().size(), 1u);
    EXPECT_EQ(service.requests()[0].target, "/api/v1/Utils/GetVersion?appName=VELKOR&platform=linux");
    EXPECT_EQ(t.fakes.alerts.alerts[0].title, "Upgrade");
    t.fakes.alerts.press(2);
    EXPECT_EQ(t.fakes.opener.urls, std::vector<std::string>{"https://example.com/v"});
}

TEST(UpdateCheck, AnErrorStatusOrAReplyWithoutBodyIsAFailure)
{
    QNetworkProxy::setApplicationProxy(QNetworkProxy::NoProxy);
    for (const WebReply& reply : {WebReply::json(500, R"({"MajorVersion":9})"), WebReply::noBody(200)}) {
        SCOPED_TRACE(reply.status);
        test::LoopbackNetworkAccess network;
        test::FakeWebService service;
        service.script("GET", cloud::CloudWebClient::VERSION_PATH, reply);
        TestApp t;
        t.storeSettings({{"CloudServiceEndpoint", service.address()}});
        t.start({}, loopbackParts(network));
        // The slot takes the latest handler: the start-up's request answers here too unless its reply came in
        // before this call took the slot.
        int answers = 0;
        bool anySuccess = false;
        t.app->cloud().CheckForUpdates([&](bool success, const std::optional<nlohmann::json>& r, const std::string&) {
            ++answers;
            anySuccess = anySuccess || success || r.has_value();
        });
        ASSERT_TRUE(test::runUntil([&] { return answers >= 1 && service.requests().size() >= 2; }));
        test::runUntil([] { return false; }, 200); // a later answer of the start-up's request lands here too
        EXPECT_FALSE(anySuccess);
        EXPECT_TRUE(t.fakes.alerts.alerts.empty());
        // Both checks were sent. Qt's network access may send a request once more when the connection closes
        // before it read the reply (seen under load with the body-less reply), so more may arrive.
        EXPECT_GE(service.requests().size(), 2u);
    }
}

} // namespace
} // namespace velkor
