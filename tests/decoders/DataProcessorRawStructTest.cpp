/*
 * Checks the steps that surround a format's own decoding: noticing changed states, opening and
 * restarting sessions, raising events, taking button messages and refusing bad datagrams. The
 * first half sends whole datagrams through a fake host, which collects events and signals. The
 * second half drives the decoding frame directly, choosing its rules for each run. In both, the
 * model is rewritten from outside while the decoder or frame remembers the previous values, so
 * results depend on the order of the runs and many tests need a first run just to set that memory.
 */
#include "FakeHost.h"
#include "model/TelemetryJson.h"
#include "support/F12016Datagram.h"
#include "support/LogCapture.h"

#include <gtest/gtest.h>

namespace velkor::decoders {
namespace {

using test::buildButtonMessage;
using test::buildF12016;
using test::F12016Fields;

// Keeps the lines in log order and tests only their beginning: rfind with position 0 can match
// nowhere else. A line is added once for each head it matches, so heads that are prefixes of one
// another would give duplicates.
std::vector<std::string> linesStartingWith(const test::LogCapture& log, std::initializer_list<std::string> heads)
{
    std::vector<std::string> out;
    for (const auto& line : log.lines) {
        for (const auto& head : heads) {
            if (line.rfind(head, 0) == 0) {
                out.push_back(line);
            }
        }
    }
    return out;
}

TEST(DecoderFrame, FirstDatagramOpensTheSessionWithEventsAndLinesInOrder)
{
    test::FakeHost host;
    test::LogCapture log;
    // A value other than 0 is needed here to tell apart the event raised before the reset and the
    // one raised after it.
    host.telemetry.numLapsTimedRace = 12; // left by the previous session
    const DecodeResult result = host.f12016(buildF12016({}));

    EXPECT_EQ(result, (DecodeResult{true, true, false}));
    ASSERT_EQ(host.eventTypes(), (std::vector<std::string>{"SessionChangePending", "SessionChange"}));
    EXPECT_EQ(host.events[0].numLapsTimedRace, 12) << "the pending event still sees the old race length";
    EXPECT_EQ(host.events[1].numLapsTimedRace, 0);
    EXPECT_EQ(host.telemetry.numLapsTimedRace, 0);
    EXPECT_EQ(linesStartingWith(log, {"dataProcessorRawStruct", ">>>>>>>>", "*******"}),
              (std::vector<std::string>{
                  "dataProcessorRawStruct, resetting string data for new session.",
                  ">>>>>>>> dataProcessorRawStruct, raceState = 2, lastRaceState = -1, sessionState = 5, "
                  "lastSessionState = -1, gameState = 2, lastGameState = -1",
                  "******* NEW RACE STATE: RACESTATE_RACING (2)",
                  "******* NEW SESS STATE: SESSION_RACE (5)",
                  "******* NEW GAME STATE: GAME_INGAME_PLAYING (2)",
              }));
    // The race clock started: raised after the change block, and not remembered by it.
    EXPECT_EQ(host.telemetry.raceState, RACESTATE_STARTING);
    EXPECT_EQ(host.telemetry.sessionID, 1);
    // The model already says STARTING, but the memory holds the RACING state that the change block
    // saw. A following datagram that decodes to RACING therefore counts as no change of race
    // state.
    EXPECT_EQ(host.decoder.frame().lastRaceState(), RACESTATE_RACING);
    EXPECT_EQ(host.decoder.frame().lastCurrentLap(), 0) << "read from the fresh record after the reset";
    EXPECT_EQ(host.telemetry.player.get(1)->lap, 0) << "the datagram's car data went with the old records";
}

TEST(DecoderFrame, LaterChangesRunTheChangeBlockAndOnlyASessionTypeChangeFiresEvents)
{
    test::FakeHost host;
    F12016Fields f;
    host.f12016(buildF12016(f));
    // Drops the two events of the session opening, so that the empty check below covers only the
    // later datagrams.
    host.events.clear();

    f.raceTime += 0.1f;
    EXPECT_TRUE(host.f12016(buildF12016(f)).isInit) << "car 1's lap went from the fresh 0 to 3";
    f.raceTime += 0.1f;
    EXPECT_FALSE(host.f12016(buildF12016(f)).isInit) << "nothing changed";
    // Laps count from 0 in the datagram, so 3 means lap 4, one more than the lap remembered so
    // far.
    f.lap = 3;
    f.raceTime += 0.1f;
    EXPECT_TRUE(host.f12016(buildF12016(f)).isInit) << "new lap";
    EXPECT_TRUE(host.events.empty());

    // Type 2 is qualifying and the session was opened as a race, so this change must raise the
    // pair of events that the lap changes did not.
    f.sessionType = 2;
    f.raceTime += 0.1f;
    EXPECT_TRUE(host.f12016(buildF12016(f)).isInit);
    EXPECT_EQ(host.eventTypes(), (std::vector<std::string>{"SessionChangePending", "SessionChange"}));
    EXPECT_FALSE(host.telemetry.sessionEnded) << "F1 2016 leaves sessionEnded alone";
}

// Race clock readings in seconds for two successive states of the session, and whether the step
// between them must restart it.
struct RaceClockCase
{
    float before;
    float after;
    bool resets;
};

TEST(DecoderFrame, RaceClockFallingBackMoreThanTenSecondsRestartsTheSession)
{
    // The limit is exclusive: 50 to 39.9 falls by 10.1 s and restarts, while 50 to 40 falls by
    // exactly 10 s and does not.
    const RaceClockCase cases[] = {{300, 5, true}, {50, 39.9f, true}, {50, 40, false}, {50, 45, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.before) + " -> " + std::to_string(c.after));
        test::FakeHost host;
        test::LogCapture log;
        F12016Fields f;
        f.raceTime = c.before;
        // Sent twice so that the session is open and past its first datagram before the clock is
        // moved.
        host.f12016(buildF12016(f));
        host.f12016(buildF12016(f));
        f.raceTime = c.after;
        const DecodeResult result = host.f12016(buildF12016(f));
        EXPECT_EQ(log.contains("dataProcessorRawStruct, resetting data for new session."), c.resets);
        if (!c.resets) {
            EXPECT_EQ(host.telemetry.raceState, RACESTATE_RACING);
            continue;
        }
        // The datagram that reveals the restart only clears the states and the session number. It
        // does not open the new session; that is left to the next datagram.
        EXPECT_FALSE(result.isInit);
        EXPECT_EQ(host.telemetry.raceState, RACESTATE_INVALID);
        EXPECT_EQ(host.telemetry.sessionState, SESSION_INVALID);
        EXPECT_EQ(host.telemetry.sessionID, 0);

        f.raceTime = c.after + 0.1f;
        EXPECT_TRUE(host.f12016(buildF12016(f)).isInit);
        EXPECT_EQ(host.telemetry.raceState, RACESTATE_STARTING);
        EXPECT_EQ(host.telemetry.sessionID, 1);
        // The reopened session goes through STARTING for one datagram, just like a first session,
        // and reaches RACING with the next.
        f.raceTime = c.after + 0.2f;
        host.f12016(buildF12016(f));
        EXPECT_EQ(host.telemetry.raceState, RACESTATE_RACING);
    }
}

TEST(DecoderFrame, MemorySurvivesAnInterfaceChange)
{
    test::FakeHost host;
    const auto datagram = buildF12016({});
    host.f12016(datagram);
    // The second send is needed: the first one remembers lap 0 from the fresh record, and only
    // this one makes the decoder remember lap 3. Without it the last datagram would still count as
    // a change.
    host.f12016(datagram);
    initTelemetry(host.telemetry, host.hub); // what the hub does when the user picks another game
    host.events.clear();
    // Resetting the model does not touch the decoder's own memory, so the same datagram brings no
    // change, although the model was empty a moment ago.
    EXPECT_FALSE(host.f12016(datagram).isInit) << "the states equal what the decoder remembers";
    EXPECT_TRUE(host.events.empty());
}

TEST(ButtonMessage, ReachesTheSignalCallbacksOnEveryBinaryDispatcher)
{
    test::FakeHost host;
    // Eight bytes, little-endian: EE 00 FF 00 is the sync word 0x00FF00EE, 01 00 is 1, and CA 00
    // is 202, the pair the signal callback must receive.
    const auto message = test::bytesOf({0xEE, 0x00, 0xFF, 0x00, 0x01, 0x00, 0xCA, 0x00});
    // Comparing the whole model as JSON text catches a write to any field that the JSON contains,
    // without naming the fields one by one.
    const std::string before = toJson(host.telemetry).dump();
    EXPECT_EQ(host.f12016(message), DecodeResult::single(true));
    EXPECT_EQ(host.decoder.processVLTransmitterFunction(message, host.telemetry), DecodeResult::single(true));
    EXPECT_EQ(host.signals, (std::vector<std::pair<int, int>>{{1, 202}, {1, 202}}));
    EXPECT_EQ(toJson(host.telemetry).dump(), before) << "a button message writes no model field";
    EXPECT_TRUE(host.events.empty());
}

TEST(ButtonMessage, WrongSyncWordOrLengthDoesNothing)
{
    test::FakeHost host;
    const std::string before = toJson(host.telemetry).dump();
    // The sync word differs from the right one only in its last hex digit, EF instead of EE, so
    // all four bytes must be compared.
    EXPECT_EQ(host.f12016(buildButtonMessage(1, 202, 0x00FF00EF)), DecodeResult::rejected());
    // One byte more than a button message, which shows that the length must match exactly.
    const auto nine = std::vector<std::byte>(9);
    EXPECT_EQ(host.decoder.processVLTransmitterFunction(nine, host.telemetry), DecodeResult::rejected());
    EXPECT_TRUE(host.signals.empty());
    EXPECT_EQ(toJson(host.telemetry).dump(), before);
}

TEST(DecoderFrame, WrongLengthsAndOutOfRangeValuesAreRefusedBeforeAnyWrite)
{
    test::FakeHost host;
    test::LogCapture log;
    const std::string before = toJson(host.telemetry).dump();
    auto datagram = buildF12016({});
    // The sizes lie next to the two accepted lengths, 8 for a button message and 280 for the full
    // datagram. Size 8 itself is left out because it would be taken as a button message.
    for (std::size_t size : {0u, 7u, 9u, 279u}) {
        EXPECT_EQ(host.f12016(std::span(datagram).first(size)), DecodeResult::rejected());
    }
    datagram.push_back(std::byte{0});
    EXPECT_EQ(host.f12016(datagram), DecodeResult::rejected()) << "281 bytes";

    // Whole-number fields whose reals cannot be whole numbers (the NaN pattern reads as a huge real).
    const float bad[] = {3.4e38f, -3.4e38f, 2e9f};
    // 2e9 would still fit a 32-bit int, yet it is refused too, so the accepted range is narrower
    // than that of int.
    for (float v : bad) {
        F12016Fields f;
        f.lap = v;
        EXPECT_EQ(host.f12016(buildF12016(f)), DecodeResult::rejected());
        F12016Fields g;
        g.speed = v;
        EXPECT_EQ(host.f12016(buildF12016(g)), DecodeResult::rejected());
    }
    EXPECT_EQ(toJson(host.telemetry).dump(), before);
    EXPECT_TRUE(host.events.empty());
    EXPECT_TRUE(log.lines.empty()) << "refusals are silent outside the development simulator";

    // With this switch on, a refusal writes one log line that names the value and its byte offset;
    // the datagram is still ignored.
    host.decoder.setDevelopmentSimulator(true);
    F12016Fields f;
    f.position = 3.4e38f;
    host.f12016(buildF12016(f));
    ASSERT_EQ(log.lines.size(), 1u);
    // 3.4e38 has no exact float, so the line shows the nearest one, printed with 14 significant
    // digits.
    EXPECT_EQ(log.lines[0],
              "F1 2016 interface - value 3.3999999521444e+38 at offset 156 is out of range, packet ignored");
}

TEST(DecoderOptions, SetOptionsLogsTheChoicesAndPicksTheTextRule)
{
    test::FakeHost host;
    test::LogCapture log;
    // The first two arguments choose km/h and Fahrenheit, so false and true give MPH and DegF. The
    // rest comes from the options, whose defaults mean raw strings and active button maps.
    host.decoder.setOptions(false, true, {.useAsciiStrings = true, .disableButtonsInMenu = true});
    EXPECT_EQ(log.lines,
              (std::vector<std::string>{"RAW Data processor using MPH", "RAW Data processor using DegF",
                                        "Switching to ASCII only strings", "Button maps disabled while in game menu"}));
    EXPECT_EQ(host.decoder.textRule(), TextRule::Ascii);
    log.lines.clear();
    host.decoder.setOptions(true, false, {});
    EXPECT_EQ(log.lines,
              (std::vector<std::string>{"RAW Data processor using KPH", "RAW Data processor using DegC",
                                        "Switching to RAW strings, encoding needs to be UTF8 for correct operation",
                                        "Button maps enabled while in game menu"}));
    EXPECT_EQ(host.decoder.textRule(), TextRule::Raw);
}

// The frame's steps that other formats use, driven directly with their rules.
class FrameRulesTest : public ::testing::Test
{
protected:
    // The model must hold its starting values before the first run, because the frame compares and
    // updates it in place.
    FrameRulesTest() { initTelemetry(t, hub); }

