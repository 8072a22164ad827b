/*
 * Feeds ready-made datagrams to a decoder wired to a real telemetry hub and checks the effects on
 * each side: the returned answer, the changed model, and the calls that reach page callbacks,
 * signal callbacks or services. Each test builds its own Wired, so no model state carries over
 * between tests. The datagram and the hub's own telemetry go into a processStruct call together,
 * and what the decoder finds comes back out through the hub.
 */
#include "app/RawStructPacketDecoder.h"
#include "app/PlatformTimers.h"
#include "model/TelemetryHub.h"
#include "model/TelemetryJson.h"
#include "platform/FakeTimeSource.h"
#include "support/F12016Datagram.h"
#include "support/LogCapture.h"
#include "support/PCarsDatagram.h"

#include <gtest/gtest.h>

namespace velkor {
namespace {

struct NoSleep : ScreenSleepControl
{
    void setSleepAllowed(bool) override {}
};

// The hub's packet decoder over the binary decoder object: model events reach the hub's callbacks, the default
// player name follows the frame's, and formats without a reader still take the companion's button message.
struct Wired
{
    // Declaration order is construction order: the timers need the clock, the hub needs timers and
    // screen, and the decoder needs the hub, so each must stay below what it refers to.
    platform::FakeTimeSource time;
    PlatformTimers timers{time};
    NoSleep screen;
    TelemetryHub hub{timers, screen};
    std::string playerName = "Kimi";
    // The name is read through this at call time, so a test may change playerName after
    // construction; a copied Wired would still read the original's name.
    RawStructPacketDecoder decoder{hub, [] { return 0.0; }, [this] { return playerName; }, false};
};

TEST(RawStructPacketDecoder, DecodesIntoTheModelAndFiresThroughTheHub)
{
    test::LogCapture log;
    Wired w;
    w.hub.initTelemetry();
    w.decoder.setOptions({true, false, false, false});
    w.decoder.init();
    std::vector<std::string> events;
    const auto page = makeDataCallback([&](const HubEvent& e) { events.push_back(e.type); });
    w.hub.addCallback(page);
    const DecodeAnswer answer = w.decoder.processStructF12016(test::buildF12016({}), w.hub.telemetry());
    // The whole list is compared, so an extra, repeated or reordered event fails as well as an
    // absent one.
    EXPECT_EQ(events, (std::vector<std::string>{"SessionChangePending", "SessionChange"}));
    // An unset isUpdate passes as well as true; only an explicit false fails.
    EXPECT_NE(answer.isUpdate, std::optional<bool>(false)); // the router fires "DataUpdate"
    EXPECT_EQ(w.hub.telemetry().lap, 3);
    EXPECT_TRUE(log.contains("RAW Data processor using KPH"));
}

TEST(RawStructPacketDecoder, EveryBinaryFormatTakesTheButtonMessageAndRefusesShortDatagrams)
{
    test::LogCapture log;
    Wired w;
    std::vector<int> signals;
    const auto page = makeSignalCallback([&](int func) { signals.push_back(func); });
    w.hub.addSignalCallback(page);
    Telemetry& t = w.hub.telemetry();
    using Dispatcher = DecodeAnswer (PacketDecoder::*)(std::span<const std::byte>, Telemetry&);
    for (Dispatcher d :
         {&PacketDecoder::processStructF12016, &PacketDecoder::processStructF12017, &PacketDecoder::processStructF12018,
          &PacketDecoder::processStructFM7, &PacketDecoder::processStructPCARS, &PacketDecoder::processStructPCARS2}) {
        EXPECT_TRUE((w.decoder.*d)(test::buildButtonMessage(0, 200), t).isInit);
        // The snapshot is taken after the button message, so only what the 12-byte datagram does
        // to the model can make the two texts differ.
        const std::string before = toJson(t).dump();
        (w.decoder.*d)(std::vector<std::byte>(12), t);
        EXPECT_EQ(toJson(t).dump(), before);
    }
    // Six formats with one button message each give six times 200; a signal from a short datagram
    // would lengthen the list.
    EXPECT_EQ(signals, std::vector<int>(6, 200));
}

TEST(RawStructPacketDecoder, TheSwitchNoticeSelectsTheInterfaceThroughTheServices)
{
    Wired w;
    std::vector<int> selected;
    w.decoder.decoder().setServices({.alert = {}, .setInterface = [&](int code) { selected.push_back(code); }});
    w.decoder.processStructPCARS2(test::buildSwitchNotice(), w.hub.telemetry());
    EXPECT_EQ(selected, std::vector<int>{INTERFACE_PCARS2_SHAREDMEM});
}

} // namespace
} // namespace velkor
