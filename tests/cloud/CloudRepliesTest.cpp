// How each reply of the web service becomes the result that the caller's callback hears.

#include "CloudFixture.h"

#include <ctime>

namespace velkor::cloud::testing {
namespace {

using nlohmann::json;
using test::WebReply;

/// A loopback address where nothing listens.
std::string refusingAddress()
{
    QTcpServer probe;
    // Port 0 lets the system choose a free port. Once the probe is closed, a connection to that
    // port is refused and does not hang, which keeps the "refused" rows apart from the "hang"
    // rows.
    probe.listen(QHostAddress::LocalHost, 0);
    const std::string address = "http://127.0.0.1:" + std::to_string(probe.serverPort());
    probe.close();
    return address;
}

class CloudReplies : public CloudFixture
{
protected:
    /// Points the client at a closed port or scripts A for `method` `path`.
    void serve(const char* method, const char* path, const std::optional<WebReply>& reply)
    {
        if (reply) {
            // Set on every call, because a refused row before this one leaves the endpoint at a
            // closed port.
            config->setValue(keys::CloudServiceEndpoint, a.address());
            a.script(method, path, *reply);
        } else {
            config->setValue(keys::CloudServiceEndpoint, refusingAddress());
        }
    }
};

// One reply and what two operations make of it. The version check and the registration have a
// message column each, because they word some errors differently.
struct ReplyCase
{
    const char* name;
    std::optional<WebReply> reply; // none: the connection is refused
    bool ok;
    // Independent of ok: a 200 with a body that is not JSON still counts as ok, but there is no
    // object to hand on.
    std::optional<json> object;
    std::string updateMessage; // "*": the platform's error text
    std::string deviceMessage;
    std::string logLine; // after "VLCloud:<operation> "; "" for none
};

// One body that the two operations read differently: the version check reports the text under "",
// the registration the one under "model.Password".
const std::string MODEL_STATE_BOTH = R"({"Message":"The request is invalid.","ModelState":
    {"":["Device limit reached"],"model.Password":["The password is wrong"]}})";

// The rows show the order in which an error text is looked for: ModelState, then Message, then
// "Unknown Error". With Message "m" and ["First","Second"] the result is "First"; with an empty
// array it is "m". Where neither is there, the registration adds the status, as in "Unknown Error
// (400)", and the version check does not.
std::vector<ReplyCase> replyCases()
{
    return {
        {"200 object", WebReply::json(200, R"({"MajorVersion":2,"numPrimaryDevices":1})"), true,
         json{{"MajorVersion", 2}, {"numPrimaryDevices", 1}}, "", "", ""},
        {"200 not JSON", WebReply::text(200, "<html>hello</html>"), true, std::nullopt, "", "", ""},
        {"200 without body", WebReply::noBody(200), false, std::nullopt,
         "Failed to get a response from the VLCloud services!", "Failed to get a response from the VLCloud services!",
         "Error: No Response!"},
        {"400 empty text", WebReply::emptyBody(400), false, std::nullopt, "Unknown Error", "Unknown Error (400)",
         "Event Response: Unknown Error"},
        {"500 plain text", WebReply::text(500, "Server Error"), false, std::nullopt, "Unknown Error",
         "Unknown Error (500)", "Event Response: Unknown Error"},
        {"400 only Message", WebReply::json(400, R"({"Message":"Nope, not today"})"), false, std::nullopt,
         "Nope, not today", "Nope, not today", "Event Response: Nope, not today"},
        {"400 ModelState array", WebReply::json(400, R"({"Message":"m","ModelState":["First","Second"]})"), false,
         std::nullopt, "First", "First", "Event Response: First"},
        {"400 empty ModelState array", WebReply::json(400, R"({"Message":"m","ModelState":[]})"), false, std::nullopt,
         "m", "m", "Event Response: m"},
        {"400 ModelState members", WebReply::json(400, MODEL_STATE_BOTH), false, std::nullopt, "Device limit reached",
         "The password is wrong", "Event Response: "},
        {"refused", std::nullopt, false, std::nullopt, "*", "*", ""},
        {"hang", WebReply::hang(), false, std::nullopt, "*", "*", ""},
    };
}

