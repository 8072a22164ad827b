/*
 * Serves scripted HTTP replies over real loopback sockets, on the same event loop as the test that
 * waits for them. accept() gives each socket a Connection, and read() gathers bytes there until
 * the head and the announced body are complete. It then picks the reply through replyFor(),
 * records the request and passes the reply to answer(), at once or after a delay. Nothing moves
 * unless the event loop runs, which waitForRequests() does. Sockets stay in the connection list
 * until the service is destroyed.
 */
#include "support/web/FakeWebService.h"

#include <QByteArray>
#include <QTcpSocket>
#include <QTimer>

#include <algorithm>
#include <cctype>

namespace velkor::test {

namespace {

// Limits only a head whose blank line has not arrived yet; read() does not apply it to bodies.
constexpr qsizetype MAX_HEAD = 64 * 1024;

std::string lower(std::string text)
{
    // The lambda takes unsigned char because std::tolower is undefined for negative values, which
    // a plain char above 0x7F can be.
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

std::string trimmed(const std::string& text)
{
    const auto first = text.find_first_not_of(" \t");
    // A blank text leaves here, since substr() throws when it starts at npos.
    if (first == std::string::npos)
        return "";
    return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

const char* reason(int status)
{
    switch (status) {
    case 200:
        return "OK";
    case 301:
        return "Moved Permanently";
    case 302:
        return "Found";
    case 400:
        return "Bad Request";
    case 401:
        return "Unauthorized";
    case 404:
        return "Not Found";
    case 500:
        return "Internal Server Error";
    // Any other status still gets a well-formed line, such as "HTTP/1.1 403 Status".
    default:
        return "Status";
    }
}

std::string formDecode(std::string text)
{
    // Plus signs are replaced before the percent decoding, so an encoded plus survives: "a+b%2Bc"
    // becomes "a b+c".
    std::replace(text.begin(), text.end(), '+', ' ');
    return QByteArray::fromPercentEncoding(QByteArray::fromStdString(text)).toStdString();
}

} // namespace

WebReply WebReply::json(int status, std::string body)
{
    WebReply r;
    r.status = status;
    r.headers = {{"Content-Type", "application/json; charset=utf-8"}};
    r.body = std::move(body);
    return r;
}

WebReply WebReply::text(int status, std::string body)
{
    WebReply r;
    r.status = status;
    r.headers = {{"Content-Type", "text/plain; charset=utf-8"}};
    r.body = std::move(body);
    return r;
}

WebReply WebReply::noBody(int status)
{
    WebReply r;
    r.status = status;
    r.contentLength = false;
    return r;
}

WebReply WebReply::emptyBody(int status)
{
    WebReply r;
    r.status = status;
    r.body = "";
    return r;
}

WebReply WebReply::redirect(int status, std::string location)
{
    // Built on text(), so the reply also carries the body "moved" with its type and length.
    WebReply r = text(status, "moved");
    r.headers.emplace_back("Location", std::move(location));
    return r;
}

WebReply WebReply::hang()
{
    WebReply r;
    r.kind = Kind::Hang;
    return r;
}

WebReply WebReply::close()
{
    WebReply r;
    r.kind = Kind::Close;
    return r;
}

std::string RecordedRequest::path() const
{
    // Without a query find() gives npos, and substr() then returns the whole target.
    return target.substr(0, target.find('?'));
}

std::optional<std::string> RecordedRequest::header(const std::string& name) const
{
    const std::string wanted = lower(name);
    for (const auto& [key, value] : headers) {
        if (lower(key) == wanted)
            return value;
    }
    return std::nullopt;
}

std::map<std::string, std::string> RecordedRequest::form() const
{
    std::map<std::string, std::string> fields;
    std::size_t start = 0;
    // An empty pair is skipped and a key without "=" gets an empty value: "a=1&&b" gives a as "1"
    // and b as "". Only the first "=" splits, so "k=x=y" gives k the value "x=y". The last pair
    // sets start to size + 1, which ends the loop.
    while (start <= body.size()) {
        std::size_t end = body.find('&', start);
        if (end == std::string::npos)
            end = body.size();
        const std::string pair = body.substr(start, end - start);
        if (!pair.empty()) {
            const std::size_t eq = pair.find('=');
            fields[formDecode(pair.substr(0, eq))] = eq == std::string::npos ? "" : formDecode(pair.substr(eq + 1));
        }
        start = end + 1;
    }
    return fields;
}

// What has arrived on one socket so far. It is held by unique_ptr because the readyRead handler
// keeps its address, which must not change when the list of connections grows.
struct FakeWebService::Connection
{
    QTcpSocket* socket = nullptr;
    QByteArray buffer;
    bool done = false; ///< one request per connection: every reply closes it
};

FakeWebService::FakeWebService(const char* host) : host_(host)
{
    // The result is not checked here; listening() reports it. The port is known only after this
    // call.
    server_.listen(QHostAddress(QString::fromLatin1(host)), 0);
    QObject::connect(&server_, &QTcpServer::newConnection, &server_, [this] { accept(); });
}

FakeWebService::~FakeWebService()
{
    for (const std::unique_ptr<Connection>& c : connections_) {
        // Handlers are cut off first, so that abort() cannot call back into a service being
        // destroyed. Deleting the socket also cancels a delayed answer, whose timer has the socket
        // as its context.
        QObject::disconnect(c->socket, nullptr, nullptr, nullptr);
        c->socket->abort();
        delete c->socket;
    }
    server_.close();
}

std::string FakeWebService::address() const
{
    return "http://" + host_ + ":" + std::to_string(port());
}

void FakeWebService::script(const std::string& method, const std::string& path, std::vector<WebReply> replies)
{
    // Scripting the same method and path again replaces the old replies and starts from the first
    // one.
    scripts_[{method, path}] = {std::move(replies), 0};
}

bool FakeWebService::waitForRequests(std::size_t count, int ms) const
{
    // A request counts once it is recorded, which happens before its reply is sent, so a delayed
    // or hanging reply does not hold this up.
    return runUntil([&] { return requests_.size() >= count; }, ms);
}

const WebReply& FakeWebService::replyFor(const std::string& method, const std::string& path)
{
    const auto it = scripts_.find({method, path});
    // An empty script counts as none; otherwise size() - 1 below would wrap around.
    if (it == scripts_.end() || it->second.first.empty())
        return notFound_;
    auto& [replies, next] = it->second;
    // The index stops at the last reply while the counter goes on: with two replies, the calls get
    // 0, 1, 1 and so on.
    const WebReply& reply = replies[std::min(next, replies.size() - 1)];
    ++next;
    return reply;
}

void FakeWebService::accept()
{
    while (QTcpSocket* socket = server_.nextPendingConnection()) {
        connections_.push_back(std::make_unique<Connection>());
        Connection* connection = connections_.back().get();
        connection->socket = socket;
        QObject::connect(socket, &QTcpSocket::readyRead, socket, [this, connection] { read(*connection); });
        // Bytes may have arrived before the handler was connected, so they are read at once.
        read(*connection);
    }
}

void FakeWebService::read(Connection& connection)
{
    if (connection.done)
        return;
    // A request may come in pieces. Each call adds to the buffer and parses the head again from
    // its start until the body is complete.
    connection.buffer += connection.socket->readAll();
    const qsizetype headEnd = connection.buffer.indexOf("\r\n\r\n");
    if (headEnd < 0) {
        if (connection.buffer.size() > MAX_HEAD)
            connection.socket->abort();
        return;
    }
    RecordedRequest request;
    request.host = host_;
    const std::string head = connection.buffer.left(headEnd).toStdString();
    std::size_t lineStart = 0;
    bool first = true;
    std::size_t contentLength = 0;
    while (lineStart <= head.size()) {
        std::size_t lineEnd = head.find("\r\n", lineStart);
        // The head was cut before its final line break, so its last line ends at the end of the
        // text.
        if (lineEnd == std::string::npos)
            lineEnd = head.size();
        const std::string line = head.substr(lineStart, lineEnd - lineStart);
        if (first) {
            const std::size_t a = line.find(' ');
            const std::size_t b = line.find(' ', a == std::string::npos ? a : a + 1);
            request.method = line.substr(0, a);
            // In "GET /a HTTP/1.1" the spaces are at 3 and 6, so the target is the 2 characters
            // from 4 on.
            if (a != std::string::npos)
                request.target = line.substr(a + 1, b == std::string::npos ? std::string::npos : b - a - 1);
            first = false;
        } else if (const std::size_t colon = line.find(':'); colon != std::string::npos) {
            request.headers.emplace_back(line.substr(0, colon), trimmed(line.substr(colon + 1)));
            if (lower(line.substr(0, colon)) == "content-length") {
                const QByteArray value = QByteArray::fromStdString(trimmed(line.substr(colon + 1)));
                bool ok = false;
                contentLength = static_cast<std::size_t>(value.toULongLong(&ok));
                if (!ok) {
                    connection.socket->abort();
                    return;
                }
            }
        }
        lineStart = lineEnd + 2;
    }
    const qsizetype bodyStart = headEnd + 4;
    if (connection.buffer.size() - bodyStart < static_cast<qsizetype>(contentLength))
        return; // the rest of the body is still on its way
    request.body = connection.buffer.mid(bodyStart, static_cast<qsizetype>(contentLength)).toStdString();
    // Set before answering, so that later readyRead signals on this socket are ignored.
    connection.done = true;

    // A copy, because a delayed answer may run after script() has replaced the replies that the
    // reference points into.
    const WebReply reply = replyFor(request.method, request.path());
    requests_.push_back(std::move(request));
    QTcpSocket* socket = connection.socket;
    if (reply.kind == WebReply::Kind::Hang)
        return;
    if (reply.delayMs > 0) {
        QTimer::singleShot(reply.delayMs, socket, [this, socket, reply] { answer(socket, reply); });
    } else {
        answer(socket, reply);
    }
}

void FakeWebService::answer(QTcpSocket* socket, const WebReply& reply)
{
    if (reply.kind == WebReply::Kind::Close) {
        socket->disconnectFromHost();
        return;
    }
    std::string text = "HTTP/1.1 " + std::to_string(reply.status) + " " + reason(reply.status) + "\r\n";
    for (const auto& [name, value] : reply.headers)
        text += name + ": " + value + "\r\n";
    if (reply.contentLength)
        text += "Content-Length: " + std::to_string(reply.body ? reply.body->size() : 0) + "\r\n";
    text += "Connection: close\r\n\r\n";
    if (reply.body)
        text += *reply.body;
    socket->write(text.data(), static_cast<qint64>(text.size()));
    // Qt closes the socket only after the written bytes have gone out, so the reply is not cut
    // short.
    socket->disconnectFromHost();
}

} // namespace velkor::test
