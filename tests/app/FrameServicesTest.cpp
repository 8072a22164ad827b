/*
 * Exercises the app-wide services behind the pages: the update check, the clipboard copy, the
 * logged-in user name and the refresh of disabled pages. The fixture builds the services on the
 * rig's app, config, alerts and frame, and adds a fake clipboard, link opener and cloud. Tests
 * call a service and then read what the fakes recorded and what was logged. An update reply
 * reaches the services either directly or through the handler that the fake cloud keeps, and
 * pressing a button of the recorded alert carries the flow on to the opener.
 */
#include "AppRig.h"

#include "app/FrameServices.h"
#include "platform/Clipboard.h"
#include "platform/SystemOpener.h"
#include "support/LogCapture.h"

namespace velkor {
namespace {

using nlohmann::json;

// Answers nothing by itself except a logout, which succeeds at once. An update check only parks
// its handler in pending, so the test picks the moment and the content of the reply. An empty
// email means that nobody is logged in.
class FakeCloud : public CloudManager
{
public:
    std::optional<std::string> loggedIn() const override { return email; }
    void CheckForUpdates(UpdateReplyHandler handler) override { pending = std::move(handler); }
    void authenticate(SignInHandler, const std::string&, const std::string&) override {}
    void logout(LogoutHandler handler) override
    {
        if (handler)
            handler(true, "");
    }
    StoredCredentials getUserPassword() const override { return {}; }
    void startTelemetryMonitor() override {}
    void stopTelemetryMonitor() override {}

    std::optional<std::string> email;
    UpdateReplyHandler pending;
};

class FrameServicesTest : public test::AppRig
{
protected:
    void SetUp() override
    {
        AppRig::SetUp();
        // The rig has to be built first, since the services below are made from its app and frame.
        build(platformInfo);
        services = std::make_unique<FrameServices>(
            FrameServicesParts{app->platform, *config, alerts, clipboard, opener, cloud, *frame});
    }

