// Where the requests go (the endpoint in use and the developer switch), how callback slots share replies, and the
// safety limits of the HTTP layer: the time-out and redirects to another host.

#include "CloudFixture.h"

#include <QElapsedTimer>

namespace velkor::cloud::testing {
namespace {

using nlohmann::json;
using test::WebReply;

class CloudEndpoint : public CloudFixture
{
protected:
    // Gives A and B the same replies for the same four paths, so the only sign of where a request
    // went is which service recorded it.
    void scriptBoth()
    {
        for (test::FakeWebService* s : {&a, &b}) {
            s->script("POST", CloudWebClient::TOKEN_PATH,
                      WebReply::json(200, R"({"access_token":"t","userName":"u"})"));
            s->script("GET", CloudWebClient::VERSION_PATH, WebReply::json(200, R"({"MajorVersion":2})"));
            s->script("POST", CloudWebClient::VALIDATE_DEVICE_PATH, WebReply::json(200, "{}"));
            s->script("POST", CloudWebClient::SAVE_LAP_DATA_PATH, WebReply::json(200, "{}"));
        }
    }
};

TEST_F(CloudEndpoint, TheDeveloperSignInAndEveryLaterRequestGoToTheDevelopmentEndpoint)
{
    scriptBoth();
    config->setValue(keys::CloudDeveloperAccount, "dev@example.com");
    EXPECT_TRUE(authenticate("someone@example.com").ok);
    // The first e-mail does not match the developer setting, so it goes to A. It must remain A's
    // only request, which the count at the end checks again.
    ASSERT_EQ(a.requests().size(), 1u);
    EXPECT_EQ(client->endpoint(), CloudWebClient::Endpoint::Production);

    // The switch takes effect before this very sign-in is sent: the first request that B records
    // carries the developer's e-mail.
    EXPECT_TRUE(authenticate("dev@example.com").ok);
    EXPECT_EQ(client->endpoint(), CloudWebClient::Endpoint::Development);
    EXPECT_EQ(client->endpointAddress(), b.address());
    // It never switches back: not with another e-mail, not for any other request.
    EXPECT_TRUE(authenticate("someone@example.com").ok);
    EXPECT_TRUE(checkForUpdates().ok);
    EXPECT_TRUE(validateDevice().ok);
    EXPECT_EQ(submit("{}"), 200);

    EXPECT_EQ(a.requests().size(), 1u);
    // The developer sign-in, the ordinary sign-in after it, the version check, the registration
    // and the upload make five.
    ASSERT_EQ(b.requests().size(), 5u);
    EXPECT_EQ(b.requests()[0].form().at("username"), "dev@example.com");
    EXPECT_EQ(b.requests()[1].form().at("username"), "someone@example.com");
    EXPECT_EQ(b.requests()[2].path(), CloudWebClient::VERSION_PATH);
    EXPECT_EQ(b.requests()[3].path(), CloudWebClient::VALIDATE_DEVICE_PATH);
    EXPECT_EQ(b.requests()[4].path(), CloudWebClient::SAVE_LAP_DATA_PATH);
}

TEST_F(CloudEndpoint, AnEmptyDeveloperAddressSwitchesNobody)
{
    scriptBoth();
    config->setValue(keys::CloudDeveloperAccount, "");
    // The e-mail and the developer setting are both "" here. A plain comparison would find them
    // equal and switch to B, so an empty setting has to be ruled out first.
    authenticate("");
    authenticate("x@example.com");
    EXPECT_EQ(client->endpoint(), CloudWebClient::Endpoint::Production);
    EXPECT_EQ(a.requests().size(), 2u);
    EXPECT_TRUE(b.requests().empty());
}

TEST_F(CloudEndpoint, AnEmptyOrUnusableEndpointFailsAtOnceWithoutTheNetwork)
{
    for (const json& endpoint : {json(""), json("not a web address"), json("ftp://127.0.0.1/"), json(42)}) {
        SCOPED_TRACE(endpoint.dump());
        config->setValue(keys::CloudServiceEndpoint, endpoint);
        log.lines.clear();
        const ReplyHeard update = checkForUpdates();
        EXPECT_FALSE(update.ok);
        EXPECT_EQ(update.reply, std::nullopt);
        // The bad values fall into two groups. "" and the non-text value 42 count as no address
        // set; "not a web address" and the ftp address are text but neither http nor https, and
        // get the other message.
        const bool unset = endpoint == json("") || !endpoint.is_string();
        EXPECT_EQ(update.message,
                  unset ? "No web service address is set" : "The web service address is not a web address");
        EXPECT_TRUE(log.contains(unset ? "VLCloud: no web service address set, CheckForUpdates not sent"
                                       : "VLCloud: the web service address is not an http or https address, "
                                         "CheckForUpdates not sent"));
        const SignInHeard signIn = authenticate();
        EXPECT_FALSE(signIn.ok);
        // The sign-in does not pass the reason on: its caller hears the general connection text
        // for all four values.
        EXPECT_EQ(signIn.message, "Unable to connect to the VO Duvav server, please check your internet connection!");
        // An upload reports nothing but a status, and -1 is the one for a request that got no
        // reply.
        EXPECT_EQ(submit("{}"), -1);
    }
    // The developer switch with no development endpoint set: the same at-once failure, and A hears nothing.
    config->setValue(keys::CloudServiceEndpoint, a.address());
    config->setValue(keys::CloudDevelopmentEndpoint, "");
    config->setValue(keys::CloudDeveloperAccount, "dev@example.com");
    EXPECT_FALSE(authenticate("dev@example.com").ok);
    // The failed sign-in has already made the switch, so this check is aimed at the empty
    // development address too. That is why A, although set and listening, hears nothing.
    EXPECT_FALSE(checkForUpdates().ok);
    EXPECT_TRUE(a.requests().empty());
    EXPECT_TRUE(b.requests().empty());
    // The two services cannot notice a request that went to some other address, so the network's
    // own record is checked as well.
    EXPECT_TRUE(network.sent.empty());
}

// The callback is looked up when a reply arrives, not when its request is sent. The second call
// replaces the first callback, so the quick reply with 2 and then the delayed one with 1 both
// reach the later callback, which gives {2, 1}.
TEST_F(CloudEndpoint, OverlappingCallsBothAnswerTheLaterCallback)
{
    // The first reply comes last: slots hand replies to whoever holds them on arrival.
    a.script("GET", CloudWebClient::VERSION_PATH,
             {WebReply::json(200, R"({"n":1})").after(300), WebReply::json(200, R"({"n":2})")});
    int earlier = 0;
    std::vector<int> later;
    client->CheckForUpdates([&](bool, const std::optional<json>&, const std::string&) { ++earlier; });
    // The service must have the first request before the second is sent. Otherwise the two could
    // arrive in the other order and the 300 ms delay would fall on the wrong one.
    ASSERT_TRUE(a.waitForRequests(1));
    client->CheckForUpdates([&](bool ok, const std::optional<json>& reply, const std::string&) {
        later.push_back(ok && reply ? reply->value("n", 0) : -1);
    });
    ASSERT_TRUE(test::runUntil([&] { return later.size() == 2; }, 3000));
    EXPECT_EQ(earlier, 0);
    EXPECT_EQ(later, (std::vector<int>{2, 1}));

    // The sign-in slot holds the later e-mail too.
    a.script("POST", CloudWebClient::TOKEN_PATH,
             {WebReply::json(400, R"({"error_description":"first"})").after(300),
              WebReply::json(400, R"({"error_description":"second"})")});
    std::vector<std::string> heard;
    client->authenticate([&](bool, const std::string&, const std::string&) { heard.push_back("earlier"); },
                         "first@example.com", "pw");
    // Two version checks from above and the first sign-in make three.
    ASSERT_TRUE(a.waitForRequests(3));
    client->authenticate(
        [&](bool, const std::string& email, const std::string& message) { heard.push_back(email + " " + message); },
        "second@example.com", "pw");
    ASSERT_TRUE(test::runUntil([&] { return heard.size() == 2; }, 3000));
    EXPECT_EQ(heard, (std::vector<std::string>{"second@example.com second", "second@example.com first"}));
}

TEST_F(CloudEndpoint, ASignInWithoutCallbackLeavesTheSlotToTheOneWithACallback)
{
    // The 200 ms delay makes the second request finish while the first is still open, the
    // situation in which a shared slot could mix them up.
    a.script("POST", CloudWebClient::TOKEN_PATH,
             {WebReply::json(400, R"({"error_description":"page"})").after(200),
              WebReply::json(400, R"({"error_description":"own"})")});
    std::vector<CloudWebClient::SignInOutcome> outcomes;
    // The hook sees both outcomes, with or without a callback. It matches them to their requests
    // by the number that authenticate returned.
    client->setSignInEffects([&](const CloudWebClient::SignInOutcome& o) { outcomes.push_back(o); });
    const std::uint64_t page =
        client->authenticate([](bool, const std::string&, const std::string&) {}, "page@example.com", "pw");
    ASSERT_TRUE(a.waitForRequests(1));
    const std::uint64_t own = client->authenticate({}, "own@example.com", "pw");
    ASSERT_TRUE(test::runUntil([&] { return outcomes.size() == 2; }, 3000));
    // The app's own reply comes first, with its own e-mail and no callback; the page's keeps its slot.
    EXPECT_EQ(outcomes[0].request, own);
    EXPECT_FALSE(outcomes[0].slotted);
    EXPECT_EQ(outcomes[0].email, "own@example.com");
    EXPECT_FALSE(outcomes[0].callback);
    EXPECT_EQ(outcomes[1].request, page);
    EXPECT_TRUE(outcomes[1].slotted);
    EXPECT_EQ(outcomes[1].email, "page@example.com");
    EXPECT_EQ(outcomes[1].message, "page");
    EXPECT_TRUE(outcomes[1].callback);
}

TEST_F(CloudEndpoint, AReplyWithoutCallbackIsHandledAndNobodyIsTold)
{
    a.script("GET", CloudWebClient::VERSION_PATH, WebReply::json(404, R"({"Message":"gone"})"));
    // The client has to test for an empty callback before calling it. With nobody to tell, the log
    // line is the only sign that the reply was handled.
    client->CheckForUpdates({});
    ASSERT_TRUE(test::runUntil([&] { return log.contains("VLCloud:CheckForUpdates Event Response: gone"); }));
}

TEST_F(CloudEndpoint, AHangEndsAsNoConnectionWithinTheTimeOut)
{
    a.script("GET", CloudWebClient::VERSION_PATH, WebReply::hang());
    // A reply that starts but trickles no further also ends on time: the time-out is a total one.
    WebReply partial = WebReply::json(200, R"({"MajorVersion":2})");
    partial.kind = WebReply::Kind::Hang;
    a.script("POST", CloudWebClient::SAVE_LAP_DATA_PATH, partial);
    QElapsedTimer clock;
    clock.start();
    const ReplyHeard heard = checkForUpdates();
    const qint64 took = clock.elapsed();
    EXPECT_FALSE(heard.ok);
    // The 400 is the fixture's TIMEOUT_MS, which makeClient hands to the HTTP layer.
    EXPECT_EQ(heard.message, "Operation timed out after 400 ms");
    // A timer may fire slightly early and a busy machine may be late, so anything from 350 ms to
    // just under 1900 ms is accepted.
    EXPECT_GE(took, TIMEOUT_MS - 50);
    EXPECT_LT(took, TIMEOUT_MS + 1500);
    // The scripted status is 200, yet the upload must report -1, because a reply that does not
    // finish counts as none.
    EXPECT_EQ(submit("{}"), -1);
}

TEST_F(CloudEndpoint, ARedirectToAnotherHostIsNotFollowed)
{
    const std::string elsewhere = b.address() + CloudWebClient::VERSION_PATH + "?appName=VELKOR&platform=linux";
    a.script("GET", CloudWebClient::VERSION_PATH, WebReply::redirect(302, elsewhere));
    b.script("GET", CloudWebClient::VERSION_PATH, WebReply::json(200, R"({"MajorVersion":9})"));
    // B would answer with 200, so a redirect that was followed would show as ok with version 9.
    // Instead the 302 itself is taken as an error reply without a text, which gives "Unknown
    // Error".
    const ReplyHeard heard = checkForUpdates();
    EXPECT_FALSE(heard.ok);
    EXPECT_EQ(heard.message, "Unknown Error");
    EXPECT_TRUE(log.contains("VLCloud:CheckForUpdates Event Response: Unknown Error"));
    EXPECT_EQ(a.requests().size(), 1u);
    EXPECT_TRUE(b.requests().empty());
}

TEST_F(CloudEndpoint, ARedirectWithinTheSameServiceIsFollowed)
{
    // The target has A's own host and port, so what decides is where a redirect leads and not that
    // it is one. A records both requests, the original and "/moved".
    a.script("GET", CloudWebClient::VERSION_PATH, WebReply::redirect(302, a.address() + "/moved"));
    a.script("GET", "/moved", WebReply::json(200, R"({"MajorVersion":3})"));
    const ReplyHeard heard = checkForUpdates();
    EXPECT_TRUE(heard.ok);
    EXPECT_EQ(heard.reply, (json{{"MajorVersion", 3}}));
    EXPECT_EQ(a.requests().size(), 2u);
}

} // namespace
} // namespace velkor::cloud::testing
