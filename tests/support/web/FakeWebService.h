#pragma once

#include "support/web/RunUntil.h"

#include <QHostAddress>
#include <QTcpServer>

#include <cstddef>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

class QTcpSocket;

namespace velkor::test {

/// How the fake web service answers one request.
struct WebReply
{
    enum class Kind
    {
        Answer, ///< status line, headers, body
        Hang,   ///< reads the request and never answers (the connection stays open)
        Close,  ///< closes the connection without a byte of reply
    };

    Kind kind = Kind::Answer;
    int status = 200;
    std::vector<std::pair<std::string, std::string>> headers;
    /// The body; none: no body bytes. With `contentLength` the reply carries "Content-Length" (0 for none),
    /// without it the service ends the body by closing the connection.
    std::optional<std::string> body;
    bool contentLength = true;
    int delayMs = 0; ///< how long the service waits before it answers (or closes)

    /// `body` with "Content-Type: application/json" and its length.
    static WebReply json(int status, std::string body);
    /// `body` as plain text with its length.
    static WebReply text(int status, std::string body);
    /// Headers only, no "Content-Length", then the connection is closed: a reply without a body.
    static WebReply noBody(int status);
    /// "Content-Length: 0": a reply whose body is the empty text.
    static WebReply emptyBody(int status);
    static WebReply redirect(int status, std::string location);
    static WebReply hang();
    static WebReply close();

    WebReply after(int ms) &&
    {
        delayMs = ms;
        return std::move(*this);
    }
};

/// One request as the service received it.
struct RecordedRequest
{
    std::string host;   ///< the address the service listens on ("127.0.0.1")
    std::string method; ///< "GET", "POST" ...
    std::string target; ///< path with query, as sent: "/api/v1/Utils/GetVersion?appName=VELKOR&platform=linux"
    std::vector<std::pair<std::string, std::string>> headers; ///< in the order sent
    std::string body;

    /// The path without its query.
    std::string path() const;
    /// The first header of that name (case-insensitive); nothing when it was not sent.
    std::optional<std::string> header(const std::string& name) const;
    /// The body decoded as an HTML form ("+" is a space, %XX a byte); a later key replaces an earlier one.
    std::map<std::string, std::string> form() const;
};

/// A web service inside the test, on a loopback address and a port of its own (port 0: the system picks). For
/// each method and path it answers from a script; a script of several replies gives them in turn and repeats its
/// last. Unscripted requests get 404. Every request is recorded. Runs on the test's event loop.
class FakeWebService
{
public:
    explicit FakeWebService(const char* host = "127.0.0.1");
    ~FakeWebService();
    FakeWebService(const FakeWebService&) = delete;
    FakeWebService& operator=(const FakeWebService&) = delete;

    bool listening() const { return server_.isListening(); }
    std::uint16_t port() const { return server_.serverPort(); }
    /// "http://127.0.0.1:<port>".
    std::string address() const;

    /// Replies to `method` `path` (no query) in this order, the last one repeating.
    void script(const std::string& method, const std::string& path, std::vector<WebReply> replies);
    void script(const std::string& method, const std::string& path, WebReply reply)
    {
        script(method, path, std::vector<WebReply>{std::move(reply)});
    }

    const std::vector<RecordedRequest>& requests() const { return requests_; }
    /// Runs the event loop until `count` requests have arrived or `ms` have passed; true when they have.
    bool waitForRequests(std::size_t count, int ms = 2000) const;

private:
    struct Connection;

    void accept();
    void read(Connection& connection);
    void answer(QTcpSocket* socket, const WebReply& reply);
    const WebReply& replyFor(const std::string& method, const std::string& path);

    std::string host_;
    QTcpServer server_;
    std::map<std::pair<std::string, std::string>, std::pair<std::vector<WebReply>, std::size_t>> scripts_;
    std::vector<std::unique_ptr<Connection>> connections_;
    std::vector<RecordedRequest> requests_;
    WebReply notFound_ = WebReply::text(404, "no script for this request");
};

} // namespace velkor::test