    // Runs the frame once on the shared model. Since the frame keeps its memory between calls, a
    // test builds a sequence by changing the model and calling this again.
    FrameOutcome run(const FrameRules& rules, const FrameInput& input = {}) { return frame.run(t, rules, input); }

    Telemetry t;
    HubState hub;
    std::vector<std::string> events;
    // The callback stores event names in the events member through the captured this. Declaring
    // frame last means events exists before the frame is built and outlives it.
    DecodingFrame frame{[this](std::string_view type, Telemetry&) { events.emplace_back(type); }};
};

TEST_F(FrameRulesTest, ButtonsAreDisabledOutsideTheGameWhenTheToggleIsOn)
{
    struct Case
    {
        bool toggle;
        int gameState;
        bool disabled;
    };
    // With the toggle on, replay and play keep the buttons working, while the pause and the front
    // end disable them. With it off, even the pause leaves them enabled.
    const Case cases[] = {{true, GAME_INGAME_PAUSED, true},
                          {true, GAME_FRONT_END, true},
                          {true, GAME_INGAME_REPLAY, false},
                          {true, GAME_INGAME_PLAYING, false},
                          {false, GAME_INGAME_PAUSED, false}};
    for (const auto& c : cases) {
        frame.setDisableButtonsInMenu(c.toggle);
        t.gameState = c.gameState;
        EXPECT_EQ(run({}).buttonsDisabled, c.disabled) << c.toggle << " " << c.gameState;
    }
}

TEST_F(FrameRulesTest, RestartDetectionOnTheElapsedTime)
{
    struct Case
    {
        double before;
        double after;
        bool restarts;
    };
    // The size of the drop alone does not decide: 25 to 23.9 restarts after losing 1.1 s, but 40
    // to 35 loses 5 s and does not. A drop of exactly 1 s from 25 is still accepted.
    const Case cases[] = {{100, 65, true}, {25, 23.9, true}, {25, 24, false}, {40, 35, false}};
    const FrameRules rules{.restartDetection = true};
    for (const auto& c : cases) {
        test::LogCapture log;
        // Both states are set again for each case, because a restart leaves them INVALID and the
        // next case would then seem to have restarted as well.
        t.sessionState = SESSION_RACE;
        t.raceState = RACESTATE_RACING;
        t.elapsedTime = c.before;
        run(rules);
        t.elapsedTime = c.after;
        run(rules);
        EXPECT_EQ(t.sessionState == SESSION_INVALID && t.raceState == RACESTATE_INVALID, c.restarts)
            << c.before << " -> " << c.after;
        EXPECT_EQ(log.contains("Elapsed time has reset, triggering session restarted. "), c.restarts);
        // The new time is remembered whether or not a restart was found, so the same drop is not
        // reported again by the next run.
        EXPECT_EQ(frame.lastElapsedTime(), c.after);
    }
    test::LogCapture log;
    t.elapsedTime = 100;
    // With this option the log shows the previous time less one, so 100 appears as 99 in the line
    // below.
    run({.restartDetection = true, .restartLogsPreviousLessOne = true});
    t.elapsedTime = 50.5;
    run({.restartDetection = true, .restartLogsPreviousLessOne = true});
    EXPECT_TRUE(log.contains("Elapsed time has reset, triggering session restarted. 50.5 is less than 99"));
}

TEST_F(FrameRulesTest, ViewedCarRules)
{
    using VC = FrameRules::ViewedCar;
    struct Case
    {
        VC rule;
        int carID;
        bool spectating;
        int headerIndex;
        int participant;
        int carIDAfter;
    };
    // Numbers above 56 fall back to participant 1, as 57 and 70 show, and so does 0. When not
    // spectating, the header index counts from 0, so 5 becomes car 6. The index 2147483647 must
    // also give 1, although adding one to it would overflow an int.
    const Case cases[] = {
        {VC::ReplaceBy1, 57, false, 0, 1, 57},        {VC::ReplaceBy1, 56, false, 0, 56, 56},
        {VC::ReplaceAndWriteBack, 0, false, 0, 1, 1}, {VC::ReplaceAndWriteBack, 12, false, 0, 12, 12},
        {VC::Spectating, 70, true, 5, 1, 1},          {VC::Spectating, 9, true, 5, 9, 9},
        {VC::Spectating, 9, false, 5, 6, 6},          {VC::Spectating, 9, false, 255, 1, 1},
        {VC::Spectating, 9, false, 2147483647, 1, 1},
    };
    for (const auto& c : cases) {
        // Set for each case because two of the rules write the chosen participant back into carID.
        t.carID = c.carID;
        t.isSpectating = c.spectating;
        run({.viewedCar = c.rule}, {.headerPlayerCarIndex = c.headerIndex});
        EXPECT_EQ(frame.lastParticipant(), c.participant) << int(c.rule) << " " << c.carID;
        EXPECT_EQ(t.carID, c.carIDAfter) << int(c.rule) << " " << c.carID;
    }
}

TEST_F(FrameRulesTest, SessionChangeTests)
{
    using SC = FrameRules::SessionChange;
    // Project CARS on its own port: racing or starting in a valid session other than the last one.
    t.sessionState = SESSION_RACE;
    t.raceState = RACESTATE_INVALID;
    run({.sessionChange = SC::ProjectCars});
    EXPECT_TRUE(events.empty()) << "not racing yet";
    t.raceState = RACESTATE_RACING;
    // The session state changes together with the race state, because the run above has already
    // seen SESSION_RACE and the rule wants a session other than the last one.
    t.sessionState = SESSION_QUALIFY;
    run({.sessionChange = SC::ProjectCars});
    EXPECT_EQ(events.size(), 2u);

    // Project CARS format on the Project CARS 2 port: starting after an invalid or finished race state.
    events.clear();
    // This run only puts FINISHED into the frame's memory, so that STARTING in the next run is a
    // start after a finished race.
    t.raceState = RACESTATE_FINISHED;
    run({.sessionChange = SC::ProjectCarsOnPcars2});
    t.raceState = RACESTATE_STARTING;
    // Starts as true so that the check below can show that the run cleared it.
    t.sessionEnded = true;
    run({.sessionChange = SC::ProjectCarsOnPcars2});
    EXPECT_EQ(events, (std::vector<std::string>{"SessionChangePending", "SessionChange"}));
    EXPECT_FALSE(t.sessionEnded);
}

TEST_F(FrameRulesTest, FinishByLapsOrTimeAndSessionLimits)
{
    const FrameRules f1{.finish = FrameRules::Finish::LapsOrTime,
                        .limits = FrameRules::Limits::LapsOnlyInRace,
                        .sessionEnded = FrameRules::SessionEnded::TrueWhenFinished};
    t.sessionState = SESSION_QUALIFY;
    // Without a race length the finish depends on time: none may be left, and more than 30 s must
    // have elapsed. This keeps a session whose clock has just begun from ending at once.
    t.numLaps = 0;
    t.timeLeft = 0;
    t.elapsedTime = 30;
    run(f1);
    EXPECT_NE(t.raceState, RACESTATE_FINISHED) << "30 s elapsed is not yet more than 30";
    t.elapsedTime = 31;
    run(f1);
    EXPECT_EQ(t.raceState, RACESTATE_FINISHED);
    EXPECT_EQ(t.flag, FLAG_COLOUR_CHEQUERED);
    EXPECT_TRUE(t.sessionEnded);

    // Lap 9 of 5 would be past the end in a session with a finish rule, so staying in RACING shows
    // that time attack is exempt.
    t.raceState = RACESTATE_RACING;
    t.sessionState = SESSION_TIME_ATTACK;
    t.numLaps = 5;
    t.lap = 9;
    run(f1);
    EXPECT_EQ(t.raceState, RACESTATE_RACING) << "no finish rule in time attack";
    EXPECT_EQ(t.numLaps, 0) << "no race length outside a race";

    // Both limits are given real values first, since the rule has to replace the lap count with 0
    // and the remaining time with -1.
    t.numLaps = 5;
    t.timeLeft = 100;
    run({.limits = FrameRules::Limits::TimeAttack});
    EXPECT_EQ(t.numLaps, 0);
    EXPECT_EQ(t.timeLeft, -1);
}

} // namespace
} // namespace velkor::decoders
