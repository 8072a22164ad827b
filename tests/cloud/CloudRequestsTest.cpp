// What each of the four requests sends: method, path, headers and body.

#include "CloudFixture.h"

namespace velkor::cloud::testing {
namespace {

using nlohmann::json;
using test::WebReply;

using CloudRequests = CloudFixture;

TEST_F(CloudRequests, VersionCheckIsAPlainGetWithTheQueryUnencoded)
{
    // The scripted body matters little here, since what is checked is the request that was
    // recorded and not how its reply is read.
    a.script("GET", CloudWebClient::VERSION_PATH, WebReply::json(200, R"({"MajorVersion":2})"));
    token = "tok-123"; // held or not, the version check goes without it
    checkForUpdates();
    // A fatal check, because the next line takes element 0 and an empty list must end the test
    // first.
    ASSERT_EQ(a.requests().size(), 1u);
    const test::RecordedRequest& r = a.requests()[0];
    EXPECT_EQ(r.method, "GET");
    // The target is compared as one string, so the order of the two query parameters is fixed
    // along with their values.
    EXPECT_EQ(r.target, "/api/v1/Utils/GetVersion?appName=VELKOR&platform=linux");
    EXPECT_EQ(r.header("Accept-Language"), "en-US");
    EXPECT_EQ(r.header("Cache-Control"), "no-cache");
    EXPECT_EQ(r.header("Content-Type"), "application/json; charset=utf-8");
    // std::nullopt stands for a header that was not sent at all, which is different from one sent
    // with an empty value.
    EXPECT_EQ(r.header("Authorization"), std::nullopt);
    EXPECT_EQ(r.body, "");
    EXPECT_EQ(deviceIdMade, 0); // the version check needs no device identifier
}

TEST_F(CloudRequests, SignInPostsTheFormEncodedCredentialsWithDeviceAndVersion)
{
    // A refusal is enough as a reply, because the request is complete by the time the service
    // answers.
    a.script("POST", CloudWebClient::TOKEN_PATH, WebReply::json(400, R"({"error_description":"no"})"));
    token = "tok-123";
    // The password holds the characters that mean something in a form body (& = + %), a space, and
    // the two UTF-8 bytes of one non-ASCII letter.
    authenticate("a+b@x.com", "p&w=+ %\xC3\xA4");
    ASSERT_EQ(a.requests().size(), 1u);
    const test::RecordedRequest& r = a.requests()[0];
    EXPECT_EQ(r.method, "POST");
    EXPECT_EQ(r.target, "/token");
    EXPECT_EQ(r.header("Accept-Language"), "en-US");
    EXPECT_EQ(r.header("Cache-Control"), "no-cache");
    EXPECT_EQ(r.header("Content-Type"), "application/x-www-form-urlencoded");
    EXPECT_EQ(r.header("X-Device"), TEST_DEVICE_ID);
    EXPECT_EQ(r.header("X-Version"), "2.0.14");
    EXPECT_EQ(r.header("Authorization"), std::nullopt);
    EXPECT_EQ(r.body, "grant_type=password&username=a%2Bb%40x.com&password=p%26w%3D%2B%20%25%C3%A4");
    // Form-decoded as a web server does, "+" stays a plus.
    const auto form = r.form();
    EXPECT_EQ(form.at("grant_type"), "password");
    EXPECT_EQ(form.at("username"), "a+b@x.com");
    EXPECT_EQ(form.at("password"), "p&w=+ %\xC3\xA4");
}

TEST_F(CloudRequests, RegistrationPostsTheDeviceWithTheBearerToken)
{
    a.script("POST", CloudWebClient::VALIDATE_DEVICE_PATH, WebReply::json(200, R"({"numPrimaryDevices":1})"));
    token = "tok-123";
    // The quotes must be escaped for the body to remain valid JSON, and the non-ASCII letter must
    // come through unchanged.
    validateDevice("Pit \"wall\" \xC3\xA4", true);
    validateDevice("Second", false);
    ASSERT_EQ(a.requests().size(), 2u);
    const test::RecordedRequest& r = a.requests()[0];
    EXPECT_EQ(r.method, "POST");
    EXPECT_EQ(r.target, "/api/v1/User/ValidateDevice");
    EXPECT_EQ(r.header("Accept-Language"), "en-US");
    EXPECT_EQ(r.header("Cache-Control"), "no-cache");
    EXPECT_EQ(r.header("Content-Type"), "application/json; charset=utf-8");
    EXPECT_EQ(r.header("Authorization"), "Bearer tok-123");
    // Both sides are compared as JSON values, so key order and spacing are free, but a missing or
    // additional key fails.
    EXPECT_EQ(json::parse(r.body), (json{{"deviceID", TEST_DEVICE_ID},
                                         {"deviceOS", "linux"},
                                         {"deviceOSVer", "test 1.0"},
                                         {"deviceName", "Pit \"wall\" \xC3\xA4"},
                                         {"isPrimaryDevice", true}}));
    // The second call passes false, which shows that the flag follows the argument and is not a
    // constant.
    EXPECT_EQ(json::parse(a.requests()[1].body).at("isPrimaryDevice"), false);
    // Two registrations went out but the device identifier was made once, so the second one reuses
    // it.
    EXPECT_EQ(deviceIdMade, 1);
}

TEST_F(CloudRequests, UploadPostsTheRecordAsItIsWithTheBearerToken)
{
    a.script("POST", CloudWebClient::SAVE_LAP_DATA_PATH, WebReply::text(200, R"({"not":"parsed"})"));
    token = "tok-123";
    const std::string record = R"({"sessionID":1767000000,"laps":[{"lap":1}],"playerName":"\u00e4"})";
    EXPECT_EQ(submit(record), 200);
    ASSERT_EQ(a.requests().size(), 1u);
    const test::RecordedRequest& r = a.requests()[0];
    EXPECT_EQ(r.method, "POST");
    EXPECT_EQ(r.target, "/api/v1/Telemetry/SaveLapData");
    EXPECT_EQ(r.header("Content-Type"), "application/json; charset=utf-8");
    EXPECT_EQ(r.header("Authorization"), "Bearer tok-123");
    EXPECT_EQ(r.header("Cache-Control"), "no-cache");
    EXPECT_EQ(r.body, record);
    EXPECT_TRUE(log.contains(R"(VLCloud:submitLapData_onResponse Status: 200, Response: {"not":"parsed"})"));
}

TEST_F(CloudRequests, WithoutATokenRegistrationAndUploadStillGoOutAndAreRefused)
{
    a.script("POST", CloudWebClient::VALIDATE_DEVICE_PATH,
             WebReply::json(401, R"({"Message":"Authorization has been denied for this request."})"));
    a.script("POST", CloudWebClient::SAVE_LAP_DATA_PATH, WebReply::json(401, R"({"Message":"denied"})"));
    // The two ways of having no token are tried in turn: no value at all here, and an empty string
    // further down.
    token.reset();
    const ReplyHeard device = validateDevice();
    EXPECT_FALSE(device.ok);
    EXPECT_EQ(device.message, "Authorization has been denied for this request.");
    EXPECT_EQ(submit("{}"), 401);
    token = ""; // an empty token counts as none
    EXPECT_EQ(submit("{}"), 401);
    ASSERT_EQ(a.requests().size(), 3u);
    // The three requests are one registration and two uploads. Each carries the NO_TOKEN text
    // after "Bearer ", so the header is present even when there is no token.
    for (const test::RecordedRequest& r : a.requests())
        EXPECT_EQ(r.header("Authorization"), std::string("Bearer ") + CloudWebClient::NO_TOKEN) << r.target;
}

TEST_F(CloudRequests, TheTokenAndPasswordAppearInNoLogLine)
{
    // The reply itself contains the token, so logging this body the way the upload logs its own
    // would show the secret.
    a.script(
        "POST", CloudWebClient::TOKEN_PATH,
        WebReply::json(200, R"({"access_token":"tok-secret-1","userName":"me@example.com","expires_in":1209599})"));
    a.script("POST", CloudWebClient::SAVE_LAP_DATA_PATH, WebReply::json(500, R"({"Message":"down"})"));
    EXPECT_TRUE(authenticate("me@example.com", "pw-secret-2").ok);
    // The fixture's token is set by hand so that the upload and the registration below carry the
    // secret in their headers.
    token = "tok-secret-1";
    submit("{}");
    validateDevice();
    checkForUpdates();
    // An empty log would pass the two checks that follow without proving anything.
    EXPECT_FALSE(log.lines.empty());
    EXPECT_FALSE(log.contains("tok-secret-1"));
    EXPECT_FALSE(log.contains("pw-secret-2"));
}

} // namespace
} // namespace velkor::cloud::testing
