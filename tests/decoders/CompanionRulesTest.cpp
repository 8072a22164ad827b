// The frame's forms that RaceRoom does not use, on a small game of the test's own: how a game adds
// its rows, maps and hooks.
#include "CompanionFixture.h"

#include "decoders/CompanionFrame.h"
#include "decoders/CompanionRules.h"

namespace velkor::test {
namespace {

using namespace decoders;
using T = Telemetry;

// One call of stateChangeStep: the states remembered from the previous update, the states now in
// the model, and the expected outcome. `runs` means the step logs its state line, `newSession`
// that it also sends its two events; a row can have the first without the second.
struct StepCase
{
    const char* name;
    NewSessionTest test;
    int lastRace, lastSession, race, session;
    std::optional<double> iteration; // remembered iteration is 3
    bool runs, newSession;
};

// The game state is the same before and after in each row, so only the race state, the session
// state or the iteration can set the step off.
TEST_F(CompanionTest, StateChangeStepForms)
{
    constexpr auto plain = NewSessionTest::Standard;
    constexpr auto ac = NewSessionTest::AssettoCorsa;
    constexpr int invalid = RACESTATE_INVALID, starting = RACESTATE_STARTING, racing = RACESTATE_RACING;
    constexpr int none = SESSION_INVALID, practice = SESSION_PRACTICE, quali = SESSION_QUALIFY, race = SESSION_RACE;
    // clang-format off
    const StepCase cases[] = {
        {"racing after invalid",       plain, invalid,  race,     racing,   race,     {},  true,  true},
        {"racing after starting",      plain, starting, race,     racing,   race,     {},  true,  false},
        {"starting again",             plain, racing,   race,     starting, race,     {},  true,  true},
        {"a session after none",       plain, racing,   none,     racing,   practice, {},  true,  true},
        {"practice to qualifying",     plain, racing,   practice, racing,   quali,    {},  true,  false},
        {"AC: practice to qualifying", ac,    racing,   practice, racing,   quali,    {},  true,  true},
        {"AC: a session after none",   ac,    racing,   none,     racing,   practice, {},  true,  true},
        {"AC: to no session",          ac,    racing,   practice, racing,   none,     {},  true,  false},
        {"a new iteration alone",      plain, racing,   race,     racing,   race,     4.0, true,  true},
        {"the same iteration",         plain, racing,   race,     racing,   race,     3.0, false, false},
        {"nothing changed",            plain, racing,   race,     racing,   race,     {},  false, false},
    };
    // clang-format on
    for (const auto& c : cases) {
        // The step overwrites these memories, so each case sets them again; otherwise a row would
        // start from what the row before it left behind.
        ctx.lastRaceState = c.lastRace;
        ctx.lastSessionState = c.lastSession;
        ctx.lastGameState = GAME_INGAME_PLAYING;
        ctx.lastSessionIteration = 3;
        t().raceState = c.race;
        t().sessionState = c.session;
        t().gameState = GAME_INGAME_PLAYING;
        // Starts as true so that clearing it can be seen: a new session must turn it false, and
        // any other row must leave it as it was.
        t().sessionEnded = true;
        seen.clear();
        LogCapture log;
        stateChangeStep(ctx, c.test, SessionFlags::Latched, c.iteration);
        EXPECT_EQ(log.contains("******* NEW RACE STATE"), c.runs) << c.name;
        EXPECT_EQ(seen.size(), c.newSession ? 2u : 0u) << c.name;
        EXPECT_EQ(t().sessionEnded, !c.newSession) << c.name << ": the latched form clears it for a new session";
        EXPECT_EQ(ctx.lastSessionState, c.session) << c.name;
        // Without an iteration the remembered 3 stays; with 4.0 it becomes 4.
        EXPECT_EQ(ctx.lastSessionIteration, c.iteration.value_or(3)) << c.name;
    }
}

// The remembered race state is racing and the model says finished, so the step sees a change and
// sets sessionEnded. The two applySessionFlags calls then move sessionRunning alone, to false for
// -1 and to true for 0.
TEST_F(CompanionTest, LatchedSessionEnd)
{
    ctx.lastRaceState = RACESTATE_RACING;
    ctx.lastSessionState = SESSION_RACE;
    ctx.lastGameState = GAME_INGAME_PLAYING;
    t().raceState = RACESTATE_FINISHED;
    t().sessionState = SESSION_RACE;
    t().gameState = GAME_INGAME_PLAYING;
    stateChangeStep(ctx, NewSessionTest::Standard, SessionFlags::Latched);
    EXPECT_TRUE(t().sessionEnded);
    applySessionFlags(ctx, SessionFlags::Latched, -1);
    EXPECT_FALSE(t().sessionRunning);
    applySessionFlags(ctx, SessionFlags::Latched, 0);
    EXPECT_TRUE(t().sessionRunning);
    EXPECT_TRUE(t().sessionEnded); // only the step changes it
}

// Slots run from 1 to 64, and the calls try the values just outside both ends. In this form the
// index goes straight to carID, while gameCarIndex stays at -1 even after the accepted 64.
TEST_F(CompanionTest, CarIndexAsASlot)
{
    EXPECT_FALSE(applyCarIndex(t(), 0, CarIndexTarget::Slot)); // 0 names no slot
    EXPECT_EQ(t().carID, 1);
    EXPECT_TRUE(applyCarIndex(t(), 64, CarIndexTarget::Slot));
    EXPECT_EQ(t().carID, 64);
    EXPECT_FALSE(applyCarIndex(t(), 65, CarIndexTarget::Slot));
    EXPECT_EQ(t().gameCarIndex, -1);
}

// A made-up game: session iteration, latched flags, km/h speed, a reset for no session, an early row.
constexpr In kBoost = In::Game0;
// The number after the key is 0 for a bare value and 1 for the first entry of an array: "temp"
// reads 30 out of {30, 40}. The order matters at the top, because rowsBeforeStates counts from
// there, so "pos" must stay first.
constexpr FieldRow kRows[] = {
    field("pos", 0, 1, &T::pos),
    input("session", 1, 1, In::SessionType, 3),
    input("flags", 0, 1, In::Flags),
    input("trans", 1, 1, In::NumGears, 5),
    input("aids", 1, 1, In::Aid1, 13),
    field("lap", 0, 1, &T::lap),
    optional(field("temp", 1, 1, &T::tempAmb, Conv::Temp, &T::vlTempAmbC)),
    corners("tyrePres", 1, {&T::flKPA, &T::frKPA, &T::rlKPA, &T::rrKPA}, Conv::Psi),
    input("boost", 0, 1, kBoost, 1, Conv::Whole),
    input("delta", 1, 1, In::AheadName, 1, Conv::Text),
};
// A malformed table stops the build instead of failing in a test run.
static_assert(rowsAreValid(kRows));

// The test's session type 9 falls into the second range and gives a race; 5 to 8 belong to neither
// range.
constexpr StateRow kTypes[] = {{0, 4, SESSION_PRACTICE}, {9, 13, SESSION_RACE}};
constexpr StateRow kPhases[] = {{1, 3, kKeep, RACESTATE_STARTING, GAME_INGAME_PLAYING},
                                {4, 6, kKeep, RACESTATE_RACING, GAME_INGAME_PLAYING, kGreenOnStart}};
// Both maps write to the same states. Each entry of the phase map has kKeep for the session state,
// so the one chosen by the session type survives the second map.
constexpr StateMap kMaps[] = {
    {In::SessionType, kTypes, {0, 0, SESSION_INVALID}},
    {In::SessionPhase, kPhases, {0, 0, kKeep, RACESTATE_INVALID, GAME_FRONT_END}},
};

// Lives outside the spec because the hook is a lambda without captures. Nothing resets it, so it
// is compared once, after the first decode.
int hookCalls = 0;

// Designated initialisers have to follow the declaration order of UpdateSpec, and a member not
// named here keeps its default.
constexpr UpdateSpec kGame{
    .name = "processUpdateTEST",
    .rows = kRows,
    .check =
        [](const Json& message, const CompanionInputs&, int, std::string& error) {
            // No row reads this key, so a message carrying it is refused by this hook alone.
            if (message.contains("reject")) {
                error = "rejected by the game";
                return false;
            }
            return true;
        },
    .noSession = NoSession::ResetAndUpdate,
    .stateMaps = kMaps,
    .mapStates = [](CompanionStep&) { ++hookCalls; },
    .sessionIteration = true,
    .sessionFlags = SessionFlags::Latched,
    .speedUnit = SpeedUnit::KilometresPerHour,
    .standardAidsSince = 1,
    .rowsBeforeStates = 1,
    .afterFields = [](CompanionStep& step) { step.telemetry.boostAmount = step.in.whole(kBoost) * 2; },
};

// A complete message that decodes as it stands; tests change one fresh copy at a time. Session
// type 9 and phase 4 give a race in the racing state, and the third session entry is the
// iteration.
json gameUpdate()
{
    return json{{"signal", {0, 0, 0}},
                {"numCars", 5},
                {"pos", 2},
                {"session", {9, 4, 1}},
                {"flags", 4},
                {"trans", {6, 3, 9000, 5000, 80.5}},
                {"aids", {1, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0}},
                {"lap", 3},
                {"temp", {30, 40}},
                {"tyrePres", {20, 20, 21, 21}},
                {"boost", 7},
                {"delta", {"Ahead"}}};
}

// The four decodes share one model and one context, so their order matters: later checks rely on
// the values and memories the earlier messages left.
TEST_F(CompanionTest, AGameOfRowsAndHooks)
{
    // Recorded inside the callback, since after the decode both fields are filled and the order of
    // storing can no longer be seen.
    int posAtChange = 0;
    int lapAtChange = 0;
    auto probe = makeDataCallback([&](const HubEvent& e) {
        if (e.is(EVENT_SESSION_CHANGE)) {
            posAtChange = t().pos;
            lapAtChange = t().lap;
        }
    });
    hub.addCallback(probe);
    // Units are chosen before decoding because values are converted as they are stored.
    hub.state().useKph = false;
    hub.state().useDegF = true;
    EXPECT_EQ(decodeUpdate(ctx, gameUpdate(), kGame), CompanionResult::Decoded);
    EXPECT_EQ(types(), (std::vector<std::string>{"SessionChangePending", "SessionChange", "DataUpdate"}));
    EXPECT_EQ(posAtChange, 2); // the early row was stored before the step
    EXPECT_EQ(lapAtChange, 0); // the others after it
    EXPECT_EQ(hookCalls, 1);
    EXPECT_EQ(t().flag, FLAG_COLOUR_GREEN);
    EXPECT_TRUE(t().sessionRunning);
    EXPECT_EQ(t().speed, 50); // km/h sent: 80.5 x 0.62137
    EXPECT_EQ(t().vlSpeedKPH, 80);
    // Sent in psi, stored in kPa: 20 becomes 137.8952.
    EXPECT_DOUBLE_EQ(t().flKPA, 20 * 6.89476);
    // 30 x 9 / 5 + 32 = 86, while the fixed-unit copy below keeps the 30.
    EXPECT_EQ(t().tempAmb, 86);
    EXPECT_EQ(t().vlTempAmbC, 30);
    EXPECT_TRUE(t().headlights);
    EXPECT_FALSE(t().handbrake);
    EXPECT_EQ(t().boostAmount, 14);
    EXPECT_EQ(t().player.get(1)->name, ""); // the car ahead lands in slot 1, which then takes the player's name
    EXPECT_EQ(t().player.get(3)->name, ""); // no name behind: ""
    EXPECT_EQ(ctx.lastSessionIteration, 1);

    json noTemp = gameUpdate();
    noTemp.erase("temp"); // optional
    // Type and phase stay the same, so only the iteration going from 1 to 2 can cause the session
    // events.
    noTemp["session"][2] = 2;
    seen.clear();
    EXPECT_EQ(decodeUpdate(ctx, noTemp, kGame), CompanionResult::Decoded);
    // An absent optional row leaves the stored value alone rather than clearing it.
    EXPECT_EQ(t().tempAmb, 86);
    EXPECT_EQ(types().size(), 3u); // the new iteration alone opens a session

    // The game's own check refuses like a row does.
    json rejected = gameUpdate();
    rejected["reject"] = true;
    // Differs from the stored 2, so even an early row written before the refusal would show.
    rejected["pos"] = 9;
    seen.clear();
    EXPECT_EQ(decodeUpdate(ctx, rejected, kGame), CompanionResult::Refused);
    EXPECT_EQ(t().pos, 2);
    EXPECT_TRUE(seen.empty());

    // No session: the model is reset and announced; the remembered states survive.
    json none = gameUpdate();
    none["numCars"] = -1;
    seen.clear();
    EXPECT_EQ(decodeUpdate(ctx, none, kGame), CompanionResult::NoSession);
    EXPECT_EQ(types(), std::vector<std::string>{"DataUpdate"});
    // The default, not the 2 this message carries: its rows are not applied after the reset.
    EXPECT_EQ(t().pos, 1);
    EXPECT_FALSE(t().sessionRunning);
    EXPECT_EQ(ctx.lastRaceState, RACESTATE_RACING);
    // The refused message and this one both carry iteration 1, so the 2 shows that neither was
    // remembered.
    EXPECT_EQ(ctx.lastSessionIteration, 2);
}

} // namespace
} // namespace velkor::test
