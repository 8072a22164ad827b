#pragma once

#include "app/AppContext.h"
#include "app/CompanionDecoders.h"
#include "app/ConfigManager.h"
#include "app/DataProcessor.h"
#include "app/Frame.h"
#include "app/PacketDecoder.h"
#include "app/PlatformTimers.h"
#include "app/Receiver.h"
#include "model/TelemetryHub.h"
#include "platform/AlertService.h"
#include "platform/FakeTimeSource.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace velkor::test {

/// A receiver that records what the hub asks of it; `deliver` plays a datagram through the hub's handler.
class FakeReceiver : public Receiver
{
public:
    void setHandler(NetworkHandler h) override { handler = std::move(h); }
    bool startDiscover(int port, int firstPollMs) override
    {
        calls.push_back("start " + std::to_string(port) + " " + std::to_string(firstPollMs));
        listening = startSucceeds;
        return startSucceeds;
    }
    bool stopDiscover() override
    {
        calls.push_back("stop");
        const bool was = listening;
        listening = false;
        return was;
    }
    void setRawMode(bool raw) override { calls.push_back(raw ? "raw" : "json"); }
    void setIPAddressFilter(std::string_view filter) override { calls.push_back("filter " + std::string(filter)); }
    void setUDPCompatibilityMode(bool keepAlive, bool legacy) override
    {
        calls.push_back(std::string("compat ") + (keepAlive ? "1" : "0") + (legacy ? "1" : "0"));
    }
    void flushReceiveBuffer() override { calls.push_back("flush"); }
    NetworkDetails myNetworkDetails() const override { return {address, "host"}; }

    /// True when a handler is installed and took the event.
    bool deliver(const NetworkEvent& event)
    {
        if (!handler)
            return false;
        handler(event);
        return true;
    }

    NetworkHandler handler;
    std::vector<std::string> calls;
    bool startSucceeds = true;
    bool listening = false;
    std::string address = "127.0.0.1";
};

/// A packet decoder that records each call and answers through `answer`.
class FakePacketDecoder : public PacketDecoder
{
public:
    using Answer = std::function<DecodeAnswer(const std::string& dispatcher, std::span<const std::byte>, Telemetry&)>;

    void init() override { calls.push_back("init"); }
    void setOptions(const PacketDecoderOptions& o) override { options.push_back(o); }
    void processSystemEvent(std::string_view type, Telemetry&) override { systemEvents.emplace_back(type); }

    DecodeAnswer processStructF12016(std::span<const std::byte> d, Telemetry& t) override
    {
        return run("F12016", d, t);
    }
    DecodeAnswer processStructF12017(std::span<const std::byte> d, Telemetry& t) override
    {
        return run("F12017", d, t);
    }
    DecodeAnswer processStructF12018(std::span<const std::byte> d, Telemetry& t) override
    {
        return run("F12018", d, t);
    }
    DecodeAnswer processStructFM7(std::span<const std::byte> d, Telemetry& t) override { return run("FM7", d, t); }
    DecodeAnswer processStructPCARS(std::span<const std::byte> d, Telemetry& t) override { return run("PCARS", d, t); }
    DecodeAnswer processStructPCARS2(std::span<const std::byte> d, Telemetry& t) override
    {
        return run("PCARS2", d, t);
    }

    Answer answer;
    std::vector<std::string> calls;
    std::vector<std::size_t> sizes;
    std::vector<PacketDecoderOptions> options;
    std::vector<std::string> systemEvents;

private:
    DecodeAnswer run(const std::string& name, std::span<const std::byte> d, Telemetry& t)
    {
        calls.push_back(name);
        sizes.push_back(d.size());
        return answer ? answer(name, d, t) : DecodeAnswer{true, true, false};
    }
};

/// Records which companion decoder the router picked, with the protocol version.
class FakeCompanion : public CompanionDecoders
{
public:
    void process(CompanionMessage which, const nlohmann::json&, double netVer) override
    {
        calls.emplace_back(which, netVer);
        if (onProcess)
            onProcess(which);
    }
    std::vector<std::pair<CompanionMessage, double>> calls;
    std::function<void(CompanionMessage)> onProcess;
};

/// Scene changes as the frame asks for them; going to a scene makes it current.
class FakeScenes : public SceneNavigator
{
public:
    struct Goto
    {
        std::string name;
        int fadeMs;
        bool operator==(const Goto&) const = default;
    };
    void gotoScene(const std::string& name, int crossFadeMs) override
    {
        gotos.push_back({name, crossFadeMs});
        current = name;
    }
    std::string currentSceneName() const override { return current; }

