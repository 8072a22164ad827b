/*
 * Sends datagrams to the decoder's Project CARS 2 entry and checks which are decoded, which are
 * refused, and which raise an alert or select another interface. The table gives each datagram a
 * fresh host, so its cases share no state. The tests after it cover what the decoder remembers
 * between datagrams, namely the alert already shown and the shared memory mark, both cleared by
 * "applicationResume". The last test joins the decoder to a real hub through `Router`, because a
 * switch notice resets the model while its own datagram is still being handled.
 */
#include "PCarsHost.h"
#include "decoders/TrackIdentification.h"
#include "model/SteppedTimers.h"
#include "model/TelemetryHub.h"
#include "model/TelemetryJson.h"
#include "support/F12016Datagram.h"
#include "support/LogCapture.h"
#include "support/PCarsDatagram.h"

#include <gtest/gtest.h>

namespace velkor::decoders {
namespace {

using test::buildPCarsTelemetry;
using test::PCarsTelemetryFields;

// Both alert texts are compared whole, so a change to the decoder's wording has to be made here as
// well.
const char* const kProtocolAlert = "Please set the UDP Protocol Version to 'Project CARS 1' in the Project CARS 2 -> "
                                   "Options -> System setup screen. The new 'Project Cars 2' UDP Protocol Version is "
                                   "not yet supported.";
const char* const kSharedMemoryAlert = "Please set the UDP Frequency to 'OFF' in the Project CARS 2 -> Options -> "
                                       "System setup screen when using Shared Memory mode. Having both enabled will "
                                       "reduce performance.";

// Build 1100 is accepted on this port, while the default fields carry 1246, which is refused. Kind
// 0 is plain telemetry and kind 3 also sets the shared memory mark.
std::vector<std::byte> pcars2Telemetry(std::uint8_t kind = 0)
{
    PCarsTelemetryFields f;
    f.build = 1100;
    f.kind = kind;
    return buildPCarsTelemetry(f);
}

// With nothing but zero bytes, the length is all that tells these datagrams apart, and a build
// number read from them is 0.
std::vector<std::byte> zeros(std::size_t size)
{
    return std::vector<std::byte>(size);
}

struct PortCase
{
    const char* name;
    // A function and not the bytes, so that the datagram is built when its test runs and not when
    // the cases are registered.
    std::function<std::vector<std::byte>()> datagram;
    DecodeResult result;
    // The interface codes the decoder is expected to select; empty when it should leave the
    // interface alone.
    std::vector<int> interfaces;
    std::size_t alerts;
    bool changed; ///< the model took something from the datagram
};

// GoogleTest finds this by argument lookup, so it has to stay in the namespace of `PortCase`.
// Without it a failure would print the raw bytes of the struct.
void PrintTo(const PortCase& c, std::ostream* os)
{
    *os << c.name;
}

class PCars2PortTable : public ::testing::TestWithParam<PortCase>
{
};

TEST_P(PCars2PortTable, AcceptsOrRefuses)
{
    const PortCase& c = GetParam();
    test::LogCapture log;
    test::PCarsHost host;
    // The model is compared as JSON text before and after, which covers every field `toJson`
    // writes without a check for each.
    const std::string before = toJson(host.telemetry).dump();
    EXPECT_EQ(host.pcars2(c.datagram()), c.result);
    EXPECT_EQ(host.interfaces, c.interfaces);
    EXPECT_EQ(host.alerts.size(), c.alerts);
    EXPECT_EQ(toJson(host.telemetry).dump() != before, c.changed);
}

const DecodeResult kRefused = DecodeResult::rejected();
const DecodeResult kDecoded{true, true, false};

// Not every refusal raises an alert: 1367 zero bytes fail quietly on their build number, while 559
// zero bytes, or twelve bytes that are no switch notice, raise one. The switch notice also returns
// a refused result, although it selects the shared memory interface.
INSTANTIATE_TEST_SUITE_P(
    Datagrams, PCars2PortTable,
    ::testing::Values(
        PortCase{"TooShort", [] { return zeros(2); }, kRefused, {}, 0, false},
        PortCase{
            "ButtonMessage", [] { return test::buildButtonMessage(0, 201); }, DecodeResult::single(true), {}, 0, false},
        PortCase{
            "SwitchNotice", [] { return test::buildSwitchNotice(); }, kRefused, {INTERFACE_PCARS2_SHAREDMEM}, 0, false},
        PortCase{"TwelveBytesNotANotice", [] { return test::buildSwitchNotice(254, 253); }, kRefused, {}, 1, false},
        PortCase{"ProjectCarsBuild", [] { return buildPCarsTelemetry({}); }, kRefused, {}, 0, false},
        PortCase{"BuildZero", [] { return zeros(1367); }, kRefused, {}, 0, false},
        PortCase{"Telemetry", [] { return pcars2Telemetry(); }, kDecoded, {}, 0, true},
        PortCase{"SharedMemoryMarkDecodedAsTelemetry", [] { return pcars2Telemetry(3); }, kDecoded, {}, 0, true},
        PortCase{"Strings",
                 [] {
                     test::PCarsStringsFields s;
                     s.build = 1100;
                     return test::buildPCarsStrings(s);
                 },
                 kDecoded,
                 {},
                 0,
                 true},
        // Decoded, but a session without cars takes no names.
        PortCase{"AdditionalStrings",
                 [] { return test::buildPCarsAdditionalStrings(16, {"A"}, 1100); },
                 kDecoded,
                 {},
                 0,
                 false},
        // A telemetry packet cut to another kind's length is refused before anything is read.
        PortCase{"TelemetryOfStringsLength",
                 [] {
                     auto d = pcars2Telemetry();
                     d.resize(1347);
                     return d;
                 },
                 kRefused,
                 {},
                 0,
                 false},
        PortCase{"Project2Protocol", [] { return zeros(559); }, kRefused, {}, 1, false}),
    [](const auto& port) { return std::string(port.param.name); });

TEST(PCars2Port, ProtocolAlertShowsOnceUntilResumeAndOtherDatagramsStillWork)
{
    test::LogCapture log;
    test::PCarsHost host;
    // The two lengths differ so that the log shows which datagram was reported: 100 appears once
    // and 200 not at all.
    host.pcars2(zeros(100));
    host.pcars2(zeros(200));
    ASSERT_EQ(host.alerts.size(), 1u);
    EXPECT_EQ(host.alerts[0].title, "Project CARS 2");
    EXPECT_EQ(host.alerts[0].message, kProtocolAlert);
    EXPECT_EQ(std::count(log.lines.begin(), log.lines.end(), "rawLen = 100"), 1);
    EXPECT_FALSE(log.contains("rawLen = 200"));

    EXPECT_EQ(host.pcars2(test::buildButtonMessage(0, 200)), DecodeResult::single(true));
    EXPECT_TRUE(host.pcars2(pcars2Telemetry()).isUpdate.value_or(false)) << "still decoded after the alert";
    host.pcars2(test::buildSwitchNotice());
    host.pcars2(test::buildSwitchNotice());
    EXPECT_EQ(host.interfaces.size(), 2u) << "every notice selects the interface again";

    // Suspending alone does not bring the alert back. The count stays at 1 after the next 100
    // bytes and reaches 2 only once resume has been processed.
    host.decoder.processSystemEvent("applicationSuspend", host.telemetry);
    host.pcars2(zeros(100));
    EXPECT_EQ(host.alerts.size(), 1u);
    host.decoder.processSystemEvent("applicationResume", host.telemetry);
    host.pcars2(zeros(100));
    EXPECT_EQ(host.alerts.size(), 2u);
}

TEST(PCars2Port, ProjectCarsBuildOnThisPortIsRefusedWithALogLine)
{
    test::LogCapture log;
    test::PCarsHost host;
    // A wrong build number is only logged, unlike an unknown length, which also raises the alert.
    host.pcars2(buildPCarsTelemetry({}));
    EXPECT_TRUE(log.contains("Unexpected mBuildVersionNumber 1246, PCARS2 build should be between 866 and less than "
                             "1100 (as of sept 2017)"));
    EXPECT_TRUE(host.alerts.empty());
}

TEST(PCars2Port, SharedMemoryMarkRefusesLaterTelemetryWithOneAlert)
{
    test::LogCapture log;
    test::PCarsHost host;
    host.pcars2(pcars2Telemetry());
    // This datagram sets the mark and is itself decoded; the refusals start with the plain
    // telemetry that follows it.
    host.pcars2(pcars2Telemetry(3));
    EXPECT_TRUE(host.decoder.pcars().sharedMemoryDetected());
    // Taken after the mark is set, so the later comparison covers just the two refused datagrams.
    const std::string before = toJson(host.telemetry).dump();
    EXPECT_EQ(host.pcars2(pcars2Telemetry()), DecodeResult::rejected());
    EXPECT_EQ(host.pcars2(pcars2Telemetry()), DecodeResult::rejected());
    ASSERT_EQ(host.alerts.size(), 1u);
    EXPECT_EQ(host.alerts[0].message, kSharedMemoryAlert);
    EXPECT_EQ(toJson(host.telemetry).dump(), before);
    EXPECT_EQ(host.pcars2(pcars2Telemetry(3)).isUpdate, true) << "kind 3 itself is still decoded";
    EXPECT_EQ(host.pcars2(test::buildPCarsAdditionalStrings(0, {}, 1100)).isUpdate, true);

    // A short kind-3 datagram is refused before it marks anything.
    test::PCarsHost fresh;
    auto shortMark = pcars2Telemetry(3);
    shortMark.resize(1028);
    fresh.pcars2(shortMark);
    EXPECT_FALSE(fresh.decoder.pcars().sharedMemoryDetected());

    // Resume clears the mark, so plain telemetry is decoded again until another kind 3 datagram
    // arrives.
    host.decoder.processSystemEvent("applicationResume", host.telemetry);
    EXPECT_FALSE(host.decoder.pcars().sharedMemoryDetected());
    EXPECT_EQ(host.pcars2(pcars2Telemetry()).isUpdate, true);
}

/// The hub's receive routing, cut down to what the switch notice meets: the frame's SetInterface resets
/// the model and announces the change, then the router goes on with the interface read again.
struct Router
{
    Router()
    {
        hub.initTelemetry();
        hub.addCallback(recorder);
        decoder.setServices({.alert = {}, .setInterface = [this](int code) {
                                 // The new code is stored before the reset and the event, so
                                 // whatever runs during them already reads the new interface. A
                                 // repeated notice skips the reset but is still announced.
                                 if (code != interface) {
                                     interface = code;
                                     hub.initTelemetry();
                                 }
                                 hub.triggerCallback(EVENT_INTERFACE_CHANGE, code);
                             }});
    }

