#pragma once

#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace velkor::platform {

/// One HTTP request as the app's web code builds it.
struct HttpRequest
{
    std::string method = "GET"; ///< "GET", "POST" ...
    std::string url;            ///< absolute http or https address, query included
    std::vector<std::pair<std::string, std::string>> headers;
    std::optional<std::string> body; ///< none for a request without a body
};

/// An HTTP reply as the app's web code sees it.
struct HttpReply
{
    /// The HTTP status; -1 when the reply has none (no connection, time-out, a reply cut off before its status).
    int status = -1;
    /// Transport failure: true exactly when the status is -1. An HTTP error status (4xx, 5xx) is not one.
    bool error = true;
    /// The body text. On a transport failure, the platform's error text. Otherwise present when the reply
    /// carried a Content-Length header ("Content-Length: 0" is the empty text) or at least one byte; a reply
    /// closed without either has none.
    std::optional<std::string> body;

    /// A transport failure with `text` as its body (none for an empty text).
    static HttpReply failure(const std::string& text)
    {
        HttpReply reply;
        if (!text.empty())
            reply.body = text;
        return reply;
    }
};

/// Sends HTTP requests asynchronously on the app's one thread. Every request ends with exactly one call of its
/// handler, from the event loop (never from inside send()), unless the client is destroyed first: replies still on
/// their way are then dropped and nobody hears them.
class HttpClient
{
public:
    using ReplyHandler = std::function<void(const HttpReply& reply)>;

    virtual ~HttpClient() = default;

    virtual void send(const HttpRequest& request, ReplyHandler handler) = 0;
};

} // namespace velkor::platform
