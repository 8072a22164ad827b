/*
 * Sends requests through Qt's access manager and hands the outcome to the handler later, from the
 * event loop. send() checks the address, picks the Qt call that fits the method and starts a
 * deadline timer; when the reply finishes, replyOf() turns it into an HttpReply. The handlers hang
 * on guard_, so destroying the client drops those that have not run.
 */
#include "platform/QtHttpClient.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTimer>
#include <QUrl>

#include <algorithm>
#include <memory>

namespace velkor::platform {

namespace {

// The length is passed along, so zero bytes inside a body survive.
QByteArray bytesOf(const std::string& text)
{
    return QByteArray(text.data(), static_cast<qsizetype>(text.size()));
}

} // namespace

// A manager passed in stays the caller's and has to live as long as requests are sent through it.
// A time-out of 0 or less becomes 1 ms.
QtHttpClient::QtHttpClient(QNetworkAccessManager* network, int timeoutMs)
    : own_(network == nullptr ? std::make_unique<QNetworkAccessManager>() : nullptr),
      network_(network == nullptr ? own_.get() : network), timeoutMs_(std::max(timeoutMs, 1)),
      guard_(std::make_unique<QObject>())
{}

QtHttpClient::~QtHttpClient()
{
    // Connections and timers go with the guard, so aborting finishes the replies without a handler.
    guard_.reset();
    for (const QPointer<QNetworkReply>& reply : inFlight_) {
        if (reply) {
            reply->abort();
            reply->deleteLater();
        }
    }
}

void QtHttpClient::send(const HttpRequest& request, ReplyHandler handler)
{
    const QUrl url(QString::fromStdString(request.url), QUrl::StrictMode);
    const QString scheme = url.scheme().toLower();
    if (!url.isValid() || url.host().isEmpty() ||
        (scheme != QLatin1String("http") && scheme != QLatin1String("https"))) {
        // Even a refused address is answered from the event loop, so the handler does not run
        // before send() returns.
        QTimer::singleShot(0, guard_.get(), [handler = std::move(handler)] {
            if (handler)
                handler(HttpReply::failure("Invalid web address"));
        });
        return;
    }

    QNetworkRequest qrequest(url);
    qrequest.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::SameOriginRedirectPolicy);
    for (const auto& [name, value] : request.headers)
        qrequest.setRawHeader(bytesOf(name), bytesOf(value));

    QNetworkReply* reply = nullptr;
    const QByteArray method = bytesOf(request.method);
    // The comparison is exact: "get" in lower case, or a GET with a body, goes out as a custom
    // request. A POST without a body sends an empty one.
    if (!request.body && method == "GET") {
        reply = network_->get(qrequest);
    } else if (method == "POST") {
        reply = network_->post(qrequest, request.body ? bytesOf(*request.body) : QByteArray());
    } else if (request.body) {
        reply = network_->sendCustomRequest(qrequest, method, bytesOf(*request.body));
    } else {
        reply = network_->sendCustomRequest(qrequest, method);
    }

    // Replies deleted since the last call have left null pointers; dropping them keeps the list
    // from growing with every request.
    inFlight_.erase(
        std::remove_if(inFlight_.begin(), inFlight_.end(), [](const QPointer<QNetworkReply>& r) { return r.isNull(); }),
        inFlight_.end());
    inFlight_.emplace_back(reply);

    // A total deadline, not an idle one: a service that trickles bytes still ends within the time-out.
    auto timedOut = std::make_shared<bool>(false);
    auto* timer = new QTimer(reply);
    timer->setSingleShot(true);
    QObject::connect(timer, &QTimer::timeout, guard_.get(), [reply, timedOut] {
        *timedOut = true;
        // abort() emits finished before it returns, so the flag must already be set for the reply
        // to be reported as a time-out.
        reply->abort();
    });
    timer->start(timeoutMs_);

    QObject::connect(reply, &QNetworkReply::finished, guard_.get(),
                     [this, reply, timer, timedOut, handler = std::move(handler)] {
                         timer->stop();
                         reply->deleteLater();
                         const HttpReply result = replyOf(*reply, *timedOut, timeoutMs_);
                         if (handler)
                             handler(result);
                     });
}

HttpReply QtHttpClient::replyOf(QNetworkReply& reply, bool timedOut, int timeoutMs)
{
    if (timedOut)
        return HttpReply::failure("Operation timed out after " + std::to_string(timeoutMs) + " ms");
    // No status means that no HTTP answer came, as with a refused connection. A 404 does have one
    // and is returned with status 404 and error false.
    const QVariant status = reply.attribute(QNetworkRequest::HttpStatusCodeAttribute);
    if (!status.isValid())
        return HttpReply::failure(reply.errorString().toStdString());
    HttpReply result;
    result.status = status.toInt();
    result.error = false;
    const QByteArray bytes = reply.readAll();
    // "Content-Length: 0" assigns an empty body; with neither that header nor bytes, the body
    // stays as constructed.
    if (reply.hasRawHeader("Content-Length") || !bytes.isEmpty())
        result.body = bytes.toStdString();
    return result;
}

} // namespace velkor::platform
