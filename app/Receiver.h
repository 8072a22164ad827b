#pragma once

#include "app/NetworkManager.h"

#include <string_view>

namespace velkor {

/// The UDP receiver as the hub drives it. NetworkReceiver serves it with the real NetworkManager.
class Receiver
{
public:
    virtual ~Receiver() = default;

    /// Receives every accepted datagram, synchronously; the handler may stop or restart the receiver.
    virtual void setHandler(NetworkHandler handler) = 0;
    /// Binds `port` and polls it, first after `firstPollMs`; false when the port cannot be opened.
    virtual bool startDiscover(int port, int firstPollMs) = 0;
    virtual bool stopDiscover() = 0;
    virtual void setRawMode(bool rawMode) = 0;
    virtual void setIPAddressFilter(std::string_view address) = 0;
    virtual void setUDPCompatibilityMode(bool keepAlive, bool legacyNetCode) = 0;
    virtual void flushReceiveBuffer() = 0;
    virtual NetworkDetails myNetworkDetails() const = 0;
};

/// The real receiver behind the hub's interface.
class NetworkReceiver : public Receiver
{
public:
    explicit NetworkReceiver(NetworkManager& net) : net_(net) {}

    void setHandler(NetworkHandler handler) override { net_.setHandler(std::move(handler)); }
    bool startDiscover(int port, int firstPollMs) override { return net_.startDiscover(port, firstPollMs); }
    bool stopDiscover() override { return net_.stopDiscover(); }
    void setRawMode(bool rawMode) override { net_.setRawMode(rawMode); }
    void setIPAddressFilter(std::string_view address) override { net_.setIPAddressFilter(address); }
    void setUDPCompatibilityMode(bool keepAlive, bool legacyNetCode) override
    {
        net_.setUDPCompatibilityMode(keepAlive, legacyNetCode);
    }
    void flushReceiveBuffer() override { net_.flushReceiveBuffer(); }
    NetworkDetails myNetworkDetails() const override { return net_.myNetworkDetails(); }

    NetworkManager& manager() { return net_; }

private:
    NetworkManager& net_;
};

} // namespace velkor
