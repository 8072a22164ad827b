// The HTTP layer under the cloud client: status, error flag and body as the fake service sends them.

#include "platform/QtHttpClient.h"
#include "support/web/FakeWebService.h"
#include "support/web/LoopbackNetworkAccess.h"

#include <QNetworkProxy>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <gtest/gtest.h>

namespace velkor::platform {
namespace {

/// A loopback TCP port bound but not listening: a connection to it is refused, and no other test can take it while
/// this holds it (a port freed by a closed server may be taken again by a parallel test).
class RefusingPort
{
public:
    RefusingPort()
    {
        fd_ = ::socket(AF_INET, SOCK_STREAM, 0);
        // The zeroed address leaves the port at 0, which asks the system to pick a free one;
        // getsockname() then reports which it was.
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof a;
        // If any of the calls fails, port_ stays 0, and the test using this class checks for that
        // before connecting.
        if (fd_ >= 0 && ::bind(fd_, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0 &&
            ::getsockname(fd_, reinterpret_cast<sockaddr*>(&a), &length) == 0)
            port_ = ntohs(a.sin_port);
    }
    // A copy would close the same descriptor a second time, so copying is ruled out.
    RefusingPort(const RefusingPort&) = delete;
    RefusingPort& operator=(const RefusingPort&) = delete;
    ~RefusingPort()
    {
        if (fd_ >= 0)
            ::close(fd_);
    }
    int port() const { return port_; }

private:
    int fd_ = -1;
    int port_ = 0;
};

using test::WebReply;

struct ReplyCase
{
    const char* name;
    WebReply reply;
    int status;
    bool error;
    // No value means that no body came at all, which the table keeps apart from an empty text.
    std::optional<std::string> body; // "*": any text (the platform's words)
};

TEST(HttpReply, StatusErrorFlagAndBodyByTable)
{
    // A proxy configured on the machine could otherwise catch the requests meant for the loopback
    // service.
    QNetworkProxy::setApplicationProxy(QNetworkProxy::NoProxy);
    test::LoopbackNetworkAccess network;
    // The 400 ms limit reappears in the text expected for the hanging reply, so the two must be
    // changed together.
    QtHttpClient http(&network, 400);
    test::FakeWebService service;
    WebReply closedBody = WebReply::text(200, "until the end");
    // Without a Content-Length the client can tell the end of the body only by the connection
    // closing.
    closedBody.contentLength = false;
    // A status from the server, even 404 or 500, leaves the error flag false. Only a request that
    // got no reply has the flag set, with status -1 and the platform's text as the body.
    const ReplyCase cases[] = {
        {"200 with body", WebReply::json(200, R"({"a":1})"), 200, false, R"({"a":1})"},
        {"404 is a status, not a transport failure", WebReply::text(404, "Not Found"), 404, false, "Not Found"},
        {"500", WebReply::json(500, "{}"), 500, false, "{}"},
        {"Content-Length: 0 is the empty text", WebReply::emptyBody(400), 400, false, ""},
        {"closed without Content-Length or a byte: none", WebReply::noBody(200), 200, false, std::nullopt},
        {"closed without Content-Length after bytes", closedBody, 200, false, "until the end"},
        // Qt stops reading at a redirect it does not follow: the header says a body came, its bytes are dropped.
        {"an unfollowed redirect keeps its status", WebReply::redirect(302, "http://127.0.0.2:1/x"), 302, false, ""},
        {"closed without a reply", WebReply::close(), -1, true, "*"},
        {"hang", WebReply::hang(), -1, true, "Operation timed out after 400 ms"},
    };
    for (const ReplyCase& c : cases) {
        SCOPED_TRACE(c.name);
        service.script("GET", "/x", c.reply);
        std::optional<HttpReply> heard;
        http.send({"GET", service.address() + "/x", {}, std::nullopt}, [&](const HttpReply& r) { heard = r; });
        ASSERT_FALSE(heard.has_value()); // never from inside send()
        // The 3000 ms limit leaves ample room for the slowest case, which ends at the client's own
        // 400 ms timeout.
        ASSERT_TRUE(test::runUntil([&] { return heard.has_value(); }, 3000));
        EXPECT_EQ(heard->status, c.status);
        EXPECT_EQ(heard->error, c.error);
        if (c.body == "*") {
            ASSERT_TRUE(heard->body.has_value());
            EXPECT_FALSE(heard->body->empty());
        } else {
            // Comparing the optionals tells "no body" from "empty body", which comparing plain
            // strings could not do.
            EXPECT_EQ(heard->body, c.body);
        }
    }
    // Shows that no case tried to reach a host outside loopback; the redirect's target in
    // particular was not followed.
    EXPECT_TRUE(network.refused.empty());
}

TEST(HttpReply, ARefusedConnectionCarriesThePlatformsText)
{
    test::LoopbackNetworkAccess network;
    QtHttpClient http(&network, 2000);
    const RefusingPort refusing;
    // Port 0 would mean that the socket could not be set up, and the refusal below would then
    // prove nothing.
    ASSERT_NE(refusing.port(), 0);
    const std::string address = "http://127.0.0.1:" + std::to_string(refusing.port());
    std::optional<HttpReply> heard;
    http.send({"POST", address + "/token", {}, "a=b"}, [&](const HttpReply& r) { heard = r; });
    ASSERT_TRUE(test::runUntil([&] { return heard.has_value(); }, 3000));
    EXPECT_EQ(heard->status, -1);
    EXPECT_TRUE(heard->error);
    EXPECT_EQ(heard->body, "Connection refused");
}

TEST(HttpReply, RepliesOnTheirWayAreDroppedWithTheClient)
{
    test::LoopbackNetworkAccess network;
    test::FakeWebService service;
    service.script("GET", "/slow", WebReply::json(200, "{}").after(100));
    // Declared outside the block because the callback holds a reference to it and it is read after
    // the client is gone.
    bool heard = false;
    {
        QtHttpClient http(&network, 2000);
        http.send({"GET", service.address() + "/slow", {}, std::nullopt}, [&](const HttpReply&) { heard = true; });
        // The request must have reached the service before the client is destroyed; otherwise
        // there would be no reply on its way to drop.
        ASSERT_TRUE(service.waitForRequests(1));
    }
    // Keeps the event loop running for 300 ms, well past the 100 ms after which the reply is sent,
    // so a late callback would show.
    test::runUntil([] { return false; }, 300);
    EXPECT_FALSE(heard);
}

TEST(HttpReply, TheTestsNetworkRefusesEveryHostOutsideLoopback)
{
    EXPECT_TRUE(test::LoopbackNetworkAccess::isLoopbackHost("127.0.0.1"));
    EXPECT_TRUE(test::LoopbackNetworkAccess::isLoopbackHost("127.255.0.2"));
    // Only 127.x.x.x addresses count as loopback. The name "localhost" and the IPv6 address "::1"
    // are refused too, so tests must use the numeric IPv4 form.
    for (const char* host : {"localhost", "128.0.0.1", "10.0.0.1", "::1", "example.com", ""})
        EXPECT_FALSE(test::LoopbackNetworkAccess::isLoopbackHost(host)) << host;
}

} // namespace
} // namespace velkor::platform
