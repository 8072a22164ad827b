/*
 * Sorts each request by the host in its URL: loopback addresses go on to Qt unchanged, others are
 * recorded, reported as a test failure and sent to a scheme Qt does not know.
 */
#include "support/web/LoopbackNetworkAccess.h"

#include <QHostAddress>
#include <QNetworkProxy>
#include <QNetworkRequest>
#include <QUrl>

#include <gtest/gtest.h>

namespace velkor::test {

LoopbackNetworkAccess::LoopbackNetworkAccess()
{
    setProxy(QNetworkProxy::NoProxy);
}

bool LoopbackNetworkAccess::isLoopbackHost(const QString& host)
{
    // Parsing fails for a name or an empty host, so no name is ever looked up here.
    QHostAddress address;
    return address.setAddress(host) && address.protocol() == QAbstractSocket::IPv4Protocol &&
           address.isInSubnet(QHostAddress(QStringLiteral("127.0.0.0")), 8);
}

QNetworkReply* LoopbackNetworkAccess::createRequest(Operation op, const QNetworkRequest& request,
                                                    QIODevice* outgoingData)
{
    const QUrl url = request.url();
    if (isLoopbackHost(url.host())) {
        sent.push_back(url.toString().toStdString());
        return QNetworkAccessManager::createRequest(op, request, outgoingData);
    }
    refused.push_back(url.toString().toStdString());
    ADD_FAILURE() << "a request left 127.0.0.0/8: " << url.toString().toStdString();
    // Callers still get a reply object, which ends in an error through the usual signals.
    QNetworkRequest blocked(request);
    blocked.setUrl(QUrl(QStringLiteral("refused-outside-loopback:") + url.host()));
    return QNetworkAccessManager::createRequest(op, blocked, outgoingData);
}

} // namespace velkor::test