    PlatformInfo platformInfo;
    platform::FakeClipboard clipboard;
    platform::FakeSystemOpener opener;
    FakeCloud cloud;
    std::unique_ptr<FrameServices> services;
};

TEST_F(FrameServicesTest, UpdateReplies)
{
    struct Case
    {
        const char* reply; // nullptr: the body did not decode
        bool success;
        bool upgrade;
        const char* log; // "" for none
    };
    // The first two rows place the running version at 2.0.14: a reply of 14 is not news, 15 is.
    // Major outranks minor and revision, so 1.9.99 counts as older. Numbers may arrive as text
    // with spaces around them, but "15b", a null or a missing part spoils the whole reply. The
    // last row holds a newer version in a failed request, which must neither alert nor log.
    const Case cases[] = {
        {R"({"MajorVersion":2,"MinorVersion":0,"Revision":14})", true, false, "No updates found"},
        {R"({"MajorVersion":2,"MinorVersion":0,"Revision":15})", true, true, "New version available v2.0.15"},
        {R"({"MajorVersion":2,"MinorVersion":1,"Revision":0})", true, true, "New version available v2.1.0"},
        {R"({"MajorVersion":3,"MinorVersion":0,"Revision":0})", true, true, "New version available v3.0.0"},
        {R"({"MajorVersion":1,"MinorVersion":9,"Revision":99})", true, false, "No updates found"},
        {R"({"MajorVersion":"2","MinorVersion":" 0 ","Revision":"15"})", true, true, "New version available v2.0.15"},
        {R"({"MajorVersion":2,"MinorVersion":0,"Revision":"15b"})", true, false, "unexpected response format."},
        {R"({"MajorVersion":2,"MinorVersion":0})", true, false, "unexpected response format."},
        {R"({"MajorVersion":2,"MinorVersion":null,"Revision":15})", true, false, "unexpected response format."},
        {R"([2,0,15])", true, false, "unexpected response format."},
        {nullptr, true, false, "no version infomation is availble for this app."},
        {R"({"MajorVersion":3,"MinorVersion":0,"Revision":0})", false, false, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.reply ? c.reply : "(no reply)");
        alerts.alerts.clear();
        test::LogCapture log;
        services->onCheckForUpdatesResponse(c.success,
                                            c.reply ? std::optional<json>(json::parse(c.reply)) : std::nullopt,
                                            c.success ? "" : "status 500");
        EXPECT_EQ(!alerts.alerts.empty(), c.upgrade);
        if (*c.log) {
            EXPECT_TRUE(log.contains(c.log));
        } else {
            EXPECT_TRUE(log.lines.empty());
        }
        if (c.upgrade) {
            EXPECT_EQ(alerts.alerts[0].title, "Upgrade");
            EXPECT_EQ(alerts.alerts[0].message,
                      "A new version of Velkor is available, would you like to download it now?");
            EXPECT_EQ(alerts.alerts[0].buttons, (std::vector<std::string>{"No", "Yes"}));
        }
    }
}

TEST_F(FrameServicesTest, YesOpensOnlyAWebDownloadLinkElseTheSite)
{
    const json newer = {{"MajorVersion", 2}, {"MinorVersion", 0}, {"Revision", 15}};
    // ASSERT_EQ returns from the lambda only, so a failure here does not end the test that called
    // it. Both records are emptied first, which leaves exactly one alert to press.
    auto offer = [&](json reply) {
        alerts.alerts.clear();
        opener.urls.clear();
        services->onCheckForUpdatesResponse(true, std::move(reply), "");
        ASSERT_EQ(alerts.alerts.size(), 1u);
    };
    json linked = newer;
    linked["DownloadLink"] = "https://downloads.example.com/velkor.apk";
    offer(linked);
    // Buttons count from 1 in the order they are listed, so 1 is "No" and 2 is "Yes".
    alerts.press(1); // "No"
    EXPECT_TRUE(opener.urls.empty());
    alerts.press(2); // "Yes"
    EXPECT_EQ(opener.urls, std::vector<std::string>{"https://downloads.example.com/velkor.apk"});

    // No site configured: "Yes" opens nothing.
    test::LogCapture log;
    offer(newer);
    alerts.press(2);
    EXPECT_TRUE(opener.urls.empty());
    EXPECT_TRUE(log.contains("no download address is set"));

    config->setValue(keys::MakerWebSite, "https://www.example.com");
    offer(newer);
    alerts.press(2);
    EXPECT_EQ(opener.urls, std::vector<std::string>{"https://www.example.com"});
    // Each of these fails as a web address: two have another scheme, one is empty, one has no host
    // and one has no scheme. With a site configured, "Yes" must open that site instead of the
    // link.
    for (const char* link : {"file:///etc/passwd", "javascript:alert(1)", "", "http://", "velkor.apk"}) {
        linked["DownloadLink"] = link;
        offer(linked);
        alerts.press(2);
        EXPECT_EQ(opener.urls, std::vector<std::string>{"https://www.example.com"}) << link;
    }
}

TEST_F(FrameServicesTest, ClipboardFallsBackToAsciiThenWarns)
{
    const std::string text = "Spa 2:17.3\xC2\xB0";
    {
        test::LogCapture log;
        services->GLOBALFUNC_copyToClipboard(text);
        EXPECT_EQ(clipboard.text(), text);
        EXPECT_TRUE(log.contains("MAIN:CopyToClipboard - no errors during copy operation"));
    }
    {
        // A clipboard that takes ASCII only: the degree sign's two bytes become two dots.
        test::LogCapture log;
        clipboard.refuse = [](const std::string& s) {
            // The cast matters where char is signed: the bytes C2 and B0 would then be negative
            // and never compare above 127.
            return std::any_of(s.begin(), s.end(), [](char c) { return static_cast<unsigned char>(c) > 127; });
        };
        services->GLOBALFUNC_copyToClipboard(text);
        EXPECT_EQ(clipboard.text(), "Spa 2:17.3..");
        EXPECT_TRUE(log.contains("MAIN:CopyToClipboard - An error occured copying data to the clipboard!"));
        EXPECT_TRUE(log.contains("MAIN:CopyToClipboard - ascii only copy to clipboard successful"));
        EXPECT_TRUE(alerts.alerts.empty());
    }
    {
        test::LogCapture log;
        clipboard.refuse = [](const std::string&) { return true; };
        // The attempts of the two blocks above are still recorded. Once they are cleared, the
        // expected 2 stands for the original text and its ASCII form, both refused, and only then
        // does the user get a warning.
        clipboard.attempts.clear();
        services->GLOBALFUNC_copyToClipboard(text);
        EXPECT_EQ(clipboard.attempts.size(), 2u);
        EXPECT_TRUE(log.contains("MAIN:CopyToClipboard - ascii only copy failed as well!"));
        ASSERT_EQ(alerts.alerts.size(), 1u);
        EXPECT_EQ(alerts.alerts[0].title, "Warning");
        EXPECT_EQ(alerts.alerts[0].message, "An unexpected error occured copying data to the clipboard!");
        EXPECT_EQ(alerts.alerts[0].buttons, std::vector<std::string>{"OK"});
    }
}

TEST_F(FrameServicesTest, InTheSimulatorTheTextIsOnlyLogged)
{
    // The fixture's SetUp has already run with simulator off, so the rig is torn back and set up
    // again for the flag to reach the platform info that it is built with.
    restart();
    platformInfo.simulator = true;
    SetUp();
    test::LogCapture log;
    services->GLOBALFUNC_copyToClipboard("lap chart");
    EXPECT_TRUE(clipboard.attempts.empty());
    EXPECT_TRUE(log.contains("\r\nlap chart"));
}

TEST_F(FrameServicesTest, LoggedInUserNameAndTheUpdateCheck)
{
    test::LogCapture log;
    EXPECT_EQ(services->GLOBALFUNC_getLoggedInUserName(), std::nullopt);
    EXPECT_TRUE(log.contains("GLOBAL:getLoggedInUserName, not logged in!"));
    cloud.email = "driver@example.com";
    EXPECT_EQ(services->GLOBALFUNC_getLoggedInUserName(), "driver@example.com");
    EXPECT_TRUE(log.contains("GLOBAL:getLoggedInUserName, logged in as driver@example.com"));

    services->checkForUpdates();
    EXPECT_TRUE(log.contains("Checking for app updates.."));
    ASSERT_TRUE(cloud.pending);
    // Plays the cloud's answer through the handler that checkForUpdates handed over, which proves
    // that the check is wired to the same alert as a direct response.
    cloud.pending(true, json{{"MajorVersion", 9}, {"MinorVersion", 0}, {"Revision", 0}}, "");
    ASSERT_EQ(alerts.alerts.size(), 1u);
    EXPECT_EQ(alerts.alerts[0].title, "Upgrade");
}

TEST_F(FrameServicesTest, UpdateDisabledPagesFollowsTheSettings)
{
    frame->SetInterface(INTERFACE_F12016);
    config->setToggle("HidePageTiming", true);
    // Storing the setting alone changes nothing in the frame. The disabled marks are worked out
    // again only when the service asks for it.
    EXPECT_FALSE(frame->pageDisabled().at("timingPage"));
    services->GLOBALFUNC_updateDisabledPagesFromConfig();
    EXPECT_TRUE(frame->pageDisabled().at("timingPage"));
}

} // namespace
} // namespace velkor
