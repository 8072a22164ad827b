#include "AppHarness.h"

#include <QDeadlineTimer>
#include <QNetworkProxy>
#include <QTcpServer>
#include <QTcpSocket>

namespace velkor {
namespace {

using test::TestApp;

/// A web service on loopback that answers every request with one canned HTTP reply and keeps the request line.
class CannedWebService
{
public:
    CannedWebService(int status, std::string body)
    {
        server_.listen(QHostAddress::LocalHost, 0);
        QObject::connect(&server_, &QTcpServer::newConnection, [this, status, body] {
            QTcpSocket* socket = server_.nextPendingConnection();
            QObject::connect(socket, &QTcpSocket::readyRead, socket, [this, socket, status, body] {
                const QByteArray request = socket->readAll();
                requestLine = request.left(request.indexOf("\r\n")).toStdString();
                const std::string reply =
                    "HTTP/1.1 " + std::to_string(status) +
                    " X\r\nContent-Type: application/json\r\nContent-Length: " + std::to_string(body.size()) +
                    "\r\nConnection: close\r\n\r\n" + body;
                socket->write(reply.data(), static_cast<qint64>(reply.size()));
                socket->disconnectFromHost();
            });
        });
    }
    std::string address() const { return "http://127.0.0.1:" + std::to_string(server_.serverPort()); }

    std::string requestLine;

private:
    QTcpServer server_;
};

/// Runs the event loop until `done` holds or two seconds have passed.
template <typename Done> bool waitFor(Done done)
{
    const QDeadlineTimer deadline(2000);
    while (!done() && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    return done();
}

TEST(UpdateCheck, ANewerVersionFromTheWebServiceBringsUpTheOffer)
{
    QNetworkProxy::setApplicationProxy(QNetworkProxy::NoProxy);
    CannedWebService service(
        200, R"({"MajorVersion":2,"MinorVersion":1,"Revision":0,"DownloadLink":"https://example.com/v"})");
    TestApp t;
    t.storeSettings({{"CloudServiceEndpoint", service.address()}});
    t.start();
    ASSERT_TRUE(waitFor([&] { return !t.fakes.alerts.alerts.empty(); }));
    EXPECT_EQ(service.requestLine, "GET /api/v1/Utils/GetVersion?appName=VELKOR&platform=linux HTTP/1.1");
    EXPECT_EQ(t.fakes.alerts.alerts[0].title, "Upgrade");
    t.fakes.alerts.press(2);
    EXPECT_EQ(t.fakes.opener.urls, std::vector<std::string>{"https://example.com/v"});
}

TEST(UpdateCheck, AnErrorStatusOrAnEmptyBodyIsAFailure)
{
    QNetworkProxy::setApplicationProxy(QNetworkProxy::NoProxy);
    for (const auto& [status, body] :
         {std::pair{500, std::string(R"({"MajorVersion":9})")}, std::pair{200, std::string()}}) {
        SCOPED_TRACE(status);
        CannedWebService service(status, body);
        TestApp t;
        t.storeSettings({{"CloudServiceEndpoint", service.address()}});
        t.start();
        // The slot takes the latest handler: the start-up's request answers here too.
        int answers = 0;
        bool anySuccess = false;
        t.app->cloud().CheckForUpdates(
            [&](bool success, const std::optional<nlohmann::json>& reply, const std::string&) {
                ++answers;
                anySuccess = anySuccess || success || reply.has_value();
            });
        ASSERT_TRUE(waitFor([&] { return answers == 2; }));
        EXPECT_FALSE(anySuccess);
        EXPECT_TRUE(t.fakes.alerts.alerts.empty());
    }
}

} // namespace
} // namespace velkor
