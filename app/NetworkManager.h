#pragma once

#include "base/LimitedLog.h"
#include "platform/AlertService.h"
#include "platform/TimeSource.h"

#include <nlohmann/json.hpp>

#include <QObject>

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

class QTcpServer;
class QUdpSocket;

namespace velkor {

/// One received datagram as the rest of the app sees it.
struct NetworkEvent
{
    /// The receiver's prefix followed by "_ClientReceive".
    std::string name;
    /// The datagram's bytes in raw mode, its decoded JSON value otherwise.
    std::variant<std::vector<std::byte>, nlohmann::json> data;

    const std::vector<std::byte>* bytes() const { return std::get_if<std::vector<std::byte>>(&data); }
    const nlohmann::json* json() const { return std::get_if<nlohmann::json>(&data); }
};

/// Called synchronously for every accepted datagram, before the next one is read.
using NetworkHandler = std::function<void(const NetworkEvent&)>;

/// Where the receiver binds and what it talks to. Tests point everything at 127.0.0.1.
struct NetworkOptions
{
    /// IPv4 address the receive, keep-alive and TCP sockets bind to.
    std::string bindAddress = "0.0.0.0";
    /// Destination of the "WAKEUP" keep-alive.
    std::string keepAliveAddress = "255.255.255.255";
    std::uint16_t keepAlivePort = 5607;
    /// A connected UDP socket towards this address reveals the local address of the route; nothing is sent.
    std::string probeAddress = "192.168.0.1";
    std::uint16_t probePort = 12345;
    /// How often the idle TCP socket is replaced while listening.
    std::int64_t tcpRenewalMs = 60000;
};

/// The device's own address ("" when unknown) and host name.
struct NetworkDetails
{
    std::string address;
    std::string hostName;
};

/// Receives telemetry datagrams on one UDP port, polled without blocking from a chain of timers.
class NetworkManager
{
public:
    /// Throws std::invalid_argument("You must specify a runtime event prefix") for an empty prefix.
    NetworkManager(std::string eventPrefix, platform::TimeSource& time, platform::AlertService& alerts,
                   NetworkOptions options = {});
    ~NetworkManager();
    NetworkManager(const NetworkManager&) = delete;
    NetworkManager& operator=(const NetworkManager&) = delete;

    /// Receives every accepted datagram; may stop or restart the receiver from inside the call.
    void setHandler(NetworkHandler handler) { handler_ = std::move(handler); }

    /// Binds `port` (1 to 65534) and polls it, first after `recvCheckTimeMs` (0 or none: 16 ms).
    bool startDiscover(std::optional<int> port, std::optional<int> recvCheckTimeMs = std::nullopt);
    /// Stops polling and closes the port; false when nothing was listening.
    bool stopDiscover();

    /// Raw mode passes datagrams on as bytes; otherwise they are decoded as JSON.
    void setRawMode(bool rawMode);
    /// Accepts datagrams only from this sender address; "" accepts every sender. A datagram from another sender is
    /// dropped silently; it counts against the poll's budget of socket reads, not against the datagrams it delivers.
    void setIPAddressFilter(std::string_view address);
    /// Switches the once-a-second "WAKEUP" keep-alive and the slower legacy polling.
    void setUDPCompatibilityMode(bool keepAlive, bool legacyNetCode);
    /// Discards the datagrams waiting in the socket (at most 100000, for at most 3000 ms).
    void flushReceiveBuffer();
    /// The local IPv4 address of the route towards the probe address, and the host name.
    NetworkDetails myNetworkDetails() const;

    bool isListening() const { return connected_; }
    /// The bound port while listening, else 0.
    int connectedPort() const { return connectedPort_; }
    /// The event name every delivery carries.
    const std::string& eventName() const { return eventName_; }

private:
    /// What one read from the socket gave: nothing waiting, a datagram from another sender (dropped), or a datagram
    /// taken (delivered, or dropped because it did not decode).
    enum class Take
    {
        Nothing,
        Refused,
        Taken,
    };

    void poll();
    Take takeOne();
    void schedulePoll(std::int64_t delayMs);
    void cancelPoll();
    void replaceReceiveSocket();
    void applyLegacyOptions();
    void openTcp();
    void renewTcp();
    void startKeepAlive();
    void keepAliveTick();
    void dropKeepAlive();

    std::string eventName_;
    platform::TimeSource& time_;
    platform::AlertService& alerts_;
    NetworkOptions options_;
    NetworkHandler handler_;
    // Lines that received datagrams cause, at most one per reason per second.
    LimitedLog limitedLog_;

    // Parent of every socket: retired sockets go through deleteLater, the rest die with the receiver.
    QObject owner_;
    QUdpSocket* udp_ = nullptr;
    QUdpSocket* keepAlive_ = nullptr;
    QTcpServer* tcp_ = nullptr;

    bool connected_ = false;
    int connectedPort_ = 0;
    std::int64_t recvCheckTimeMs_ = 16;
    bool rawMode_ = false;
    bool legacyNetCode_ = false;
    int legacyRecvCount_ = 0;
    bool keepAliveEnabled_ = false;
    std::string ipFilter_;

    platform::TimerId recvTimer_ = 0;
    std::int64_t recvTimerMs_ = 0; ///< the interval recvTimer_ repeats at
    platform::TimerId keepAliveTimer_ = 0;
    platform::TimerId tcpResetTimer_ = 0;
};

} // namespace velkor