TEST_F(CloudReplies, VersionCheckAndRegistrationTable)
{
    for (const ReplyCase& c : replyCases()) {
        // Both operations run on the same row before the next one, and the reply is scripted anew
        // for each, since their methods and paths differ.
        for (const ReplyOperation op : {ReplyOperation::CheckForUpdates, ReplyOperation::ValidateDevice}) {
            const bool update = op == ReplyOperation::CheckForUpdates;
            SCOPED_TRACE(std::string(c.name) + (update ? " / version check" : " / registration"));
            serve(update ? "GET" : "POST", update ? CloudWebClient::VERSION_PATH : CloudWebClient::VALIDATE_DEVICE_PATH,
                  c.reply);
            // Some rows expect no line with the operation's prefix at all, and a line left from an
            // earlier row would make them fail.
            log.lines.clear();
            const ReplyHeard heard = update ? checkForUpdates() : validateDevice();
            EXPECT_EQ(heard.ok, c.ok);
            EXPECT_EQ(heard.reply, c.object);
            const std::string& message = update ? c.updateMessage : c.deviceMessage;
            if (message == "*") {
                // The platform's own words: refused or timed out, never one of ours.
                EXPECT_FALSE(heard.message.empty());
                EXPECT_TRUE(heard.message.find("refused") != std::string::npos ||
                            heard.message.find("timed out") != std::string::npos)
                    << heard.message;
            } else {
                EXPECT_EQ(heard.message, message);
            }
            const std::string prefix = std::string("VLCloud:") + operationName(op) + " ";
            if (c.logLine.empty()) {
                EXPECT_FALSE(log.contains(prefix)) << log.lines.size();
            } else {
                // A logLine that is just "Event Response: " marks the row whose text depends on
                // the operation. The message just heard is appended, so the version check looks
                // for "Device limit reached" and the registration for "The password is wrong".
                EXPECT_TRUE(log.contains(prefix + c.logLine + (c.logLine == "Event Response: " ? heard.message : "")));
            }
        }
    }
}

// Every row is a failed sign-in, so there is no column for ok. The logLine may be just a part of
// the logged line, as in the 404 row.
struct SignInCase
{
    const char* name;
    std::optional<WebReply> reply;
    std::string message;
    std::string logLine;
};

TEST_F(CloudReplies, SignInTable)
{
    // Status 200 is not enough for a sign-in: the body must be a JSON object whose access_token is
    // a text that is not empty. No body, no token, "", the number 12345, plain text and an array
    // around a good object all end in this one message.
    const std::string noResponse = "Failed to get response from cloud services!";
    // Without an error_description the wording depends on what came back: the 404 and 500 rows
    // have a text of their own with the status in it, while a refused connection and a time-out
    // share one.
    const SignInCase cases[] = {
        {"error_description",
         WebReply::json(400,
                        R"({"error":"invalid_grant","error_description":"The user name or password is incorrect."})"),
         "The user name or password is incorrect.",
         "VLCloud:Authenticate Login User Response: The user name or password is incorrect."},
        {"404 plain text", WebReply::text(404, "Not Found"),
         "The VO Duvav server was unable to service the login request (404)!",
         "VLCloud:Authenticate Login User Response: The VO Duvav server was unable"},
        {"refused", std::nullopt, "Unable to connect to the VO Duvav server, please check your internet connection!",
         "VLCloud:Authenticate Login User Response: Unable to connect"},
        {"hang", WebReply::hang(), "Unable to connect to the VO Duvav server, please check your internet connection!",
         "VLCloud:Authenticate Login User Response: Unable to connect"},
        {"500 without description", WebReply::json(500, R"({"Message":"boom"})"), "An unexpected error occured! (500)",
         "VLCloud:Authenticate Login User Response: An unexpected error occured! (500)"},
        {"200 without body", WebReply::noBody(200), noResponse, "VLCloud:Authenticate Response error: No Response!"},
        {"200 without token", WebReply::json(200, R"({"userName":"me@example.com","expires_in":100})"), noResponse,
         "VLCloud:Authenticate Response error"},
        {"200 empty token", WebReply::json(200, R"({"access_token":""})"), noResponse,
         "VLCloud:Authenticate Response error"},
        {"200 token not text", WebReply::json(200, R"({"access_token":12345})"), noResponse,
         "VLCloud:Authenticate Response error"},
        {"200 not JSON", WebReply::text(200, "access_token=abc"), noResponse, "VLCloud:Authenticate Response error"},
        {"200 array", WebReply::json(200, R"([{"access_token":"abc"}])"), noResponse,
         "VLCloud:Authenticate Response error"},
    };
    std::vector<CloudWebClient::SignInOutcome> outcomes;
    for (const SignInCase& c : cases) {
        SCOPED_TRACE(c.name);
        serve("POST", CloudWebClient::TOKEN_PATH, c.reply);
        log.lines.clear();
        // The hook from the row before refers to that row's outcome variable, which no longer
        // exists, so it must be removed before the next sign-in.
        client->setSignInEffects({});
        const SignInHeard heard = authenticate("me@example.com", "pw");
        EXPECT_FALSE(heard.ok);
        EXPECT_EQ(heard.email, "me@example.com");
        EXPECT_EQ(heard.message, c.message);
        EXPECT_TRUE(log.contains(c.logLine));
        // The rows with status 200 and no usable token are the ones that could log a success by
        // mistake.
        EXPECT_FALSE(log.contains("successful"));

        // The account's effects see the same outcome, and no token.
        std::optional<CloudWebClient::SignInOutcome> outcome;
        client->setSignInEffects([&](const CloudWebClient::SignInOutcome& o) { outcome = o; });
        // Sent without a callback and with another e-mail, so the outcome must carry the address
        // of this request and not that of the sign-in before it.
        client->authenticate({}, "other@example.com", "pw");
        // The lines below read through the optional, so the test has to stop here if no outcome
        // came.
        ASSERT_TRUE(test::runUntil([&] { return outcome.has_value(); }, 3000));
        EXPECT_FALSE(outcome->ok);
        EXPECT_EQ(outcome->email, "other@example.com");
        EXPECT_EQ(outcome->message, c.message);
        EXPECT_EQ(outcome->token, std::nullopt);
    }
}

