#pragma once

#include <QNetworkAccessManager>

#include <string>
#include <vector>

namespace velkor::test {

/// The tests' network access: no proxy, and only hosts written as addresses in 127.0.0.0/8. A request to any
/// other host fails the running test and is answered as an unknown protocol without touching the network.
class LoopbackNetworkAccess : public QNetworkAccessManager
{
public:
    LoopbackNetworkAccess();

    /// True for an address in 127.0.0.0/8 written as such ("localhost" and other names are not).
    static bool isLoopbackHost(const QString& host);

    /// Every address refused so far.
    std::vector<std::string> refused;
    /// Every address let through so far.
    std::vector<std::string> sent;

protected:
    QNetworkReply* createRequest(Operation op, const QNetworkRequest& request, QIODevice* outgoingData) override;
};

} // namespace velkor::test