    std::vector<std::string> names() const
    {
        std::vector<std::string> out;
        for (const auto& g : gotos)
            out.push_back(g.name);
        return out;
    }

    std::vector<Goto> gotos;
    std::string current;
};

class RecordingScreen : public ScreenSleepControl
{
public:
    void setSleepAllowed(bool allowed) override { calls.push_back(allowed); }
    std::vector<bool> calls;
};

/// The real hub and frame over fakes of the receiver, the decoders, the scenes and the platform services.
/// Settings written before `build()` are what the hub's set-up reads.
class AppRig : public ::testing::Test
{
protected:
    void SetUp() override { restart(); }

    /// Drops the hub and the frame and starts over with empty settings and fresh fakes (tables of cases).
    void restart()
    {
        frame.reset();
        hub.reset();
        core.reset();
        app.reset();
        config.reset();
        dir = std::make_unique<QTemporaryDir>();
        ASSERT_TRUE(dir->isValid());
        config = std::make_unique<ConfigManager>(dir->path(), [this] { return frame ? frame->GetInterface() : 0; });
        alerts.alerts.clear();
        screen.calls.clear();
        scenes = {};
        receiver = {};
        packets = {};
        companion = {};
        events.clear();
        sentSignals.clear();
        pcarsLookups = 0;
        pcars2Lookups = 0;
        exits = 0;
    }

    /// Makes the hub (not yet set up) and the frame.
    void build(PlatformInfo platform = {})
    {
        app =
            std::make_unique<AppContext>(AppContext{time, timers, alerts, screen, *config, scenes, std::move(platform),
                                                    dir->path(), [this] { return wallClock; }, [this] { ++exits; }});
        core = std::make_unique<TelemetryHub>(timers, screen);
        hub = std::make_unique<DataProcessor>(
            *app,
            HubParts{*core, receiverOverride != nullptr ? *receiverOverride : receiver, packets, companion,
                     TrackLookups{[this](Telemetry&) { ++pcarsLookups; }, [this](Telemetry&) { ++pcars2Lookups; }}});
        frame = std::make_unique<Frame>(*app, *hub);
        recorder = makeDataCallback([this](const HubEvent& e) {
            events.push_back(e.type);
            if (const int* code = std::get_if<int>(&e.data))
                events.back() += " " + std::to_string(*code);
            if (const std::string* text = e.text())
                events.back() += " " + *text;
        });
        core->addCallback(recorder);
    }

    /// build() and the hub's scene set-up.
    void buildAndSetUp(PlatformInfo platform = {})
    {
        build(std::move(platform));
        ASSERT_TRUE(hub->setUp());
        events.clear();
        receiver.calls.clear();
        packets.calls.clear();
    }

    /// A signal callback after the frame's, recording every signal function.
    void recordSignals()
    {
        signalRecorder = makeSignalCallback([this](int func) { sentSignals.push_back(func); });
        core->addSignalCallback(signalRecorder);
    }

    static NetworkEvent datagram(std::size_t size)
    {
        return {"UDP_ClientReceive", std::vector<std::byte>(size, std::byte{0})};
    }
    static NetworkEvent message(nlohmann::json value) { return {"UDP_ClientReceive", std::move(value)}; }

    /// Delivers through the receiver's handler, as a datagram of the receiver would arrive.
    void receive(const NetworkEvent& event) { ASSERT_TRUE(receiver.deliver(event)); }

    std::unique_ptr<QTemporaryDir> dir;
    platform::FakeTimeSource time;
    PlatformTimers timers{time};
    platform::FakeAlertService alerts;
    RecordingScreen screen;
    std::unique_ptr<ConfigManager> config;
    FakeScenes scenes;
    std::int64_t wallClock = 1000000;
    int exits = 0;
    std::unique_ptr<AppContext> app;
    std::unique_ptr<TelemetryHub> core;
    FakeReceiver receiver;
    Receiver* receiverOverride = nullptr; ///< the hub takes this one instead when set before build()
    FakePacketDecoder packets;
    FakeCompanion companion;
    int pcarsLookups = 0;
    int pcars2Lookups = 0;
    std::unique_ptr<DataProcessor> hub;
    std::unique_ptr<Frame> frame;
    DataCallbackHandle recorder;
    std::vector<std::string> events;
    SignalCallbackHandle signalRecorder;
    std::vector<int> sentSignals;
};

} // namespace velkor::test
