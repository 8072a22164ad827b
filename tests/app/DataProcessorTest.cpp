/*
 * Drives the app as AppRig builds it by delivering datagrams and companion messages, then checks
 * the events, button signals, alerts, receiver calls and idle countdown that result. Decoding is
 * replaced by recorders: packets.answer decides what a binary dispatcher reports and writes into
 * the telemetry, and companion.calls lists message kinds with their versions. Most tests call
 * buildAndSetUp(), then select() to switch the interface and drop the start-up traffic, then
 * receive(). Settings that are read at set-up, such as button assignments, have to be stored
 * before buildAndSetUp().
 */
#include "AppRig.h"

#include "app/GameInterfaces.h"
#include "base/LimitedLog.h"
#include "model/Constants.h"
#include "support/LogCapture.h"

#include <QDir>
#include <QFile>

#include <optional>

namespace velkor {
namespace {

using nlohmann::json;
using test::AppRig;

class DataProcessorTest : public AppRig
{
protected:
    /// A binary game selected, with the hub set up and its start-up traffic cleared.
    void select(int code)
    {
        frame->SetInterface(code);
        events.clear();
        receiver.calls.clear();
    }

    // Stores the two settings that make up one assignment: stem NextPage with pad Joypad and value
    // 4 gives NextPagePadType "Joypad" and NextPagePadValue 4. They take effect at set-up or at
    // the next refreshConfig().
    void mapButton(const char* stem, const char* padType, json value)
    {
        config->setValue(std::string(stem) + "PadType", padType);
        config->setValue(std::string(stem) + "PadValue", std::move(value));
    }
};

// The dispatcher's answer alone decides which events the pages get. Its fields are init, update
// and an optional buttons-disabled flag, and an init is announced before the update of the same
// datagram.
TEST_F(DataProcessorTest, DecoderAnswerDecidesTheDataEvents)
{
    struct Case
    {
        DecodeAnswer answer;
        std::vector<std::string> events;
    };
    const Case cases[] = {
        {DecodeAnswer::single(false), {"DataUpdate"}},            // a refused datagram still updates
        {DecodeAnswer::single(true), {"DataInit", "DataUpdate"}}, // the companion's button datagram
        {{true, true, false}, {"DataInit", "DataUpdate"}},
        {{false, true, false}, {"DataUpdate"}},
        {{false, false, false}, {}}, // F1 2018 packets other than Lap Data and Event
        {{true, false, std::nullopt}, {"DataInit"}},
    };
    buildAndSetUp();
    select(INTERFACE_F12016);
    for (const Case& c : cases) {
        // Holds the row by reference and is replaced on each pass, so it must not be called after
        // the loop.
        packets.answer = [&](const std::string&, std::span<const std::byte>, Telemetry&) { return c.answer; };
        events.clear();
        receive(datagram(280));
        EXPECT_EQ(events, c.events) << c.answer.isInit;
        // Holds for the row without events as well: any datagram handed to a dispatcher proves the
        // game is sending, whatever the answer says.
        EXPECT_EQ(core->idle().countdown(), IDLE_CHECKS_BINARY);
    }
}

TEST_F(DataProcessorTest, EachBinaryInterfaceCallsItsOwnDispatcher)
{
    const std::pair<int, const char*> cases[] = {
        {INTERFACE_F12016, "F12016"}, {INTERFACE_F12017, "F12017"}, {INTERFACE_F12018, "F12018"},
        {INTERFACE_FM7, "FM7"},       {INTERFACE_PCARS, "PCARS"},   {INTERFACE_PCARS2, "PCARS2"},
    };
    buildAndSetUp();
    for (const auto& [code, dispatcher] : cases) {
        select(code);
        // Emptied after select(), so the list holds just the dispatch of the one datagram below.
        packets.calls.clear();
        receive(datagram(12));
        EXPECT_EQ(packets.calls, std::vector<std::string>{dispatcher}) << code;
        EXPECT_EQ(packets.sizes.back(), 12u);
    }
}

// Covers the ways an event can lack usable data: no data at all, JSON where raw bytes are
// expected, and raw bytes where a companion message is expected. None of them may reach a decoder
// or the pages.
TEST_F(DataProcessorTest, EventsWithoutUsableDataAreDropped)
{
    buildAndSetUp();
    select(INTERFACE_F12016);
    test::LogCapture log;
    receive(message(json()));
    EXPECT_TRUE(log.contains("NETWORK - onTCPClientReceive[Menu] - data field missing!"));
    // Bypasses the receiver's own check. The object is valid JSON, but there are no raw bytes in
    // it, so this path treats the data as absent.
    hub->processRawStruct(message(json::object()));
    EXPECT_TRUE(log.contains("processRawStruct, event.data is nil!"));

    select(INTERFACE_R3E);
    receive(datagram(8)); // a binary datagram on a companion interface
    EXPECT_TRUE(packets.calls.empty());
    EXPECT_TRUE(companion.calls.empty());
    EXPECT_TRUE(events.empty());
}

// The length in the telemetry is compared with the last one seen, and a lookup runs only when it
// differs. Which lookup runs, and whether the length is remembered at all, depends on the
// interface.
TEST_F(DataProcessorTest, ProjectCarsTrackLookupRunsOncePerLength)
{
    buildAndSetUp();
    // Shared with the lambda by reference, so setting it before receive() decides the length that
    // the next datagram reports.
    double length = 0;
    packets.answer = [&](const std::string&, std::span<const std::byte>, Telemetry& t) {
        t.trackLen = length;
        return DecodeAnswer{false, true, false};
    };
    select(INTERFACE_PCARS);
    // The first 3000.5 is new, the second is a repeat and 4100.0 is new again, which makes two
    // lookups for three datagrams.
    for (double l : {3000.5, 3000.5, 4100.0}) {
        length = l;
        receive(datagram(1367));
    }
    EXPECT_EQ(pcarsLookups, 2);
    EXPECT_EQ(pcars2Lookups, 0);
    EXPECT_EQ(core->state().lastTrackLen, 4100.0);

    select(INTERFACE_PCARS2);
    receive(datagram(1367)); // the new interface reset lastTrackLen, so 4100 is new
    EXPECT_EQ(pcars2Lookups, 1);

    select(INTERFACE_F12018); // remembers the length, looks nothing up
    length = 5000;
    receive(datagram(100));
    EXPECT_EQ(core->state().lastTrackLen, 5000.0);
    // Still the two lookups for the first game and one for the second.
    EXPECT_EQ(pcarsLookups + pcars2Lookups, 3);

    select(INTERFACE_F12016); // no track step at all
    length = 6000;
    receive(datagram(280));
    // Selecting the interface reset the length to 0, and 6000 was never recorded.
    EXPECT_EQ(core->state().lastTrackLen, 0.0);
}

// A function is sent when its bit goes from clear to set between two datagrams. Holding the button
// sends nothing more, and it has to be released before it can send again.
TEST_F(DataProcessorTest, ButtonWordSendsEachFunctionOncePerPress)
{
    mapButton("NextPage", "Joypad", 4);
    mapButton("PrevPage", "Joypad", 8);
    mapButton("NextLayout", "DPad", 1);
    buildAndSetUp();
    recordSignals();
    std::uint32_t joyPad = 0;
    std::uint32_t dPad = 0;
    packets.answer = [&](const std::string&, std::span<const std::byte>, Telemetry& t) {
        t.JoyPad = joyPad;
        t.DPad = dPad;
        t.JoyPad2 = 0xFFFF; // no assignment watches this word
        return DecodeAnswer{false, true, false};
    };
    select(INTERFACE_PCARS);
    // Traced: 4 sends 200, the repeated 4 is held, 12 adds bit 8 and sends 201, then 8 and 0 only
    // release. 16 has no assignment, and 20 sets bit 4 again and sends 200.
    for (std::uint32_t word : {0u, 4u, 4u, 12u, 8u, 0u, 16u, 20u}) {
        joyPad = word;
        receive(datagram(1367));
    }
    EXPECT_EQ(sentSignals, (std::vector<int>{200, 201, 200}));

    sentSignals.clear();
    // Bit 1 stays set from 1 to 3 and bit 2 has no assignment, so only the first and last words
    // send 202. Each pad word keeps its own history.
    for (std::uint32_t word : {1u, 3u, 0u, 1u}) {
        dPad = word;
        receive(datagram(1367));
    }
    EXPECT_EQ(sentSignals, (std::vector<int>{202, 202}));
    // The mask joins the assigned bits of a word, here 4 and 8. A word without assignments has
    // mask 0, so its 0xFFFF is ignored.
    EXPECT_EQ(hub->buttonMap().mask(PadWord::JoyPad), 12u);
    EXPECT_EQ(hub->buttonMap().mask(PadWord::JoyPad2), 0u);
}

// While buttons are disabled the word is not stored as the previous state either. If it were, a
// button held throughout would look already pressed afterwards and would never send.
TEST_F(DataProcessorTest, DisabledButtonsAreNeitherComparedNorRemembered)
{
    mapButton("NextPage", "Joypad2", 2);
    buildAndSetUp();
    recordSignals();
    std::optional<bool> buttonsDisabled = false;
    packets.answer = [&](const std::string&, std::span<const std::byte>, Telemetry& t) {
        t.JoyPad2 = 2;
        return DecodeAnswer{false, true, buttonsDisabled};
    };
    select(INTERFACE_F12018);

    // The first of two separate switches: this one is set through the hub, the other comes with
    // each decoder answer. Either of them is enough to stop the signals.
    hub->disableButtonHandler(true);
    receive(datagram(100));
    hub->disableButtonHandler(false);
    buttonsDisabled = true; // the decoder's own answer: the game is in its menu
    receive(datagram(100));
    EXPECT_TRUE(sentSignals.empty());

    // No statement from the decoder leaves the buttons enabled.
    buttonsDisabled = std::nullopt;
    receive(datagram(100)); // the held button now counts as a new press
    EXPECT_EQ(sentSignals, std::vector<int>{200});
}

// Routing depends on the selected interface as well as on the type, which is compared with its
// case. RaceRoom and Assetto Corsa drop a foreign type silently; other companion interfaces log
// it, and a code without a decoder logs the interface instead.
TEST_F(DataProcessorTest, CompanionMessagesRouteByInterfaceAndType)
{
    using M = CompanionMessage;
    struct Case
    {
        int interfaceCode;
        const char* type;
        std::optional<M> decoder; // none: dropped
        // The countdown expected after the message. Dropped types set it as well, and only the
        // rf2update and amsupdate rows expect 15 instead of 1.
        int countdown;
        const char* log;
    };
    const Case cases[] = {
        {INTERFACE_R3E, "r3einit", M::InitR3E, 1, nullptr},
        {INTERFACE_R3E, "r3eupdate", M::UpdateR3E, 1, nullptr},
        {INTERFACE_R3E, "acupdate", std::nullopt, 1, nullptr}, // silently
        {INTERFACE_AC, "acinit", M::InitAC, 1, nullptr},
        {INTERFACE_AC, "acupdate", M::UpdateAC, 1, nullptr},
        {INTERFACE_AC, "r3eupdate", std::nullopt, 1, nullptr},
        {INTERFACE_RF2, "rf2init", M::InitRF2, 1, nullptr},
        {INTERFACE_RF2, "rf2update", M::UpdateRF2, 15, nullptr},
        {INTERFACE_RF2, "amsupdate", std::nullopt, 1, "Unhandled netType type amsupdate"},
        {INTERFACE_PCARS2_SHAREDMEM, "pc2init", M::InitPCARS2, 1, nullptr},
        {INTERFACE_PCARS2_SHAREDMEM, "pc2update", M::UpdatePCARS2, 1, nullptr},
        {INTERFACE_PCARS2_SHAREDMEM, "rf2update", std::nullopt, 1, "Unhandled netType type rf2update"},
        {INTERFACE_IR, "irinit", M::InitIR, 1, nullptr},
        {INTERFACE_IR, "irupdate", M::UpdateIR, 1, nullptr},
        {INTERFACE_IR, "IRUPDATE", std::nullopt, 1, "Unhandled netType type IRUPDATE"},
        {INTERFACE_AMS, "amsinit", M::InitAMS, 1, nullptr},
        {INTERFACE_AMS, "amsupdate", M::UpdateAMS, 15, nullptr},
        {INTERFACE_AMS, "pc2update", std::nullopt, 1, "Unhandled netType type pc2update"},
        {INTERFACE_ACC, "acupdate", std::nullopt, 1, "Unknown interface type 13"},
    };
    buildAndSetUp();
    for (const Case& c : cases) {
        select(c.interfaceCode);
        companion.calls.clear();
        // 7 is neither 1 nor 15, so the check at the end proves that the message itself set the
        // countdown.
        core->idle().rearm(7);
        // A second apart: each reason logs at most once a second.
        time.advance(LimitedLog::IntervalMs);
        test::LogCapture log;
        // The envelope under "net" is an array of type and protocol version, and the version 3 has
        // to arrive at the decoder unchanged.
        receive(message({{"net", {c.type, 3}}, {"speed", 1}}));
        if (c.decoder) {
            ASSERT_EQ(companion.calls.size(), 1u) << c.type;
            EXPECT_EQ(companion.calls[0].first, *c.decoder) << c.type;
            EXPECT_EQ(companion.calls[0].second, 3);
        } else {
            EXPECT_TRUE(companion.calls.empty()) << c.type;
            // Fails only for a row that must stay silent: no log text is expected, yet the
            // unhandled type was logged.
            EXPECT_FALSE(log.contains("Unhandled netType") && c.log == nullptr) << c.type;
        }
        if (c.log != nullptr) {
            EXPECT_TRUE(log.contains(c.log)) << c.type;
        }
        EXPECT_EQ(core->idle().countdown(), c.countdown) << c.interfaceCode << " " << c.type;
    }
}

TEST_F(DataProcessorTest, MalformedFloodLogsAFewLinesPerReasonWithCounts)
{
    buildAndSetUp();
    // Holds a line break, a terminal escape and 65,000 further characters, so the line count and
    // the length limit below also show that sender text is cleaned and cut.
    const std::string longType = "x\n[FAKE] injected\x1b[31m" + std::string(65000, 'y');
    struct Flood
    {
        int interfaceCode;
        NetworkEvent event;
        const char* line;
    };
    // One flood per reason, since each reason is limited on its own.
    const Flood floods[] = {
        {INTERFACE_RF2, message({{"net", {longType, 2}}}), "Unhandled netType type "},
        {INTERFACE_RF2, message({{"speed", 1}}), "without its \"net\" envelope"},
        {INTERFACE_RF2, message(json()), "data field missing!"},
        {INTERFACE_RF2, datagram(8), "takes companion messages"},
        {INTERFACE_ACC, message({{"net", {"accupdate", 1}}}), "Unknown interface type 13"},
    };
    for (const Flood& f : floods) {
        SCOPED_TRACE(f.line);
        select(f.interfaceCode);
        time.advance(LimitedLog::IntervalMs);
        // Created after select(), whose own log lines would upset the count.
        test::LogCapture log;
        // 10,000 in one second.
        for (int i = 0; i < 10000; ++i) {
            // The clock moves 1 ms after every tenth event, so the 10,000 events are received at 0
            // to 999 ms. The first is logged and 9999 are left out, which is the number the next
            // line has to report.
            receive(f.event);
            if (i % 10 == 9)
                time.advance(1);
        }
        EXPECT_EQ(log.lines.size(), 1u);
        EXPECT_EQ(log.count(f.line), 1);

        // The first line of the next second counts the lines left out.
        receive(f.event);
        // Stops the test here if the second line is absent, because the next check indexes it.
        ASSERT_EQ(log.lines.size(), 2u);
        EXPECT_NE(log.lines[1].find("(9999 more left out since the last)"), std::string::npos) << log.lines[1];
        for (const std::string& line : log.lines)
            EXPECT_LT(line.size(), 200u);
    }
}

TEST_F(DataProcessorTest, TypeTextFromTheSenderReachesTheLogCutAndWithoutControlCharacters)
{
    buildAndSetUp();
    select(INTERFACE_IR);
    test::LogCapture log;
    receive(message({{"net", {"bad\ntype\r\x1b\x7f" + std::string(65000, 'z'), 3}}}));
    ASSERT_EQ(log.lines.size(), 1u);
    // The line break, carriage return, escape and delete characters are removed first, leaving the
    // 7 letters of "badtype". Then 73 letters fill the text up to 80, and the dots mark the cut.
    EXPECT_EQ(log.lines[0], "Unhandled netType type badtype" + std::string(73, 'z') + "...");
}

// An envelope must be an object with an array under "net". Anything else is dropped early and does
// not count as a sign of life from the companion.
TEST_F(DataProcessorTest, MalformedEnvelopesAreDroppedBeforeTheIdleCountdown)
{
    buildAndSetUp();
    select(INTERFACE_R3E);
    core->idle().rearm(7);
    // In turn: a number, a bare string, an array at the top, a "net" that is text, and an object
    // without "net".
    for (const json& m :
         {json(5), json("r3einit"), json::array({"r3einit"}), json{{"net", "r3einit"}}, json{{"speed", 1}}}) {
        receive(message(m));
    }
    receive(message({{"net", json::array()}})); // no type at all: "nil", dropped after the countdown
    EXPECT_TRUE(companion.calls.empty());
    EXPECT_EQ(core->idle().countdown(), 1);
}

// These two message types are handled apart from telemetry: they reach the pages or the button
// functions directly, without decoding, version check or countdown.
TEST_F(DataProcessorTest, NoSharedMemoryAndButtonMessagesSetNoCountdown)
{
    // The group has to be stored before set-up. Button messages carry a group number and are
    // obeyed only when it equals this one.
    config->setValue("deviceGroup", 1);
    buildAndSetUp();
    recordSignals();
    select(INTERFACE_AC);
    core->idle().rearm(7);

    receive(message({{"net", {"nosharedmemory", 7}}}));
    EXPECT_EQ(events, std::vector<std::string>{"WaitingPCarsStart"});

    receive(message({{"net", {"btnFunc", 0, 202}}})); // another device's group
    // This one and the next two are dropped for their form: a group given as text, a fractional
    // group, and a missing function number.
    receive(message({{"net", {"btnFunc", "1", 202}}}));
    receive(message({{"net", {"btnFunc", 1.5, 202}}}));
    receive(message({{"net", {"btnFunc", 1}}}));
    EXPECT_TRUE(sentSignals.empty());
    receive(message({{"net", {"btnFunc", 1, 203}}}));
    EXPECT_EQ(sentSignals, std::vector<int>{203});

    // Still the value set above, so neither kind of message counts as telemetry activity.
    EXPECT_EQ(core->idle().countdown(), 7);
    EXPECT_TRUE(companion.calls.empty());
    EXPECT_TRUE(alerts.alerts.empty()); // and no version check
}

// A version below the expected 6 blames the transmitter, a higher one blames the app. Only one
// warning appears until the interface is selected again or the socket is reset, whichever way
// later versions differ.
TEST_F(DataProcessorTest, ProtocolVersionWarnsOncePerSelection)
{
    const std::string transmitter =
        "You are using an outdated version of the VL Transmitter, telemetry may be incompatible!";
    const std::string newerApp =
        "You are using an outdated version of the Velkor mobile app, telemetry may be incompatible!";
    buildAndSetUp();
    select(INTERFACE_R3E);
    EXPECT_EQ(hub->expectedNetVer(), 6);

    // The type does not belong to the selected interface, so its version 5 is never compared and
    // the one allowed warning is not used up.
    receive(message({{"net", {"acinit", 5}}})); // dropped: no check
    receive(message({{"net", {"r3eupdate", 6}}}));
    EXPECT_TRUE(alerts.alerts.empty());
    receive(message({{"net", {"r3einit", 5}}}));
    receive(message({{"net", {"r3einit", 5}}}));
    receive(message({{"net", {"r3eupdate", 9}}}));
    ASSERT_EQ(alerts.alerts.size(), 1u);
    EXPECT_EQ(alerts.alerts[0].title, "Warning");
    EXPECT_EQ(alerts.alerts[0].message, transmitter);
    EXPECT_EQ(alerts.alerts[0].buttons, std::vector<std::string>{"OK"});
    // The r3eupdate with version 6, both r3einit messages and the r3eupdate with version 9. The
    // acinit was dropped.
    EXPECT_EQ(companion.calls.size(), 4u); // decoding goes on

    // Selecting the same interface again is enough to allow a new warning; no change of game is
    // needed.
    select(INTERFACE_R3E);
    receive(message({{"net", {"r3eupdate", 9}}}));
    ASSERT_EQ(alerts.alerts.size(), 2u);
    EXPECT_EQ(alerts.alerts[1].message, newerApp);

    hub->resetSocket();                         // a resume allows one more
    receive(message({{"net", {"r3eupdate"}}})); // no version: 0
    ASSERT_EQ(alerts.alerts.size(), 3u);
    EXPECT_EQ(alerts.alerts[2].message, transmitter);
}

// An override is used only when it is a whole number from 2000 to 65000. The rows with 1999,
// 65001, 2500.5 and the text "3000" fall back to the interface's own port.
TEST_F(DataProcessorTest, ListeningPortFollowsTheInterfaceAndItsOverride)
{
    struct Case
    {
        int interfaceCode;
        json override; // null: none
        int port;
        bool raw;
    };
    const Case cases[] = {
        {INTERFACE_F12016, nullptr, 20777, true}, {INTERFACE_F12017, nullptr, 20777, true},
        {INTERFACE_F12018, nullptr, 20777, true}, {INTERFACE_PCARS, nullptr, 5606, true},
        {INTERFACE_PCARS2, nullptr, 5606, true},  {INTERFACE_FM7, nullptr, 20127, true},
        {INTERFACE_R3E, nullptr, 20015, false},   {INTERFACE_AC, nullptr, 20015, false},
        {INTERFACE_RF2, nullptr, 20015, false},   {INTERFACE_PCARS2_SHAREDMEM, nullptr, 20015, false},
        {INTERFACE_IR, nullptr, 20015, false},    {INTERFACE_AMS, nullptr, 20015, false},
        {INTERFACE_ACC, nullptr, 20015, false},   {INTERFACE_F12018, 1999, 20777, true},
        {INTERFACE_F12018, 2000, 2000, true},     {INTERFACE_F12018, 65000, 65000, true},
        {INTERFACE_F12018, 65001, 20777, true},   {INTERFACE_F12018, 2500.5, 20777, true},
        {INTERFACE_F12018, "3000", 20777, true},  {INTERFACE_IR, 30000, 30000, false},
    };
    buildAndSetUp();
    for (const Case& c : cases) {
        // A null removes the key, so rows without an override run with none stored.
        config->setValue("PortOverride_Interface" + std::to_string(c.interfaceCode), c.override);
        // Leaves the previous game first and clears the recorded calls, so what follows belongs to
        // a fresh selection.
        select(INTERFACE_NONE);
        screen.calls.clear();
        frame->SetInterface(c.interfaceCode);
        // The old listener is stopped before the new one starts, and the raw or JSON mode is set
        // only after the start.
        const std::vector<std::string> expected = {"stop", "start " + std::to_string(c.port) + " 20",
                                                   c.raw ? "raw" : "json"};
        EXPECT_EQ(receiver.calls, expected) << c.interfaceCode << " " << c.override;
        EXPECT_EQ(events.back(), "startUDPListener Device IP: 127.0.0.1");
        EXPECT_EQ(screen.calls, (std::vector<bool>{true, false})); // awake while listening
        config->setValue("PortOverride_Interface" + std::to_string(c.interfaceCode), nullptr);
    }
}

// A listener that fails to start raises an alert and skips both the receive mode and the listening
// event. The selection itself is still announced.
TEST_F(DataProcessorTest, ListenerThatCannotStartAlertsAndStillKeepsTheScreenAwake)
{
    buildAndSetUp();
    receiver.startSucceeds = false;
    receiver.address.clear();
    test::LogCapture log;
    frame->SetInterface(INTERFACE_FM7);
    ASSERT_EQ(alerts.alerts.size(), 1u);
    EXPECT_EQ(alerts.alerts[0].title, "Network Error");
    EXPECT_EQ(alerts.alerts[0].message, "A Network Server could not be started!");
    EXPECT_TRUE(log.contains("Failed to start Server, aborting LAN CLIENT"));
    EXPECT_EQ(receiver.calls, (std::vector<std::string>{"stop", "start 20127 20"})); // no raw mode set
    EXPECT_EQ(events, std::vector<std::string>{"InterfaceChange 12"});
    // False forbids sleep, so the screen is kept on although nothing is listening.
    EXPECT_EQ(screen.calls.back(), false);

    receiver.startSucceeds = true;
    // The interface is unchanged, yet selecting it again makes another attempt to start the
    // listener, which is how a failed start can be repeated.
    frame->SetInterface(INTERFACE_FM7);
    EXPECT_EQ(events.back(), "startUDPListener Device IP: "); // no address known
}

TEST_F(DataProcessorTest, InterfaceChangeResetsTheModelOnlyWhenTheInterfaceChanges)
{
    buildAndSetUp();
    test::LogCapture log;
    // A mark in the model: it goes back to 0 when the model is reset and stays 99 when it is not.
    core->telemetry().speed = 99;
    frame->SetInterface(INTERFACE_F12017);
    EXPECT_EQ(core->telemetry().speed, 0);
    EXPECT_TRUE(log.contains("[DP] UpdateInterface - CHANGING GAME INTERFACE TO F1 2016/2017!"));

    core->telemetry().speed = 99;
    events.clear();
    frame->SetInterface(INTERFACE_F12017);
    EXPECT_EQ(core->telemetry().speed, 99);
    EXPECT_TRUE(log.contains("[DP] UpdateInterface - No interface change detected, current interface is 7."));
    // Telemetry is kept on a repeated selection, but the announcement and the listener start still
    // happen.
    EXPECT_EQ(events, (std::vector<std::string>{"InterfaceChange 7", "startUDPListener Device IP: 127.0.0.1"}));

    events.clear();
    receiver.calls.clear();
    hub->resetView(); // after a selection: only the announcement again
    EXPECT_EQ(events, std::vector<std::string>{"InterfaceChange 7"});
    EXPECT_TRUE(receiver.calls.empty());

    frame->SetInterface(INTERFACE_AMS);
    EXPECT_EQ(core->telemetry().speed, 0);
    EXPECT_TRUE(log.contains("[DP] UpdateInterface - CHANGING GAME INTERFACE TO AutoMobilista! [V3]"));
    frame->SetInterface(INTERFACE_ACC);
    EXPECT_TRUE(log.contains("[DP] UpdateInterface - CHANGING GAME INTERFACE TO !!! UNKNOWN INTERFACE 13 !!!"));
    // The 3 comes from the AMS selection before it; an unknown interface sets no version of its
    // own.
    EXPECT_EQ(hub->expectedNetVer(), 3); // kept
}

// A dispatcher may change the interface while its datagram is still being processed. The remaining
// steps must then not treat the old game's telemetry as if it belonged to the new interface.
TEST_F(DataProcessorTest, ProjectCars2SwitchInsideTheDispatch)
{
    mapButton("NextPage", "Joypad", 1);
    buildAndSetUp();
    recordSignals();
    select(INTERFACE_PCARS2);
    packets.answer = [&](const std::string&, std::span<const std::byte>, Telemetry& t) {
        frame->SetInterface(INTERFACE_PCARS2_SHAREDMEM); // the companion's switch notice
        t.trackLen = 1234;                               // would start a lookup
        t.JoyPad = 1;                                    // would be a press
        events.push_back("switched");
        return DecodeAnswer::single(false);
    };
    receive(datagram(12));
    // The switch runs to its end inside the dispatch, new listener included, and only then does
    // the outer datagram send its update.
    EXPECT_EQ(events, (std::vector<std::string>{"InterfaceChange 9", "startUDPListener Device IP: 127.0.0.1",
                                                "switched", "DataUpdate"}));
    EXPECT_EQ(receiver.calls, (std::vector<std::string>{"stop", "start 20015 20", "json"}));
    // Both the changed track length and the pressed button are ignored, because the interface is
    // no longer the one the datagram came in on.
    EXPECT_EQ(pcars2Lookups, 0);
    EXPECT_TRUE(sentSignals.empty());
    // The countdown still has the binary value, although the interface selected by now is a
    // companion one.
    EXPECT_EQ(core->idle().countdown(), IDLE_CHECKS_BINARY);
    EXPECT_EQ(hub->currentInterface(), INTERFACE_PCARS2_SHAREDMEM);
    EXPECT_EQ(frame->pages().size(), 6u);
}

// The binary decoder is told about both suspend and resume, while the pages hear only of the
// resume. On a companion interface the binary decoder is left out.
TEST_F(DataProcessorTest, SuspendAndResumeReachTheBinaryDecoderAndThePages)
{
    buildAndSetUp();
    select(INTERFACE_PCARS);
    hub->processSystemEvent("applicationSuspend");
    hub->processSystemEvent("applicationResume");
    EXPECT_EQ(packets.systemEvents, (std::vector<std::string>{"applicationSuspend", "applicationResume"}));
    EXPECT_EQ(events, std::vector<std::string>{"ResumeFromSuspend"});

    select(INTERFACE_IR);
    packets.systemEvents.clear();
    hub->processSystemEvent("applicationResume");
    EXPECT_TRUE(packets.systemEvents.empty());
    EXPECT_EQ(events, std::vector<std::string>{"ResumeFromSuspend"});
}

// An interface may be selected before set-up, but nothing listens and system events go nowhere
// until setUp() has run.
TEST_F(DataProcessorTest, NothingBeforeTheSceneSetUp)
{
    build();
    frame->SetInterface(INTERFACE_F12016);
    receiver.calls.clear();
    events.clear();
    hub->flushReceiveBuffer();
    hub->processSystemEvent("applicationResume");
    hub->resetSocket();
    EXPECT_TRUE(receiver.calls.empty());
    EXPECT_TRUE(packets.systemEvents.empty());
    EXPECT_TRUE(events.empty());
    EXPECT_FALSE(receiver.deliver(datagram(280))); // no datagram listener yet

    ASSERT_TRUE(hub->setUp());
    // A second set-up is refused, and the single "init" below shows that the decoders were not
    // prepared twice.
    EXPECT_FALSE(hub->setUp());
    EXPECT_EQ(packets.calls, std::vector<std::string>{"init"});
    receiver.calls.clear();
    hub->flushReceiveBuffer();
    hub->resetSocket();
    // The interface chosen before set-up was kept, so the reset listens on the F1 2016 port in raw
    // mode.
    EXPECT_EQ(receiver.calls, (std::vector<std::string>{"flush", "stop", "start 20777 20", "raw"}));
}

TEST_F(DataProcessorTest, DatagramAfterAnIdlePeriodKeepsTheScreenAwakeAgain)
{
    buildAndSetUp();
    select(INTERFACE_F12016);
    // With the countdown at 0, the following check() takes the game as silent and lets the device
    // sleep, the state from which the datagram has to bring it back.
    core->idle().rearm(0);
    core->idle().check();
    ASSERT_TRUE(core->idle().idleEnabled());
    screen.calls.clear();
    test::LogCapture log;
    receive(datagram(280));
    EXPECT_EQ(screen.calls, std::vector<bool>{false});
    EXPECT_FALSE(core->idle().idleEnabled());
    EXPECT_TRUE(log.contains("System Idle Timer Disabled, TX activity detected"));
}

// One refresh spreads the settings over several places: units go to the state and the packet
// options, keyboard assignments to the frame's key map and pad assignments to the button map.
// Unusable values fall back or are skipped, without stopping the rest.
TEST_F(DataProcessorTest, RefreshConfigReadsUnitsReceiverOptionsGroupAndAssignments)
{
    config->setToggle("useMph", true);
    config->setToggle("useAsciiStrings", true);
    config->setToggle("legacyNetworkMode", true);
    // A negative group is not accepted and reads as group 0.
    config->setValue("deviceGroup", -2);
    mapButton("NextPage", "Keyboard", "n");
    mapButton("PrevPage", "Keyboard", 0);  // unassigned
    mapButton("NextLayout", "Wheel", 4);   // no such pad
    mapButton("PrevLayout", "Joypad", -4); // no bit set
    mapButton("VehiclePage", "", 4);       // unassigned
    mapButton("RacePage", "DPad", 0);      // unassigned
    // The highest bit of a 32-bit word, 2147483648. It has to be handled as unsigned, since as a
    // signed number it would be negative and be skipped like the -4 above.
    mapButton("LiteHudPage", "Joypad2", 0x80000000u);
    mapButton("MapPage", "Keyboard", "m");
    build();
    // The lines checked below are logged during setUp(), so the capture has to start before it.
    test::LogCapture log;
    ASSERT_TRUE(hub->setUp());

    EXPECT_FALSE(core->state().useKph);
    EXPECT_FALSE(core->state().useDegF);
    EXPECT_EQ(core->state().deviceGroup, 0);
    ASSERT_EQ(packets.options.size(), 1u);
    EXPECT_FALSE(packets.options[0].useKph);
    EXPECT_TRUE(packets.options[0].useAsciiStrings);
    EXPECT_FALSE(packets.options[0].disableButtonsInMenu);
    EXPECT_EQ(receiver.calls.front(), "compat 01");
    EXPECT_EQ(frame->keyMap(), (KeyMap{{"n", 200}, {"m", 6}}));
    // Of the pad assignments only the Joypad2 one is usable. The keyboard ones went to the key map
    // above.
    ASSERT_EQ(hub->buttonMap().assignments().size(), 1u);
    EXPECT_EQ(hub->buttonMap().assignments()[0].func, 3);
    EXPECT_TRUE(log.contains("Data processor using MPH"));
    EXPECT_TRUE(log.contains("Data processor using device group 0"));
    EXPECT_TRUE(log.contains("Skipped button mapping for func 202"));
    EXPECT_TRUE(log.contains("Skipped button mapping for func 203"));
    EXPECT_TRUE(log.contains("Added BUTTON MAPPING, func: 3, padType: Joypad2, value: 2147483648"));
    EXPECT_TRUE(log.contains("JoypadMask: 0, DPadMask: 0, Joypad2Mask: 2147483648"));

    // An empty pad type removes the assignment. The key "m" must then vanish from the map, which
    // would fail if the refresh only added entries.
    config->setValue("MapPagePadType", "");
    hub->refreshConfig(); // clears what it refills
    EXPECT_EQ(frame->keyMap(), (KeyMap{{"n", 200}}));
}

// The export writes telemetry.json into the documents folder, and only when the platform reports a
// simulator. Elsewhere it returns false and creates no file.
TEST_F(DataProcessorTest, SaveTelemetryToJsonOnlyInTheSimulator)
{
    buildAndSetUp();
    EXPECT_FALSE(hub->saveTelemetryToJSON());
    const QString path = QDir(dir->path()).filePath("telemetry.json");
    EXPECT_FALSE(QFile::exists(path));

    app->platform.simulator = true;
    core->telemetry().speed = 123;
    EXPECT_TRUE(hub->saveTelemetryToJSON());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const json dump = json::parse(file.readAll().toStdString());
    EXPECT_EQ(dump["speed"], 123);
    EXPECT_EQ(dump["player"].size(), 64u);

    // Nobody, not even root, can create a folder under /proc, so opening the file fails for
    // certain. The simulator flag is still on, which leaves the folder as the only cause.
    app->documentsDir = "/proc/velkor-no-such-dir";
    test::LogCapture log;
    EXPECT_FALSE(hub->saveTelemetryToJSON());
    EXPECT_TRUE(log.contains("Could not open Telemetry export file for update"));
}

} // namespace
} // namespace velkor
