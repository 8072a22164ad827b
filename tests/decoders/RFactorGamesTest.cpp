// rFactor 2 and Automobilista, both on the rFactor engine: the same session codes by range, phase
// tables that differ at the end of a session and outside a session, the session iteration, the
// time-left start, rFactor 2's caps and their session flags.
#include "CompanionFixture.h"

#include "support/AmsMessages.h"
#include "support/Rf2Messages.h"

namespace velkor::test {
namespace {

using decoders::CompanionResult;

struct RFactorGame
{
    const char* name;
    int interfaceCode;
    json (*update)();
    json (*init)(int version);
    int finishedRace;  ///< race state of phases 7 and 8
    int outsideGame;   ///< game state of the phases outside the table
    bool latchedFlags; ///< running while cars are reported; the end of a session never latches
    double maxLaps;    ///< 0: as sent
    double maxTimeLeft;
};

void PrintTo(const RFactorGame& game, std::ostream* os)
{
    *os << game.name;
}

const RFactorGame kRFactorGames[] = {
    {"RF2", INTERFACE_RF2, [] { return rf2Update(); }, rf2Init, RACESTATE_RACING, GAME_INGAME_PLAYING, true, 999,
     86400},
    {"AMS", INTERFACE_AMS, [] { return amsUpdate(); }, amsInit, RACESTATE_FINISHED, GAME_FRONT_END, false, 0, 0},
};

class RFactorGames : public CompanionTest, public ::testing::WithParamInterface<RFactorGame>
{
protected:
    RFactorGames() { interfaceCode = GetParam().interfaceCode; }

