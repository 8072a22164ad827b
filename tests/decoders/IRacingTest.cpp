/*
 * Feeds iRacing companion messages, built as JSON, to the decoder and checks the model, the events
 * in `seen` and the values remembered in `ctx` between messages. Much of it turns on one rule: a
 * message with a new session id or number is only remembered and leaves the race state invalid,
 * and the next one, going from invalid to racing, opens the session. Tests that need a running
 * session therefore send two updates first. The last test checks that malformed messages leave the
 * model as it was.
 */
#include "CompanionFixture.h"

#include "decoders/IRacingDecoder.h"
#include "support/IRacingMessages.h"

namespace velkor::test {
namespace {

using decoders::CompanionResult;

class IRacing : public CompanionTest
{
protected:
    IRacing() { interfaceCode = INTERFACE_IR; }

    // `name` is json and not a string, so that a test can also send null or a number in its place.
    static json session(int code, double id, double number, json name)
    {
        json m = irUpdate();
        m["session"] = {code, id, number, std::move(name)};
        return m;
    }

    /// Opens a race session: the first update brings the session id, the second opens it.
    void openRace()
    {
        feed(irUpdate());
        feed(irUpdate());
    }
};

TEST_F(IRacing, ASessionOpensWithTheSecondMessage)
{
    const json m = irUpdate();
    ASSERT_EQ(feed(m), CompanionResult::Decoded);
    EXPECT_EQ(types(), std::vector<std::string>{"DataUpdate"});
    // Id 12 is new to `ctx`, so this message only stores it. Race and session stay invalid
    // although the game already counts as being played.
    EXPECT_EQ(t().raceState, RACESTATE_INVALID);
    EXPECT_EQ(t().sessionState, SESSION_INVALID);
    EXPECT_EQ(t().gameState, GAME_INGAME_PLAYING);
    EXPECT_FALSE(t().sessionRunning);
    EXPECT_EQ(ctx.lastSessionID, 12);

    seen.clear();
    feed(m);
    EXPECT_EQ(types(), (std::vector<std::string>{"SessionChangePending", "SessionChange", "DataUpdate"}));
    // The id goes up between the two events: listeners of the pending event still read the old
    // session's id.
    EXPECT_EQ(seen[1].sessionID, seen[0].sessionID + 1);
    EXPECT_EQ(t().raceState, RACESTATE_RACING);
    EXPECT_EQ(t().sessionState, SESSION_RACE);
    EXPECT_TRUE(t().sessionRunning);

    // A new session number alone (the same id) does the same again.
    seen.clear();
    feed(session(4, 12, 1, "Race"));
    EXPECT_EQ(t().raceState, RACESTATE_INVALID);
    EXPECT_EQ(t().sessionState, SESSION_INVALID);
    EXPECT_FALSE(t().sessionRunning);
    feed(session(4, 12, 1, "Race"));
    // The first "DataUpdate" belongs to the message that brought the new number, the other three
    // events to its repeat.
    EXPECT_EQ(types(), (std::vector<std::string>{"DataUpdate", "SessionChangePending", "SessionChange", "DataUpdate"}));
}

TEST_F(IRacing, SessionNames)
{
    // Case is ignored. "Race" has to be the whole name, while a qualifying name may have other
    // words around it; other non-empty names count as practice, except "nil".
    const std::pair<json, int> names[] = {
        {"Race", SESSION_RACE},
        {"RACE", SESSION_RACE},
        {"Lone Qualify", SESSION_QUALIFY},
        {"Open QUALIFYING", SESSION_QUALIFY},
        {"Practice", SESSION_PRACTICE},
        {"Warmup", SESSION_PRACTICE},
        {"Heat Race", SESSION_PRACTICE}, // containing "race" is not a race
        {"", SESSION_INVALID},
        {"nil", SESSION_INVALID},
        {nullptr, SESSION_INVALID}, // absent reads "nil"
        {7, SESSION_PRACTICE},      // a number reads as its text
    };
    feed(irUpdate()); // remembers the session id
    for (const auto& [name, expected] : names) {
        // Id 12 and number 0 repeat what `irUpdate` sent, so each name is read at once and not
        // held back as a new session.
        feed(session(4, 12, 0, name));
        EXPECT_EQ(t().sessionState, expected) << name;
    }
    // Five letters are enough, so the match does not depend on the full word "qualify".
    EXPECT_EQ(decoders::iRacingSessionType("QUALI"), SESSION_QUALIFY);
}

TEST_F(IRacing, StateCodes)
{
    struct Case
    {
        int code, race, game;
    };
    // Codes 7 and -3 lie outside the range with race states and give the same result as 0.
    const Case cases[] = {
        {0, RACESTATE_INVALID, GAME_FRONT_END},       {1, RACESTATE_STARTING, GAME_INGAME_PLAYING},
        {3, RACESTATE_STARTING, GAME_INGAME_PLAYING}, {4, RACESTATE_RACING, GAME_INGAME_PLAYING},
        {5, RACESTATE_FINISHED, GAME_INGAME_PLAYING}, {6, RACESTATE_FINISHED, GAME_INGAME_PLAYING},
        {7, RACESTATE_INVALID, GAME_FRONT_END},       {-3, RACESTATE_INVALID, GAME_FRONT_END},
    };
    feed(irUpdate());
    for (const Case& c : cases) {
        feed(session(c.code, 12, 0, "Race"));
        EXPECT_EQ(t().raceState, c.race) << c.code;
        EXPECT_EQ(t().gameState, c.game) << c.code;
    }
}

TEST_F(IRacing, FinishedSessionEnds)
{
    openRace();
    feed(session(5, 12, 0, "Race"));
    EXPECT_TRUE(t().sessionEnded);
    // Code 6 also reads as finished, so the race state does not change here, and the end flag has
    // to survive that.
    feed(session(6, 12, 0, "Race"));
    EXPECT_TRUE(t().sessionEnded);
    EXPECT_TRUE(t().sessionRunning);
}

TEST_F(IRacing, FallingLapCounterOpensANewSession)
{
    json m = irUpdate();
    // Lap 5 is sent twice so that the race is open and `ctx` remembers 5 before the counter falls.
    m["lap"][2] = 5;
    feed(m);
    feed(m);
    const int id = t().sessionID;
    ASSERT_EQ(t().raceState, RACESTATE_RACING);

    seen.clear();
    m["lap"][2] = 1;
    feed(m);
    EXPECT_EQ(t().raceState, RACESTATE_INVALID);
    // The memory has to be reset along with the model. The next message is compared with it, and
    // the step from invalid to racing is what opens the new session.
    EXPECT_EQ(ctx.lastRaceState, RACESTATE_INVALID);
    EXPECT_EQ(ctx.lastLapNumber, 1);
    EXPECT_TRUE(t().sessionRunning); // the flags were set before the lap counter fell
    EXPECT_EQ(types(), std::vector<std::string>{"DataUpdate"});

    feed(m); // racing after invalid
    EXPECT_EQ(types(), (std::vector<std::string>{"DataUpdate", "SessionChangePending", "SessionChange", "DataUpdate"}));
    EXPECT_EQ(t().sessionID, id + 1);
}

TEST_F(IRacing, NoSessionResetsTheModel)
{
    feed(irInit());
    openRace();
    ASSERT_EQ(t().trackName, "Spa-Francorchamps");
    seen.clear();
    json m = irUpdate();
    m["numCars"] = -1;
    m["signal"] = {0, 201, 5};
    // Text in place of the lap array would be refused if it were read, so the NoSession result
    // shows that decoding stops before it. The signal is still delivered.
    m["lap"] = "not read";
    EXPECT_EQ(feed(m), CompanionResult::NoSession);
    EXPECT_EQ(types(), std::vector<std::string>{"DataUpdate"});
    EXPECT_EQ(signals, std::vector<int>{201});
    EXPECT_EQ(t().trackName, "");
    EXPECT_EQ(t().playerName, "");
    EXPECT_EQ(t().raceState, RACESTATE_INVALID);
    EXPECT_EQ(ctx.lastRaceState, RACESTATE_RACING); // the memories survive
    EXPECT_EQ(ctx.lastSessionID, 12);
    EXPECT_EQ(ctx.lastLapNumber, 4);
}

TEST_F(IRacing, InitTrackInMetres)
{
    json init = irInit();
    // The length is multiplied by 1000 and cut to whole metres: 5.8912 gives 5891, and 7.0045
    // further down gives 7004.
    init["track"][2] = 5.8912;
    EXPECT_EQ(feed(init), CompanionResult::Decoded);
    EXPECT_EQ(types(), std::vector<std::string>{"DataInit"});
    EXPECT_EQ(t().trackLen, 5891);
    EXPECT_EQ(t().trackID, TrackId{std::string("219")});
    EXPECT_EQ(t().trackName, "Spa-Francorchamps");
    EXPECT_EQ(t().carName, "Test GT3");
    EXPECT_EQ(t().playerName, "Pat the Player");

    // Version 1 sends no player name; the model keeps its own.
    t().playerName = "kept";
    json old = irInit(1);
    old["track"] = {"spa", "Spa", 7.0045};
    feed(old);
    EXPECT_EQ(t().playerName, "kept");
    EXPECT_EQ(t().trackLen, 7004);
    EXPECT_EQ(t().trackID, TrackId{std::string("spa")});
}

TEST_F(IRacing, UpdateFields)
{
    // With `useKph` off, `speed` is in miles per hour: 180 km/h is about 111.8, shown as 112.
    // `vlSpeedKPH` keeps the metric value.
    hub.state().useKph = false;
    json m = irUpdate();
    // The first entry is stored as a level, the second becomes a flag: 3 reads as on, and 0
    // further down as off.
    m["aids"] = {2, 3, 1};
    feed(m);
    EXPECT_EQ(t().abs, 2);
    EXPECT_TRUE(t().tractionControl);
    EXPECT_TRUE(t().pitLimiter);
    EXPECT_EQ(t().speed, 112);
    EXPECT_EQ(t().vlSpeedKPH, 180);
    EXPECT_EQ(t().lapDelta, -0.25);
    EXPECT_EQ(t().lastLap, 92.5);
    EXPECT_EQ(t().sector, 1);
    EXPECT_EQ(t().rrWear, 4);
    EXPECT_EQ(t().dmgTransmission, 3);
    EXPECT_EQ(t().gForceLong, -0.3);
    EXPECT_EQ(t().vlTempTrkC, 31.0);
    EXPECT_EQ(t().player.get(2)->name, "Alice Ahead");
    EXPECT_EQ(t().player.get(4)->name, "Bob Behind");
    EXPECT_EQ(t().player.get(1)->x, 0); // the player stands at 0, 0, 0
    EXPECT_EQ(t().carID, 1);            // slot 1 stays the player's
    EXPECT_EQ(t().gameCarIndex, 7);

    json older = irUpdateOfVersion(2);
    // The entry is present and differs from the stored -0.3, so the unchanged value shows that the
    // version decides, not the presence of the key.
    older["gforce"] = {0.1, 0.2};
    feed(older); // no g-forces before version 3
    EXPECT_EQ(t().gForceLong, -0.3);

    m["aids"] = {0, 0, 0};
    m.erase("temp");
    t().tempAmb = 40;
    feed(m);
    EXPECT_FALSE(t().tractionControl);
    EXPECT_FALSE(t().pitLimiter);
    EXPECT_EQ(t().tempAmb, 40); // without temp the temperatures stay
}

// The refusals of this game's own entries (the shared suite covers every key).
TEST_F(IRacing, MalformedSessionAndTrackChangeNothing)
{
    feed(irInit());
    openRace();
    // The snapshot is taken with a track named and a race open, so that a partial write would show
    // against values that are not defaults.
    const json before = snapshot();
    const MessageEdit updates[] = {
        {"session id text", [](json& m) { m["session"][1] = "twelve"; }},
        {"without the session number", [](json& m) { m["session"][2] = nullptr; }},
        {"session code huge", [](json& m) { m["session"][0] = 1e15; }},
        {"short temp",
         [](json& m) {
             m["temp"] = {20, "warm"};
         }},
    };
    expectRefused(irUpdate(), updates, before);
    // 1e307 is a valid double, but times 1000 it exceeds the largest one, about 1.8e308, so no
    // length in metres can be stored.
    const MessageEdit inits[] = {
        {"length beyond metres", [](json& m) { m["track"][2] = 1e307; }},
        {"short track", [](json& m) { m["track"].erase(2); }},
        {"track name an object", [](json& m) { m["track"][1] = json::object(); }},
    };
    expectRefused(irInit(), inits, before);
}

} // namespace
} // namespace velkor::test
