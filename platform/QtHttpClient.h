#pragma once

#include "platform/HttpClient.h"

#include <QObject>
#include <QPointer>

#include <memory>
#include <vector>

class QNetworkAccessManager;
class QNetworkReply;

namespace velkor::platform {

/// HttpClient over QNetworkAccessManager. Every request has a transfer time-out counted from the moment it is sent
/// (a reply still incomplete then ends as a transport failure, status -1); redirects are followed only within the
/// same origin (scheme, host and port), so a redirect to another host is answered with its own status.
class QtHttpClient : public HttpClient
{
public:
    static constexpr int DEFAULT_TIMEOUT_MS = 30000;

    /// `network`: the access manager requests go through (tests hand in one that keeps to loopback); none: the
    /// client makes its own. `timeoutMs`: the transfer time-out of each request.
    explicit QtHttpClient(QNetworkAccessManager* network = nullptr, int timeoutMs = DEFAULT_TIMEOUT_MS);
    ~QtHttpClient() override;
    QtHttpClient(const QtHttpClient&) = delete;
    QtHttpClient& operator=(const QtHttpClient&) = delete;

    void send(const HttpRequest& request, ReplyHandler handler) override;

    int timeoutMs() const { return timeoutMs_; }

    /// The reply of a finished QNetworkReply as this layer reports it (`timedOut`: our time-out ended it).
    static HttpReply replyOf(QNetworkReply& reply, bool timedOut, int timeoutMs);

private:
    std::unique_ptr<QNetworkAccessManager> own_;
    QNetworkAccessManager* network_;
    int timeoutMs_;
    /// Context of every connection and timer: deleting it first silences replies still on their way.
    std::unique_ptr<QObject> guard_;
    std::vector<QPointer<QNetworkReply>> inFlight_;
};

} // namespace velkor::platform
