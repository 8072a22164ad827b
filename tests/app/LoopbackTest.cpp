#include "AppRig.h"

#include "model/Constants.h"
#include "support/Loopback.h"

namespace velkor {
namespace {

using test::LoopbackPeer;

// The real receiver on loopback under the hub: datagrams sent to the game's port reach the decoders.
class LoopbackTest : public test::AppRig
{
protected:
    void SetUp() override
    {
        AppRig::SetUp();
        test::ensureCoreApplication();
        NetworkOptions options;
        options.bindAddress = "127.0.0.1";
        options.keepAliveAddress = "127.0.0.1";
        options.keepAlivePort = 9;
        options.probeAddress = "127.0.0.1";
        net = std::make_unique<NetworkManager>("UDP", time, alerts, options);
        real = std::make_unique<NetworkReceiver>(*net);
        // A plain pointer: the fixture keeps ownership. It must be set before buildAndSetUp puts
        // the app together.
        receiverOverride = real.get();
    }

    // The hub and the frame hold the receiver: they go first.
    void TearDown() override
    {
        frame.reset();
        hub.reset();
    }

    /// A free loopback port, set as the interface's port override.
    std::uint16_t overridePort(int interfaceCode)
    {
        const std::uint16_t port = test::freeUdpPort();
        EXPECT_GE(port, 2000);
        EXPECT_LE(port, 65000);
        config->setValue("PortOverride_Interface" + std::to_string(interfaceCode), port);
        return port;
    }

    // Settling before the clock moves makes sure the datagrams are in the socket when a poll runs.
    // A failed assertion leaves only this helper, so the calling test goes on.
    void sendAndPoll(std::uint16_t port, const std::vector<std::string>& datagrams)
    {
        for (const std::string& d : datagrams)
            ASSERT_TRUE(peer.send(port, d));
        ASSERT_TRUE(peer.settle().empty());
        time.advance(25);
    }

    // Destruction runs in reverse, so the receiver goes before the manager it was built on.
    std::unique_ptr<NetworkManager> net;
    std::unique_ptr<NetworkReceiver> real;
    LoopbackPeer peer;
};

TEST_F(LoopbackTest, BinaryAndCompanionDatagramsReachTheirDecoders)
{
    const std::uint16_t f1Port = overridePort(INTERFACE_F12016);
    const std::uint16_t r3ePort = overridePort(INTERFACE_R3E);
    buildAndSetUp();

    frame->SetInterface(INTERFACE_F12016);
    EXPECT_EQ(net->connectedPort(), f1Port);
    EXPECT_EQ(events.back(), "startUDPListener Device IP: 127.0.0.1");
    events.clear();
    // The length is given because the text holds zero bytes; without it the string would end after
    // the first byte.
    sendAndPoll(f1Port, {std::string("\xEE\x00\xFF\x00\x01\x00\xCA\x00", 8)});
    EXPECT_EQ(packets.calls, std::vector<std::string>{"F12016"});
    EXPECT_EQ(packets.sizes, std::vector<std::size_t>{8});
    EXPECT_EQ(events, (std::vector<std::string>{"DataInit", "DataUpdate"}));

    frame->SetInterface(INTERFACE_R3E);
    EXPECT_EQ(net->connectedPort(), r3ePort);
    // The middle datagram is dropped, so three sent give two companion calls, and the packet
    // decoders keep their single call from above.
    sendAndPoll(r3ePort, {R"({"net":["r3einit",6],"trackName":"Spa"})", "not json", R"({"net":["r3eupdate",6]})"});
    ASSERT_EQ(companion.calls.size(), 2u);
    EXPECT_EQ(companion.calls[0].first, CompanionMessage::InitR3E);
    EXPECT_EQ(companion.calls[1].first, CompanionMessage::UpdateR3E);
    EXPECT_EQ(packets.calls.size(), 1u);
    EXPECT_TRUE(alerts.alerts.empty());
}

TEST_F(LoopbackTest, SwitchNoticeMovesTheListenerToTheCompanionPortMidPoll)
{
    const std::uint16_t pcarsPort = overridePort(INTERFACE_PCARS2);
    const std::uint16_t companionPort = overridePort(INTERFACE_PCARS2_SHAREDMEM);
    buildAndSetUp();
    frame->SetInterface(INTERFACE_PCARS2);
    // The switch happens inside the decoder call, so the listener is replaced while the poll that
    // delivered the datagram is still running.
    packets.answer = [&](const std::string&, std::span<const std::byte> d, Telemetry&) {
        if (d.size() == 12)
            frame->SetInterface(INTERFACE_PCARS2_SHAREDMEM);
        return DecodeAnswer::single(false);
    };
    // The rest of the poll reads the new socket; the old port's second datagram is gone with it.
    sendAndPoll(pcarsPort, {std::string(12, '\xFE'), std::string(12, '\x01')});
    EXPECT_EQ(packets.calls, std::vector<std::string>{"PCARS2"});
    EXPECT_EQ(net->connectedPort(), companionPort);

    sendAndPoll(companionPort, {R"({"net":["pc2update",1]})"});
    ASSERT_EQ(companion.calls.size(), 1u);
    EXPECT_EQ(companion.calls[0].first, CompanionMessage::UpdatePCARS2);
    EXPECT_EQ(core->idle().countdown(), 1);
}

} // namespace
} // namespace velkor