TEST_F(CloudReplies, SignInSuccessHandsTheTokenToTheAccountAndLogsTheExpiry)
{
    a.script("POST", CloudWebClient::TOKEN_PATH,
             WebReply::json(200, R"({"access_token":"tok-1","token_type":"bearer","expires_in":3600,
                                     "userName":"me@example.com"})"));
    std::vector<std::string> order;
    std::optional<CloudWebClient::SignInOutcome> outcome;
    client->setSignInEffects([&](const CloudWebClient::SignInOutcome& o) {
        order.push_back("effects");
        outcome = o;
        // Calls the callback that came with the outcome. It is set here because authenticate
        // passes one; a hook that also serves sign-ins without a callback would have to test it
        // first.
        o.callback(o.ok, o.email, o.message);
    });
    const SignInHeard heard = authenticate("me@example.com", "pw");
    EXPECT_TRUE(heard.ok);
    EXPECT_EQ(heard.email, "me@example.com");
    EXPECT_EQ(heard.message, "");
    ASSERT_TRUE(outcome.has_value());
    EXPECT_EQ(outcome->token, "tok-1");

    // The fixture's clock stands at 1767000000. The logged expiry is that plus expires_in, less 60
    // seconds: 1767000000 + 3600 - 60 = 1767003540.
    const std::time_t expiry = 1767000000 + 3600 - 60;
    std::tm local{};
    localtime_r(&expiry, &local);
    char text[128];
    // The expected text is built in the machine's own time zone and locale, so the comparison is
    // not tied to a particular one.
    const std::size_t n = std::strftime(text, sizeof text, "%c", &local);
    EXPECT_TRUE(log.contains("VLCloud:Authenticate successful! UserName is me@example.com, session expires at " +
                             std::string(text, n)));
}

TEST_F(CloudReplies, UploadHandsOnOnlyTheStatusAndLogsTheBody)
{
    // The two replies are used in this order, one for each of the first two uploads.
    a.script("POST", CloudWebClient::SAVE_LAP_DATA_PATH,
             {WebReply::json(400, R"({"Message":"bad record"})"), WebReply::noBody(200)});
    EXPECT_EQ(submit("{}"), 400);
    EXPECT_TRUE(log.contains(R"(VLCloud:submitLapData_onResponse Status: 400, Response: {"Message":"bad record"})"));
    // A missing body is no error for an upload: the status stays 200 and the logged response is
    // empty. The version check treats the same reply as a failure.
    EXPECT_EQ(submit("{}"), 200);
    EXPECT_TRUE(log.contains("VLCloud:submitLapData_onResponse Status: 200, Response: "));
    config->setValue(keys::CloudServiceEndpoint, refusingAddress());
    // Without any reply the status is -1, and the log shows the network's error text where the
    // body would stand.
    EXPECT_EQ(submit("{}"), -1);
    EXPECT_TRUE(log.contains("VLCloud:submitLapData_onResponse Status: -1, Response: Connection refused"));
}

} // namespace
} // namespace velkor::cloud::testing
