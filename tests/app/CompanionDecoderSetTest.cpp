/*
 * Feeds RaceRoom companion messages through a real CompanionDecoderSet into a real TelemetryHub,
 * then reads the outcome back from the hub's telemetry, its events and the decoder context. Only
 * the clock, the screen control and the data file lookup are supplied by the test.
 */
#include "app/CompanionDecoderSet.h"
#include "app/PlatformTimers.h"
#include "model/TelemetryHub.h"
#include "platform/FakeTimeSource.h"
#include "support/LogCapture.h"
#include "support/R3eMessages.h"

#include <gtest/gtest.h>

namespace velkor {
namespace {

struct NoSleep : ScreenSleepControl
{
    void setSleepAllowed(bool) override {}
};

struct Wired
{
    // Order matters: timers takes time, hub takes timers and screen, and decoders takes hub, so
    // each must be declared after what it is built from.
    platform::FakeTimeSource time;
    PlatformTimers timers{time};
    NoSleep screen;
    TelemetryHub hub{timers, screen};
    CompanionDecoderSet decoders{hub, [](std::string_view name) -> std::optional<std::string> {
                                     if (name == "r3e-data.json")
                                         return test::r3eLookupFile();
                                     return std::nullopt;
                                 }};
};

TEST(CompanionDecoderSet, RaceRoomMessagesReachTheRealDecoders)
{
    Wired w;
    w.hub.initTelemetry();
    std::vector<std::string> events;
    const auto page = makeDataCallback([&](const HubEvent& e) { events.push_back(e.type); });
    w.hub.addCallback(page);

    w.decoders.process(CompanionMessage::InitR3E, test::r3eInit(), 6);
    EXPECT_EQ(w.hub.telemetry().trackName, "RaceRoom Raceway");
    w.decoders.process(CompanionMessage::UpdateR3E, test::r3eUpdate(), 6);
    EXPECT_EQ(w.hub.telemetry().lap, 4);
    EXPECT_EQ(w.decoders.context().netVer, 6);
    // front() and back() are undefined on an empty vector, so the test stops here when no event
    // came.
    ASSERT_FALSE(events.empty());
    EXPECT_EQ(events.front(), "DataInit");
    EXPECT_EQ(events.back(), "DataUpdate");
}

TEST(CompanionDecoderSet, AVersionThatIsNoWholeNumberReadsAsZero)
{
    Wired w;
    w.decoders.process(CompanionMessage::UpdateR3E, test::r3eUpdate(), std::nan(""));
    EXPECT_EQ(w.decoders.context().netVer, 0);
}

} // namespace
} // namespace velkor
