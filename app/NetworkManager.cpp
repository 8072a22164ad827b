#include "app/NetworkManager.h"

#include "app/DatagramJson.h"
#include "base/Log.h"

#include <QHostAddress>
#include <QHostInfo>
#include <QNetworkInterface>
#include <QTcpServer>
#include <QUdpSocket>

#include <stdexcept>

namespace velkor {
namespace {

constexpr std::int64_t kDefaultFirstPollMs = 16;
constexpr std::int64_t kPollMs = 1;
constexpr std::int64_t kLegacyIdlePollMs = 8;
constexpr int kMaxPerPoll = 3;
// Socket reads a poll may make, dropped datagrams from other senders included: enough to drain a flood of tens of
// thousands of datagrams a second at one poll a millisecond, few enough to give the event loop back at once.
constexpr int kMaxReadsPerPoll = 32;
constexpr int kLegacyBurstCount = 8;
constexpr std::int64_t kKeepAliveMs = 1000;
constexpr int kFlushMaxDatagrams = 100000;
constexpr std::int64_t kFlushMaxMs = 3000;
constexpr char kWakeup[] = "WAKEUP";

// Address reuse lets the receiver rebind a port it has just closed and share it with a
// companion tool that also asks for reuse; a holder without reuse still makes the bind fail.
constexpr auto kReuse = QAbstractSocket::ShareAddress | QAbstractSocket::ReuseAddressHint;

std::string text(bool value)
{
    return value ? "true" : "false";
}

QHostAddress ipv4(const std::string& address)
{
    return QHostAddress(QString::fromStdString(address));
}

} // namespace

NetworkManager::NetworkManager(std::string eventPrefix, platform::TimeSource& time, platform::AlertService& alerts,
                               NetworkOptions options)
    : time_(time), alerts_(alerts), options_(std::move(options)), limitedLog_([this] { return time_.nowMs(); })
{
    if (eventPrefix.empty())
        throw std::invalid_argument("You must specify a runtime event prefix");
    eventName_ = eventPrefix + "_ClientReceive";
    logLine(std::string("Network - Using Qt Network ") + qVersion());
    openTcp();
    logLine("Initialised a UDP Discovery socket");
    udp_ = new QUdpSocket(&owner_);
}

NetworkManager::~NetworkManager()
{
    cancelPoll();
    time_.cancel(keepAliveTimer_);
    time_.cancel(tcpResetTimer_);
}

bool NetworkManager::startDiscover(std::optional<int> port, std::optional<int> recvCheckTimeMs)
{
    const std::string portText = port ? std::to_string(*port) : "none";
    if (!port || *port <= 0 || *port >= 65535) {
        logLine("-=-NET-=- net:startDiscover - INVALID PORT: " + portText);
        return false;
    }

    connected_ = false;
    connectedPort_ = 0;
    replaceReceiveSocket();
    if (!udp_->bind(ipv4(options_.bindAddress), static_cast<quint16>(*port), kReuse)) {
        const std::string error = udp_->errorString().toStdString();
        logLine("-=-NET-=- net:startDiscover - Failed to bind socket to port " + portText + " - " + error);
        replaceReceiveSocket();
        // Idle now: neither the poll chain nor the TCP renewal may outlive the old socket.
        cancelPoll();
        time_.cancel(tcpResetTimer_);
        tcpResetTimer_ = 0;
        alerts_.showAlert("Network Error", "Unable to establish a UDP socket on port " + portText + "! " + error,
                          {"OK"});
        return false;
    }
    if (legacyNetCode_)
        applyLegacyOptions();
    logLine("-=-NET-=- net:startDiscover - UDP Discover Server started on port " + portText);

    recvCheckTimeMs_ = recvCheckTimeMs && *recvCheckTimeMs > 0 ? *recvCheckTimeMs : kDefaultFirstPollMs;
    cancelPoll();
    logLine("-=-NET-=- ***** Starting Receive Timer *****");
    schedulePoll(recvCheckTimeMs_);
    connected_ = true;
    connectedPort_ = *port;

    time_.cancel(tcpResetTimer_);
    tcpResetTimer_ = time_.start(
        options_.tcpRenewalMs, [this] { renewTcp(); }, 0);
    return true;
}

bool NetworkManager::stopDiscover()
{
    if (!connected_) {
        logLine("-=-NET-=- net:stopDiscover - Stop Server aborted, no active server");
        return false;
    }
    if (recvTimer_ != 0) {
        logLine("-=-NET-=- ***** Stopping Receive Timer *****");
        cancelPoll();
    }
    replaceReceiveSocket();
    connected_ = false;
    connectedPort_ = 0;
    logLine("-=-NET-=- net:stopDiscover - Stopped UDP Discvery Server");
    time_.cancel(tcpResetTimer_);
    tcpResetTimer_ = 0;
    return true;
}

void NetworkManager::setRawMode(bool rawMode)
{
    rawMode_ = rawMode;
    logLine("Raw Mode = " + text(rawMode));
}

void NetworkManager::setIPAddressFilter(std::string_view address)
{
    ipFilter_ = std::string(address);
    if (ipFilter_.empty())
        logLine("[NET] IP Filter DISABLED");
    else
        logLine("[NET] IP Filter ENABLED: " + ipFilter_);
}

void NetworkManager::setUDPCompatibilityMode(bool keepAlive, bool legacyNetCode)
{
    keepAliveEnabled_ = keepAlive;
    logLine("-=-NET-=- UDPCompatibilityMode = " + text(keepAlive));

    if (connected_ && connectedPort_ > 0 && legacyNetCode != legacyNetCode_) {
        const int port = connectedPort_;
        stopDiscover();
        legacyNetCode_ = legacyNetCode;
        startDiscover(port, static_cast<int>(recvCheckTimeMs_));
    } else {
        legacyNetCode_ = legacyNetCode;
    }
    logLine("-=-NET-=- Use Legacy NetCode = " + text(legacyNetCode_));

    time_.cancel(keepAliveTimer_);
    keepAliveTimer_ = 0;
    if (keepAliveEnabled_)
        startKeepAlive();
}

void NetworkManager::flushReceiveBuffer()
{
    if (!connected_)
        return;
    const std::int64_t start = time_.nowMs();
    int count = 0;
    while (count < kFlushMaxDatagrams) {
        if (udp_->pendingDatagramSize() < 0)
            break;
        // A one-byte read consumes the whole datagram; the rest of it is discarded.
        char sink = 0;
        if (udp_->readDatagram(&sink, 1) < 0)
            break;
        ++count;
        if (time_.nowMs() - start > kFlushMaxMs) {
            logLine("net:flushReceiveBuffer exceeded 3 seconds" + std::string(45, '!'));
            break;
        }
    }
    logLine("net:flushReceiveBuffer flushed " + std::to_string(count) + " messages");
}

NetworkDetails NetworkManager::myNetworkDetails() const
{
    NetworkDetails details;
    details.hostName = QHostInfo::localHostName().toStdString();
    // Connecting a UDP socket sends nothing; it only makes the system pick the route's local address.
    QUdpSocket probe;
    probe.connectToHost(ipv4(options_.probeAddress), options_.probePort);
    if (probe.state() == QAbstractSocket::ConnectedState || probe.waitForConnected(100)) {
        const QHostAddress local = probe.localAddress();
        if (local.protocol() == QAbstractSocket::IPv4Protocol)
            details.address = local.toString().toStdString();
    }
    probe.close();
    return details;
}

void NetworkManager::poll()
{
    int taken = 0;
    // Every read counts against the poll's read budget, a dropped one from another sender included, so a flood
    // from elsewhere can neither hold the event loop nor end the poll before the allowed sender's datagrams.
    for (int reads = 0; reads < kMaxReadsPerPoll; ++reads) {
        // takeOne re-reads the socket every time: a delivery may have restarted the receiver.
        const Take take = takeOne();
        if (take == Take::Nothing)
            break;
        if (take == Take::Refused)
            continue;
        ++taken;
        if (legacyNetCode_) {
            if (++legacyRecvCount_ < kLegacyBurstCount)
                break;
            legacyRecvCount_ = 0;
        }
        if (taken >= kMaxPerPoll)
            break;
    }
    // Only a listening receiver polls on; a restart that failed inside a delivery ends the chain.
    if (connected_)
        schedulePoll(legacyNetCode_ && taken == 0 ? kLegacyIdlePollMs : kPollMs);
    else
        cancelPoll();
}

NetworkManager::Take NetworkManager::takeOne()
{
    if (!connected_)
        return Take::Nothing;
    QUdpSocket* socket = udp_;
    const qint64 size = socket->pendingDatagramSize();
    if (size < 0)
        return Take::Nothing;

    std::vector<std::byte> bytes(static_cast<std::size_t>(size));
    char empty = 0;
    char* target = bytes.empty() ? &empty : reinterpret_cast<char*>(bytes.data());
    QHostAddress sender;
    const qint64 read = socket->readDatagram(target, size, &sender);
    if (read < 0)
        return Take::Nothing;
    bytes.resize(static_cast<std::size_t>(read));
    // A datagram from another sender is consumed and dropped silently.
    if (!ipFilter_.empty() && sender.toString().toStdString() != ipFilter_)
        return Take::Refused;

    NetworkEvent event{eventName_, {}};
    if (rawMode_) {
        event.data = std::move(bytes);
    } else {
        DecodedDatagramJson decoded = decodeDatagramJson(bytes);
        switch (decoded.refusal) {
        case DatagramJsonRefusal::None:
            break;
        case DatagramJsonRefusal::TooDeep:
            limitedLog_.log("deep", [size = bytes.size()] {
                return "Error, failed to decode recvMsg! Nested deeper than " + std::to_string(MaxDatagramJsonDepth) +
                       " levels, " + std::to_string(size) + " bytes";
            });
            return Take::Taken;
        case DatagramJsonRefusal::Invalid:
            limitedLog_.log("invalid", "Error, failed to decode recvMsg!");
            return Take::Taken;
        }
        event.data = std::move(decoded.value);
    }
    // A copy, so a handler that replaces itself finishes its own call.
    if (const NetworkHandler handler = handler_)
        handler(event);
    return Take::Taken;
}

void NetworkManager::schedulePoll(std::int64_t delayMs)
{
    // One repeating timer serves every poll at the same interval: a poll that finds nothing makes no timer, no
    // callback and no allocation.
    if (recvTimer_ != 0 && recvTimerMs_ == delayMs)
        return;
    cancelPoll();
    recvTimer_ = time_.start(
        delayMs, [this] { poll(); }, 0);
    recvTimerMs_ = delayMs;
}

void NetworkManager::cancelPoll()
{
    time_.cancel(recvTimer_);
    recvTimer_ = 0;
    recvTimerMs_ = 0;
}

void NetworkManager::replaceReceiveSocket()
{
    // The socket may belong to a poll that is still running further up the stack.
    udp_->close();
    udp_->deleteLater();
    udp_ = new QUdpSocket(&owner_);
}

void NetworkManager::applyLegacyOptions()
{
    // Qt switches broadcast on for every UDP socket and takes the multicast interface only on a
    // bound one, so the legacy options are applied once, right after the bind.
    const QHostAddress own = ipv4(myNetworkDetails().address);
    if (own.isNull())
        return;
    for (const QNetworkInterface& interface : QNetworkInterface::allInterfaces()) {
        for (const QNetworkAddressEntry& entry : interface.addressEntries()) {
            if (entry.ip() == own) {
                udp_->setMulticastInterface(interface);
                return;
            }
        }
    }
}

void NetworkManager::openTcp()
{
    tcp_ = new QTcpServer(&owner_);
    tcp_->setListenBacklogSize(1);
    if (!tcp_->listen(ipv4(options_.bindAddress), 0)) {
        logLine("[NET] TCP keep-alive socket failed to listen - " + tcp_->errorString().toStdString());
        return;
    }
    // The socket only keeps the Wi-Fi link awake; Qt must never accept a connection on it.
    tcp_->pauseAccepting();
}

void NetworkManager::renewTcp()
{
    logLine("resetting tcp obj for wifi keepalive");
    tcp_->close();
    tcp_->deleteLater();
    openTcp();
}

void NetworkManager::startKeepAlive()
{
    if (keepAlive_ == nullptr) {
        // Qt sockets send to broadcast addresses without further options.
        keepAlive_ = new QUdpSocket(&owner_);
        if (!keepAlive_->bind(ipv4(options_.bindAddress), 0, kReuse)) {
            logLine("-=-NET-=- AndroidKeepAlive - Failed to bind keep alive socket to port! - " +
                    keepAlive_->errorString().toStdString());
            dropKeepAlive();
            return;
        }
    }
    keepAliveTimer_ = time_.start(
        kKeepAliveMs, [this] { keepAliveTick(); }, 0);
}

void NetworkManager::keepAliveTick()
{
    if (!connected_)
        return;
    if (keepAlive_ == nullptr) {
        time_.cancel(keepAliveTimer_);
        keepAliveTimer_ = 0;
        return;
    }
    const qint64 length = static_cast<qint64>(sizeof(kWakeup) - 1);
    if (keepAlive_->writeDatagram(kWakeup, length, ipv4(options_.keepAliveAddress), options_.keepAlivePort) != length) {
        logLine("-=-NET-=- AndroidKeepAlive - Failed to send message! - " + keepAlive_->errorString().toStdString());
        dropKeepAlive();
        time_.cancel(keepAliveTimer_);
        keepAliveTimer_ = 0;
    }
}

void NetworkManager::dropKeepAlive()
{
    keepAlive_->close();
    keepAlive_->deleteLater();
    keepAlive_ = nullptr;
}

} // namespace velkor