    void receive(std::span<const std::byte> datagram)
    {
        const DecodeResult result = decoder.processStructPCARS2(datagram, hub.telemetry());
        if (result.isInit) {
            hub.triggerModelEvent(EVENT_DATA_INIT);
        }
        // `interface` is read after the decoder has run, because a notice may have changed it
        // during that call. The test comes first so that, after a switch, `takeTrackLenChange` is
        // not called and `lastTrackLen` stays 0. The lookup precedes "DataUpdate", so its
        // listeners see the new track name.
        if (interface == INTERFACE_PCARS2 && takeTrackLenChange(hub.telemetry(), hub.state())) {
            resolveTrackFromLengthPCARS2(hub.telemetry());
        }
        // `isUpdate` is optional, and an empty value also differs from false. A refused datagram
        // such as the switch notice therefore still triggers "DataUpdate"; writing this as a test
        // for true would lose that event.
        if (result.isUpdate != false) {
            hub.triggerModelEvent(EVENT_DATA_UPDATE);
        }
    }

    // The order of the members matters: the hub is built from `timers` and `screen`, and the
    // decoder's callbacks use the hub and `timers`. The lambdas capture `this`, so a `Router` has
    // to stay where it was built.
    test::SteppedTimers timers;
    test::RecordingScreenSleep screen;
    TelemetryHub hub{timers, screen};
    int interface = INTERFACE_PCARS2;
    std::vector<std::string> events;
    DataCallbackHandle recorder = makeDataCallback([this](const HubEvent& e) { events.push_back(e.type); });
    DataProcessorRawStruct decoder{[this](std::string_view type, Telemetry&) { hub.triggerModelEvent(type); },
                                   [this] { return double(timers.now()); }};
};

TEST(PCars2Port, SwitchNoticeChangesTheInterfaceMidDispatchAndDataUpdateStillFires)
{
    test::LogCapture log;
    Router router;
    PCarsTelemetryFields f;
    f.build = 1100;
    // This length resolves to Brands Hatch, which gives the model a track name that the reset can
    // then be seen to remove.
    f.trackLength = 3890.389f;
    router.receive(buildPCarsTelemetry(f));
    EXPECT_EQ(router.hub.telemetry().trackName, "Brands Hatch");
    router.events.clear();

    router.receive(test::buildSwitchNotice());
    EXPECT_TRUE(log.contains("[DPRAW] - Detected VL Transmitter notifiction to swtich to shared memory mode"));
    EXPECT_EQ(router.interface, INTERFACE_PCARS2_SHAREDMEM);
    // The first event is fired inside the decoder call, the second by `receive` after that call
    // has returned.
    EXPECT_EQ(router.events, (std::vector<std::string>{"InterfaceChange", "DataUpdate"}));
    EXPECT_EQ(router.hub.telemetry().trackName, "") << "the model was reset inside the dispatch";
    EXPECT_EQ(router.hub.telemetry().numPlayers, 0);
    EXPECT_EQ(router.hub.state().lastTrackLen, 0) << "no track lookup after the switch";
}

} // namespace
} // namespace velkor::decoders
