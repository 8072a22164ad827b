#pragma once

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QHostAddress>
#include <QUdpSocket>

#include <algorithm>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace velkor::test {

/// Qt sockets need an application object; the first call makes one for the whole test run.
inline void ensureCoreApplication()
{
    if (QCoreApplication::instance() != nullptr)
        return;
    static int argc = 1;
    static char name[] = "velkor-test";
    static char* argv[] = {name, nullptr};
    static QCoreApplication app(argc, argv);
}

/// A UDP port on 127.0.0.1 that nothing held a moment ago.
inline std::uint16_t freeUdpPort()
{
    QUdpSocket probe;
    probe.bind(QHostAddress(QHostAddress::LocalHost), 0, QAbstractSocket::DontShareAddress);
    return probe.localPort();
}

/// A program on the loopback network: sends datagrams from its own address and receives on its own port.
class LoopbackPeer
{
public:
    explicit LoopbackPeer(const char* address = "127.0.0.1")
    {
        ensureCoreApplication();
        socket_.bind(QHostAddress(QString::fromLatin1(address)), 0, QAbstractSocket::DontShareAddress);
    }

    std::uint16_t port() const { return socket_.localPort(); }
    bool bound() const { return socket_.state() == QAbstractSocket::BoundState; }

    /// Sends one datagram to 127.0.0.1:port; true when the whole datagram went out.
    bool send(std::uint16_t port, const std::string& bytes)
    {
        return socket_.writeDatagram(bytes.data(), static_cast<qint64>(bytes.size()),
                                     QHostAddress(QHostAddress::LocalHost), port) == static_cast<qint64>(bytes.size());
    }

    /// Waits (at most 2 s) for the next datagram to this peer.
    std::optional<std::string> receive()
    {
        const QDeadlineTimer deadline(2000);
        while (!socket_.hasPendingDatagrams()) {
            if (deadline.hasExpired() || !socket_.waitForReadyRead(static_cast<int>(deadline.remainingTime())))
                return std::nullopt;
        }
        std::string bytes(static_cast<std::size_t>(std::max<qint64>(socket_.pendingDatagramSize(), 0)), '\0');
        char empty = 0;
        const qint64 read =
            socket_.readDatagram(bytes.empty() ? &empty : bytes.data(), static_cast<qint64>(bytes.size()));
        if (read < 0)
            return std::nullopt;
        bytes.resize(static_cast<std::size_t>(read));
        return bytes;
    }

    /// Sends a marker to itself and returns every datagram that reached this peer before it. Loopback
    /// keeps order, so once the marker is back everything sent earlier has also reached its socket.
    std::vector<std::string> settle()
    {
        const std::string marker = "velkor-settle-" + std::to_string(++markers_);
        std::vector<std::string> before;
        if (!send(port(), marker))
            return before;
        while (auto datagram = receive()) {
            if (*datagram == marker)
                return before;
            before.push_back(*datagram);
        }
        before.push_back("<marker lost>");
        return before;
    }

private:
    QUdpSocket socket_;
    int markers_ = 0;
};

} // namespace velkor::test
