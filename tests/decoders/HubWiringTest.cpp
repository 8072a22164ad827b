#include "decoders/DataProcessorRawStruct.h"
#include "model/SteppedTimers.h"
#include "model/TelemetryHub.h"
#include "support/F12016Datagram.h"
#include "support/LogCapture.h"

#include <gtest/gtest.h>

namespace velkor::decoders {
namespace {

/// The decoder wired to the real hub core, as the app wires them.
struct Wired
{
    Wired() { hub.initTelemetry(); }

    test::SteppedTimers timers;
    test::RecordingScreenSleep screen;
    TelemetryHub hub{timers, screen};
    DataProcessorRawStruct decoder{[this](std::string_view type, Telemetry&) { hub.triggerModelEvent(type); },
                                   [this] { return double(timers.now()); }};
};

TEST(HubWiring, ButtonDatagramReachesTheSignalCallbacksOfItsDeviceGroup)
{
    test::LogCapture log;
    Wired w;
    std::vector<int> received;
    const auto page = makeSignalCallback([&](int func) { received.push_back(func); });
    w.hub.addSignalCallback(page);
    w.hub.state().deviceGroup = 1;

    const auto group1 = test::buildButtonMessage(1, 202);
    const auto group0 = test::buildButtonMessage(0, 203);
    EXPECT_TRUE(w.decoder.processStructF12016(group1, w.hub.telemetry()).isInit);
    EXPECT_TRUE(w.decoder.processStructF12016(group0, w.hub.telemetry()).isInit) << "sync word matched";
    EXPECT_EQ(received, std::vector<int>{202}) << "another device group's function is dropped";
}

TEST(HubWiring, SessionChangeReachesLaterCallbacksWithFreshCarRecords)
{
    test::LogCapture log;
    Wired w;
    std::vector<std::pair<std::string, int>> seen;
    const auto page = makeDataCallback(
        [&](const HubEvent& e) { seen.emplace_back(e.type, e.telemetry() ? e.telemetry()->player.get(1)->lap : -99); });
    w.hub.addCallback(page);
    w.decoder.processStructF12016(test::buildF12016({}), w.hub.telemetry());
    // The pending event sees the datagram's car data; the hub's own callback, first in line, has
    // replaced the records before the page hears "SessionChange".
    EXPECT_EQ(seen, (std::vector<std::pair<std::string, int>>{{"SessionChangePending", 3}, {"SessionChange", 0}}));
}

} // namespace
} // namespace velkor::decoders
