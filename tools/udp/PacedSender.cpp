/*
 * Sends a list of datagrams over UDP at a fixed rate, within the local machine only. A run first
 * checks both addresses and the list, then binds a socket of its own, and only then starts the
 * clock and the loop. A refused run comes back with an error and both counters at zero, whereas
 * failures during the loop are counted and do not stop it.
 */
#include "tools/udp/PacedSender.h"

#include <QUdpSocket>

#include <chrono>
#include <thread>

namespace velkor::tools {

// The top byte decides, so all of 127.x.x.x passes; the IPv6 loopback ::1 does not.
bool isLoopback(const QHostAddress& address)
{
    return address.protocol() == QAbstractSocket::IPv4Protocol && (address.toIPv4Address() >> 24) == 127;
}

PacedSender::PacedSender(QHostAddress target, quint16 port, QHostAddress from)
    : target_(std::move(target)), port_(port), from_(std::move(from))
{}

SendReport PacedSender::run(const std::vector<Datagram>& datagrams, double perSecond, std::size_t total,
                            const std::function<void(std::size_t)>& sent) const
{
    using Clock = std::chrono::steady_clock;
    SendReport report;
    if (!isLoopback(target_) || !isLoopback(from_)) {
        report.error = "only 127.0.0.0/8 addresses may be used, not " + target_.toString().toStdString() + " from " +
                       from_.toString().toStdString();
        return report;
    }
    if (datagrams.empty()) {
        report.error = "no datagrams to send";
        return report;
    }
    QUdpSocket socket;
    // Port 0 lets the system choose a free source port.
    if (!socket.bind(from_, 0)) {
        report.error = "cannot bind " + from_.toString().toStdString() + ": " + socket.errorString().toStdString();
        return report;
    }

    const auto start = Clock::now();
    const std::chrono::duration<double> period(perSecond > 0 ? 1.0 / perSecond : 0.0);
    for (std::size_t i = 0; i < total; ++i) {
        // Each deadline is counted from the start, not from the previous send, so delays do not
        // add up and a late run catches up. At 60 a second, datagram 90 is due after 1.5 s.
        if (perSecond > 0)
            std::this_thread::sleep_until(start + std::chrono::duration_cast<Clock::duration>(period * i));
        const Datagram& d = datagrams[i % datagrams.size()];
        const auto size = static_cast<qint64>(d.size());
        // data() of an empty vector may be null, so an empty datagram is sent from this dummy byte
        // with size 0.
        const char empty = 0;
        const char* bytes = d.empty() ? &empty : reinterpret_cast<const char*>(d.data());
        if (socket.writeDatagram(bytes, size, target_, port_) == size) {
            ++report.sent;
            if (sent)
                sent(i);
        } else {
            ++report.failed;
            // Later failures overwrite earlier ones; the report ends up with the last reason.
            report.error = socket.errorString().toStdString();
        }
    }
    report.seconds = std::chrono::duration<double>(Clock::now() - start).count();
    return report;
}

} // namespace velkor::tools
