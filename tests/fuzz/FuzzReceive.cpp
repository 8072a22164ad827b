// The receive routing over arbitrary datagrams: the real hub (DataProcessor) with the real binary and companion
// decoders, fed as the receiver feeds it. An input's first byte picks the interface code (0 to 13, so the games
// without a decoder and no game at all are covered too); the rest is one datagram, passed on as bytes for the binary
// games and decoded as JSON for the companion, exactly as the socket would in that mode. The Project CARS 2
// decoder's switch notice selects the shared-memory interface in the middle of a dispatch, as in the app.
#include "app/AppContext.h"
#include "app/CompanionDecoderSet.h"
#include "app/ConfigManager.h"
#include "app/DataProcessor.h"
#include "app/DatagramJson.h"
#include "app/FrameLink.h"
#include "app/GameInterfaces.h"
#include "app/PlatformTimers.h"
#include "app/RawStructPacketDecoder.h"
#include "app/Receiver.h"
#include "base/Log.h"
#include "decoders/TrackIdentification.h"
#include "model/Constants.h"
#include "model/NullHubServices.h"
#include "model/TelemetryHub.h"
#include "platform/FakeTimeSource.h"
#include "support/R3eMessages.h"

#include <QTemporaryDir>

#include <cstdint>
#include <cstdlib>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace {

using namespace velkor;

class SilentAlerts : public platform::AlertService
{
public:
    void showAlert(const std::string&, const std::string&, const std::vector<std::string>&,
                   std::function<void(int)>) override
    {}
};

class NoScenes : public SceneNavigator
{
public:
    void gotoScene(const std::string&, int) override {}
    std::string currentSceneName() const override { return {}; }
};

/// The receiver as the hub drives it; datagrams go straight to the hub's handler.
class DirectReceiver : public Receiver
{
public:
    void setHandler(NetworkHandler h) override { handler = std::move(h); }
    bool startDiscover(int, int) override { return true; }
    bool stopDiscover() override { return true; }
    void setRawMode(bool raw) override { rawMode = raw; }
    void setIPAddressFilter(std::string_view) override {}
    void setUDPCompatibilityMode(bool, bool) override {}
    void flushReceiveBuffer() override {}
    NetworkDetails myNetworkDetails() const override { return {"127.0.0.1", "fuzz"}; }

    NetworkHandler handler;
    bool rawMode = false;
};

/// The frame's selected interface, nothing more.
class SelectedInterface : public FrameLink
{
public:
    int GetInterface() const override { return code; }
    void addKeyToKeyMap(std::string_view, int) override {}
    void resetKeyMap() override {}

    int code = INTERFACE_NONE;
};

/// Silences the log before anything below logs.
struct QuietLog
{
    QuietLog()
    {
        setLogSink([](std::string_view) {});
    }
};

struct Host
{
    Host()
    {
        packets.decoder().setServices({.alert = {}, .setInterface = [this](int code) { select(code); }});
        hub.attachFrame(&frame);
        if (!hub.setUp())
            std::abort();
    }

    /// As the frame's SetInterface: the hub follows and restarts its listener.
    void select(int code)
    {
        frame.code = code;
        hub.refreshInterface();
    }

    void receive(std::span<const std::byte> datagram)
    {
        if (!receiver.handler)
            std::abort();
        NetworkEvent event{"UDP_ClientReceive", {}};
        if (receiver.rawMode) {
            event.data = std::vector<std::byte>(datagram.begin(), datagram.end());
        } else {
            DecodedDatagramJson decoded = decodeDatagramJson(datagram);
            if (decoded.refusal != DatagramJsonRefusal::None)
                return;
            event.data = std::move(decoded.value);
        }
        receiver.handler(event);
    }

    QuietLog quiet;
    QTemporaryDir documents;
    platform::FakeTimeSource time;
    PlatformTimers timers{time};
    SilentAlerts alerts;
    NullHubServices screen;
    NoScenes scenes;
    SelectedInterface frame;
    ConfigManager config{documents.path(), [this] { return frame.code; }};
    AppContext app{
        time, timers, alerts, screen, config, scenes, PlatformInfo{}, documents.path(), systemWallClockSeconds, {}};
    TelemetryHub core{timers, screen};
    DirectReceiver receiver;
    RawStructPacketDecoder packets{core, [this] { return static_cast<double>(time.nowMs()); },
                                   [] { return std::string("Player"); }, false};
    CompanionDecoderSet companion{core,
                                  [](std::string_view) { return std::optional<std::string>(test::r3eLookupFile()); }};
    DataProcessor hub{
        app, HubParts{core, receiver, packets, companion,
                      TrackLookups{decoders::resolveTrackFromLengthPCARS, decoders::resolveTrackFromLengthPCARS2}}};
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static Host host;
    if (size == 0)
        return 0;
    const int code = data[0] % (INTERFACE_ACC + 1);
    if (code != host.frame.code)
        host.select(code);
    host.receive({reinterpret_cast<const std::byte*>(data + 1), size - 1});
    host.time.advance(16);

    // The counts never pass the car slots (the pages index the records by them). Below, the games' own values come
    // through: Project CARS copies its signed car count, -1 and lower meaning no session.
    const Telemetry& t = host.core.telemetry();
    if (t.numPlayers > MAX_PLAYERS || t.timingCount > MAX_PLAYERS)
        std::abort();
    return 0;
}