    /// An update of the session type, phase and iteration, with `timeLeft` on the clock.
    json session(int type, int phase, int iteration = 1, double timeLeft = 0, int flags = 0) const
    {
        json m = GetParam().update();
        m["session"] = {type, phase, iteration};
        m["lap"][0] = timeLeft;
        m["flags"] = flags;
        return m;
    }
};

TEST_P(RFactorGames, SessionTypeRanges)
{
    const std::pair<int, int> cases[] = {
        {-1, SESSION_INVALID}, {0, SESSION_PRACTICE}, {4, SESSION_PRACTICE}, {5, SESSION_QUALIFY},
        {8, SESSION_QUALIFY},  {9, SESSION_RACE},     {13, SESSION_RACE},    {14, SESSION_INVALID},
    };
    for (const auto& [code, state] : cases) {
        feed(session(code, 5));
        EXPECT_EQ(t().sessionState, state) << code;
    }
}

TEST_P(RFactorGames, PhaseRanges)
{
    struct Step
    {
        int phase, flags;
        int race, flag;
        bool inTable;
    };
    const int finished = GetParam().finishedRace;
    const Step steps[] = {
        {0, 4, RACESTATE_INVALID, 4, false},
        {1, 4, RACESTATE_STARTING, 4, true},
        {3, 4, RACESTATE_STARTING, 4, true},
        {4, 4, RACESTATE_RACING, FLAG_COLOUR_GREEN, true}, // the start shows green once
        {6, 4, RACESTATE_RACING, 4, true},
        {7, 0, finished, FLAG_COLOUR_CHEQUERED, true},
        {8, 0, finished, FLAG_COLOUR_CHEQUERED, true},
        {9, 4, RACESTATE_INVALID, 4, false},
        {5, 4, RACESTATE_RACING, FLAG_COLOUR_GREEN, true}, // racing after invalid: green again
        {-1, 2, RACESTATE_INVALID, 2, false},
    };
    for (const Step& s : steps) {
        feed(session(10, s.phase, 1, 0, s.flags));
        const std::string at = "phase " + std::to_string(s.phase);
        EXPECT_EQ(t().raceState, s.race) << at;
        EXPECT_EQ(t().flag, s.flag) << at;
        EXPECT_EQ(t().gameState, s.inTable ? GAME_INGAME_PLAYING : GetParam().outsideGame) << at;
        EXPECT_EQ(t().sessionEnded, s.race == RACESTATE_FINISHED) << at;
    }
}

TEST_P(RFactorGames, SessionFlags)
{
    feed(session(10, 5));
    EXPECT_TRUE(t().sessionRunning);
    feed(session(10, 0));
    EXPECT_EQ(t().sessionRunning, GetParam().latchedFlags); // latched: running while cars are reported
    feed(session(-1, 5));
    EXPECT_EQ(t().sessionRunning, GetParam().latchedFlags);
    feed(session(10, 8));
    EXPECT_EQ(t().sessionEnded, !GetParam().latchedFlags);
    // A new session clears the end.
    t().sessionEnded = true;
    feed(session(10, 8, 2));
    EXPECT_EQ(t().sessionEnded, !GetParam().latchedFlags);
}

// Outside a session the clock shows the session as starting, though the state-change step saw it
// invalid: the next update's phase opens the session.
TEST_P(RFactorGames, TimeLeftStart)
{
    feed(session(10, 0, 1, 600));
    EXPECT_EQ(eventsOf(session(10, 0, 1, 600)), kUpdateOnly);
    EXPECT_EQ(t().raceState, RACESTATE_STARTING);
    EXPECT_EQ(ctx.lastRaceState, RACESTATE_INVALID);
    EXPECT_EQ(t().gameState, GetParam().outsideGame);
    EXPECT_EQ(t().sessionRunning, GetParam().latchedFlags);
    EXPECT_EQ(eventsOf(session(10, 0, 1, 0)), kUpdateOnly);
    EXPECT_EQ(t().raceState, RACESTATE_INVALID); // no time left: still invalid
    EXPECT_EQ(eventsOf(session(10, 0, 1, -1)), kUpdateOnly);
    EXPECT_EQ(t().raceState, RACESTATE_INVALID);
    EXPECT_EQ(eventsOf(session(10, 1, 1, 600)), kNewSession);
    EXPECT_EQ(t().raceState, RACESTATE_STARTING);
}

TEST_P(RFactorGames, IterationAloneOpensASession)
{
    feed(session(10, 5, 3));
    EXPECT_EQ(eventsOf(session(10, 5, 3)), kUpdateOnly);
    const int id = t().sessionID;
    t().sessionEnded = GetParam().latchedFlags; // the latched form clears it at the change
    bool endedAtChange = true;
    auto probe = makeDataCallback([&](const HubEvent& e) {
        if (e.is(EVENT_SESSION_CHANGE)) {
            endedAtChange = t().sessionEnded;
        }
    });
    hub.addCallback(probe);
    EXPECT_EQ(eventsOf(session(10, 5, 4)), kNewSession);
    EXPECT_EQ(seen[0].sessionID, id);
    EXPECT_EQ(seen[1].sessionID, id + 1);
    EXPECT_FALSE(endedAtChange);
    EXPECT_EQ(ctx.lastSessionIteration, 4);
    // Going back counts as well; a fractional iteration is compared as sent.
    EXPECT_EQ(eventsOf(session(10, 5, 3)), kNewSession);
    EXPECT_EQ(eventsOf(session(10, 5, 3)), kUpdateOnly);
    json m = session(10, 5);
    m["session"][2] = 3.5;
    EXPECT_EQ(eventsOf(m), kNewSession);
    // The iteration survives the model reset of the car count -1.
    m["numCars"] = -1;
    feed(m);
    EXPECT_EQ(ctx.lastSessionIteration, 3.5);
}

TEST_P(RFactorGames, LapLimits)
{
    const double maxLaps = GetParam().maxLaps;
    const double maxTime = GetParam().maxTimeLeft;
    const std::tuple<double, double, int, double> cases[] = {
        {999, 86400, 999, 86400},
        {2000, 100000, maxLaps > 0 ? 999 : 2000, maxTime > 0 ? 86400 : 100000},
        // Open-ended sessions: the game's largest lap count, a far end time.
        {2147483647, 1e12, maxLaps > 0 ? 999 : 2147483647, maxTime > 0 ? 86400 : 1e12},
        {1e300, 1e300, maxLaps > 0 ? 999 : 0, maxTime > 0 ? 86400 : 1e300},
        {0, -1, 0, -1},
    };
    for (const auto& [laps, timeLeft, expLaps, expTime] : cases) {
        json m = GetParam().update();
        m["lap"][1] = laps;
        m["lap"][0] = timeLeft;
        ASSERT_EQ(feed(m), CompanionResult::Decoded) << laps;
        EXPECT_EQ(t().numLaps, expLaps) << laps;
        EXPECT_EQ(t().timeLeft, expTime) << laps;
    }
}

TEST_P(RFactorGames, NeighbourNamesAndGaps)
{
    t().deltaBehind = 5;
    t().player.get(6)->name = "someone";
    json m = GetParam().update();
    m["pos"] = 5;
    feed(m);
    EXPECT_EQ(t().player.get(4)->name, "Alice Ahead");
    EXPECT_EQ(t().player.get(6)->name, ""); // the car behind is not named
    EXPECT_EQ(t().deltaAhead, 1.2);
    EXPECT_EQ(t().deltaBehind, 0);
}

TEST_P(RFactorGames, AidsWithHeadlightsAndHandbrake)
{
    json m = GetParam().update();
    m["aids"] = {1, 1, 1, 1, 0, 3, 0, 1, 45.5, 2.5, 1, 1, 0};
    feed(m);
    EXPECT_EQ(t().abs, 1);
    EXPECT_TRUE(t().tractionControl);
    EXPECT_FALSE(t().drsEquipped);
    EXPECT_FALSE(t().drsAllowed);
    EXPECT_FALSE(t().drsEngaged);
    EXPECT_EQ(t().drsUsesLeft, 0);
    EXPECT_FALSE(t().boostEquipped);
    EXPECT_EQ(t().boostAmount, 0);
    EXPECT_EQ(t().boostWaitTime, 0);
    EXPECT_TRUE(t().pitLimiter);
    EXPECT_TRUE(t().headlights);
    EXPECT_FALSE(t().handbrake);
    m["aids"] = {0, 0, 1, 1, 1, 3, 1, 1, 45.5, 2.5, 0, 0, 1};
    feed(m);
    EXPECT_TRUE(t().drsEngaged);
    EXPECT_EQ(t().drsUsesLeft, 3);
    EXPECT_EQ(t().boostAmount, 45.5);
    EXPECT_EQ(t().boostWaitTime, 2.5);
    EXPECT_FALSE(t().headlights);
    EXPECT_TRUE(t().handbrake);
}

TEST_P(RFactorGames, InitVersions)
{
    feed(GetParam().init(1));
    EXPECT_EQ(t().playerName, "Pat Player"); // version 1: the first of the names, whatever playerName holds
    EXPECT_EQ(t().player.get(1)->name, "Pat Player");
    EXPECT_EQ(t().trackVar, "");
    feed(GetParam().init(3));
    EXPECT_EQ(t().playerName, "Pat the Player");
    EXPECT_EQ(t().player.get(1)->name, "Pat Player");
    const json init = GetParam().init(3);
    EXPECT_EQ(t().trackName, init["track"][0]);
    EXPECT_EQ(t().trackLen, init["track"][1]);
    EXPECT_EQ(t().carName, init["car"][0]);
    EXPECT_EQ(t().carClass, init["car"][1]);
    EXPECT_EQ(t().pbLapTime, 90.1);
    EXPECT_EQ(types(), (std::vector<std::string>{"DataInit", "DataInit"}));
}

INSTANTIATE_TEST_SUITE_P(Games, RFactorGames, ::testing::ValuesIn(kRFactorGames),
                         [](const ::testing::TestParamInfo<RFactorGame>& game) {
                             return std::string(game.param.name);
                         });

class Automobilista : public CompanionTest
{
protected:
    Automobilista() { interfaceCode = INTERFACE_AMS; }
};

TEST_F(Automobilista, GForcesFromVersionThree)
{
    t().gForceLat = 9;
    feed(amsUpdateOfVersion(2));
    EXPECT_EQ(t().gForceLat, 9);
    EXPECT_EQ(t().steering, -12.5);
    feed(amsUpdate(3));
    EXPECT_EQ(t().gForceLat, 0.8);
    EXPECT_EQ(t().gForceLong, -0.3);
    EXPECT_EQ(t().brakeBias, -1); // never sent
    EXPECT_EQ(t().tyreName, "");
}

class RFactor2 : public CompanionTest
{
protected:
    RFactor2() { interfaceCode = INTERFACE_RF2; }
};

TEST_F(RFactor2, BrakeBiasAndTyreName)
{
    feed(rf2Update());
    EXPECT_EQ(t().brakeBias, 0.56);
    EXPECT_EQ(t().tyreName, "Soft");
    EXPECT_EQ(t().player.get(1)->tyreName, "Soft");
    EXPECT_EQ(t().steering, 0); // never sent
}

} // namespace
} // namespace velkor::test
