#pragma once

#include "tools/udp/DatagramFile.h"

#include <QHostAddress>

#include <cstddef>
#include <functional>
#include <string>

namespace velkor::tools {

/// True for an IPv4 address in 127.0.0.0/8, the only place the tools send to.
bool isLoopback(const QHostAddress& address);

/// What a sending run did.
struct SendReport
{
    std::size_t sent = 0;
    std::size_t failed = 0;
    double seconds = 0;
    std::string error;
};

/// Sends datagrams from one loopback address to a loopback port at a steady rate.
class PacedSender
{
public:
    PacedSender(QHostAddress target, quint16 port, QHostAddress from = QHostAddress(QHostAddress::LocalHost));

    /// Sends `total` datagrams, cycling through `datagrams`, `perSecond` a second (0: as fast as possible).
    /// `sent(i)` runs right after datagram i went out. Runs in the calling thread and blocks until done.
    SendReport run(const std::vector<Datagram>& datagrams, double perSecond, std::size_t total,
                   const std::function<void(std::size_t)>& sent = {}) const;

private:
    QHostAddress target_;
    quint16 port_;
    QHostAddress from_;
};

} // namespace velkor::tools
