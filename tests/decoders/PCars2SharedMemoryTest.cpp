#include "CompanionFixture.h"

#include "decoders/PCars2SharedMemoryDecoder.h"
#include "support/PCars2SmMessages.h"

#include <cmath>
#include <functional>

namespace velkor::test {
namespace {

using decoders::CompanionResult;

class PCars2SharedMemory : public CompanionTest
{
protected:
    PCars2SharedMemory() { interfaceCode = INTERFACE_PCARS2_SHAREDMEM; }

    static json withStates(json m, int game, int session, int race)
    {
        m["state"] = {game, session, race};
        return m;
    }

    const PlayerRecord& car(int slot) { return *t().player.get(slot); }

    /// The first update opens the session (fresh car records), then the init names the cars.
    void openSession()
    {
        feed(pc2Update());
        feed(pc2Init());
    }
};

TEST_F(PCars2SharedMemory, InitNamesTheTrackByItsRoundedLength)
{
    LogCapture log;
    EXPECT_EQ(feed(pc2Init()), CompanionResult::Decoded);
    EXPECT_EQ(types(), std::vector<std::string>{"DataInit"});
    EXPECT_DOUBLE_EQ(t().trackLen, 871.26);
    EXPECT_EQ(hub.state().lastTrackLen, t().trackLen);
    EXPECT_EQ(t().trackName, "Chesterfield Karting Circuit");
    EXPECT_EQ(t().trackVar, "");
    EXPECT_EQ(std::count_if(log.lines.begin(), log.lines.end(),
                            [](const std::string& l) { return l.starts_with("---> Resolved TrackLen"); }),
              1);

    // The same length to the thousandth identifies nothing again.
    t().trackName = "kept";
    json init = pc2Init();
    init["track"][2] = 871.2596;
    feed(init);
    EXPECT_DOUBLE_EQ(t().trackLen, 871.26);
    EXPECT_EQ(t().trackName, "kept");

    // An unknown length names nothing.
    init["track"][2] = 1234.5678;
    feed(init);
    EXPECT_DOUBLE_EQ(t().trackLen, 1234.568);
    EXPECT_EQ(t().trackName, "");
}

TEST_F(PCars2SharedMemory, InitStoresItsFieldsWithoutAStateChange)
{
    hub.state().useDegF = true;
    ctx.lastRaceState = RACESTATE_FINISHED;
    feed(withStates(pc2Init(), GAME_INGAME_PAUSED, SESSION_QUALIFY, RACESTATE_STARTING));
    EXPECT_EQ(t().gameState, GAME_INGAME_PAUSED);
    EXPECT_EQ(t().sessionState, SESSION_QUALIFY);
    EXPECT_EQ(t().raceState, RACESTATE_STARTING);
    EXPECT_EQ(ctx.lastRaceState, RACESTATE_FINISHED); // the next update compares with it
    EXPECT_EQ(t().sessionID, 0);
    EXPECT_EQ(t().carName, "Test GT3");
    EXPECT_EQ(t().carClass, "GT3");
    EXPECT_EQ(t().tempAmb, 72); // floor(22.5 x 9 x 0.2) + 32
    EXPECT_EQ(t().vlTempAmbC, 22.5);
    EXPECT_EQ(t().vlTempTrkC, 31.0);
    EXPECT_EQ(t().sbS3Time, 15.0);
    EXPECT_EQ(t().pbLapTime, 45.5);
    EXPECT_EQ(t().worldS2Time, 14.7);
    EXPECT_EQ(t().numPlayers, 12);
    for (int slot = 1; slot <= 12; ++slot) {
        EXPECT_EQ(car(slot).name, pc2Name(slot));
    }
    EXPECT_EQ(car(13).name, "");
    EXPECT_EQ(t().playerName, ""); // no car index seen yet
}

TEST_F(PCars2SharedMemory, InitCarCountIsCappedAt64)
{
    json init = pc2Init(64);
    init["numCars"] = 100;
    for (int i = 65; i <= 100; ++i) {
        init["names"].push_back("Extra " + std::to_string(i));
    }
    feed(init);
    EXPECT_EQ(t().numPlayers, 64);
    EXPECT_EQ(car(64).name, "Driver 64");

    init = pc2Init(0);
    init["numCars"] = -1;
    EXPECT_EQ(feed(init), CompanionResult::Decoded);
    EXPECT_EQ(t().numPlayers, -1);
}

TEST_F(PCars2SharedMemory, InitTakesThePlayerNameOnceTheCarIndexIsKnown)
{
    json update = pc2Update();
    update["x"] = json::array(); // no car reached: only the car index rule runs
    feed(update);
    ASSERT_TRUE(t().playerCarUpdated);
    EXPECT_EQ(t().playerName, "");
    feed(pc2Init());
    EXPECT_EQ(t().playerName, "Pat Player");
    // A name once taken stays.
    json init = pc2Init();
    init["names"][kPc2PlayerSlot - 1] = "Renamed";
    feed(init);
    EXPECT_EQ(t().playerName, "Pat Player");
}

TEST_F(PCars2SharedMemory, CarLoopPlacesEveryCarAndTheRunningOrder)
{
    openSession();
    ASSERT_EQ(feed(pc2Update()), CompanionResult::Decoded);
    const std::vector<int> order = pc2RunningOrder(12);
    for (int position = 1; position <= 12; ++position) {
        EXPECT_EQ(t().raceOrder.get(position), order[std::size_t(position - 1)]) << position;
        EXPECT_EQ(car(order[std::size_t(position - 1)]).rp, position);
    }
    for (int slot = 1; slot <= 12; ++slot) {
        EXPECT_EQ(car(slot).x, 10.0 * slot);
        EXPECT_EQ(car(slot).z, -5.0 * slot);
        EXPECT_EQ(car(slot).name, pc2Name(slot)) << slot; // neighbour names overwrite no named car
        EXPECT_EQ(car(slot).isPlayer, slot == kPc2PlayerSlot);
        EXPECT_EQ(car(slot).timing.empty(), slot != kPc2PlayerSlot) << slot;
    }
    EXPECT_EQ(t().timingCount, 12);
    EXPECT_EQ(t().carID, kPc2PlayerSlot);
    EXPECT_EQ(t().playerName, "Pat Player");
    EXPECT_EQ(car(kPc2PlayerSlot).lapDist, 18.2);
    EXPECT_EQ(car(kPc2PlayerSlot).lap, 4);
    EXPECT_EQ(car(kPc2PlayerSlot).playerID, kPc2PlayerSlot);
    EXPECT_EQ(car(1).rp, 3); // slot 1 keeps its own race position
}

// The player's timing books its laps on the player's own slot.
TEST_F(PCars2SharedMemory, PlayerTimingRunsOnThePlayersSlot)
{
    openSession();
    const std::tuple<int, int, double, double, double> steps[] = {
        {4, 2, 92.5, 30.1, 0}, {4, 3, 92.5, 30.1, 31.2}, {5, 1, 92.0, 0, 0}};
    for (const auto& [lap, sector, lastLap, s1, s2] : steps) {
        json m = pc2Update();
        m["lap"][2] = lap;
        m["lap"][3] = sector;
        m["lap"][7] = s1;
        m["lap"][8] = s2;
        m["lap"][10] = lastLap;
        feed(m);
    }
    const PlayerRecord& player = car(kPc2PlayerSlot);
    ASSERT_NE(player.timing.find(4), player.timing.end());
    EXPECT_DOUBLE_EQ(player.timing.at(4).curS3, 92.0 - (30.1 + 31.2));
    EXPECT_EQ(player.bestLapTime, 92.0);
    EXPECT_EQ(player.bestLap, 4);
    EXPECT_EQ(player.startingPos, 2);
    EXPECT_TRUE(car(1).timing.empty());
    EXPECT_EQ(car(1).bestLapTime, 0);
}

struct CarCase
{
    const char* name;
    std::function<void(json&)> edit;
    std::function<void(const Telemetry&)> expect;
};

// The edge cases of the car loop, each on the model of one full update.
TEST_F(PCars2SharedMemory, CarLoopEdges)
{
    const CarCase cases[] = {
        {"a car without an x entry keeps its position and running-order entry",
         [](json& m) {
             m["x"].erase(11);
             m["x"].erase(10);
             m["rp"][10] = 1; // not read: slot 11 has no x entry
         },
         [](const Telemetry& t) {
             EXPECT_EQ(t.player.get(11)->x, 110);
             EXPECT_EQ(t.raceOrder.get(1), 5);
         }},
        {"a null x entry counts as absent",
         [](json& m) {
             m["x"][4] = nullptr;
             m["z"][4] = "not read";
         },
         [](const Telemetry& t) { EXPECT_EQ(t.player.get(5)->x, 50); }},
        {"race position 0 leaves raceOrder alone", [](json& m) { m["rp"][4] = 0; },
         [](const Telemetry& t) {
             EXPECT_EQ(t.player.get(5)->rp, 0);
             EXPECT_EQ(t.raceOrder.get(1), 5);
         }},
        {"race position above 64 is stored but orders nothing", [](json& m) { m["rp"][0] = 70; },
         [](const Telemetry& t) {
             EXPECT_EQ(t.player.get(1)->rp, 70);
             EXPECT_EQ(t.raceOrder.get(3), 1);
         }},
        {"a race position two cars claim names the lower slot", [](json& m) { m["rp"][7] = 1; },
         [](const Telemetry& t) { EXPECT_EQ(t.raceOrder.get(1), 5); }},
        {"a later leader does not lose P1 to the player's turn",
         [](json& m) {
             m["rp"][11] = 1; // slot 12 leads; slot 5 falls to 12th
             m["rp"][4] = 12;
         },
         [](const Telemetry& t) { EXPECT_EQ(t.raceOrder.get(1), 12); }},
        {"car count above 64 reads 64 cars",
         [](json& m) {
             m = pc2Update(64);
             m["numCars"] = 500;
         },
         [](const Telemetry& t) {
             EXPECT_EQ(t.player.get(64)->x, 640);
             EXPECT_EQ(t.timingCount, 64);
         }},
        {"entries beyond the car count are not read",
         [](json& m) {
             m["numCars"] = 4;
             m["rp"][8] = "not read";
         },
         [](const Telemetry& t) {
             EXPECT_EQ(t.player.get(5)->x, 50); // from the first update
             EXPECT_EQ(t.timingCount, 4);
             EXPECT_EQ(t.numPlayers, 12); // only the init sets it
         }},
    };
    for (const auto& c : cases) {
        hub.initTelemetry();
        openSession();
        json m = pc2Update();
        for (auto& x : m["x"]) {
            x = x.get<double>() + 1000; // every car the message reaches moves
        }
        c.edit(m);
        ASSERT_EQ(feed(m), CompanionResult::Decoded) << c.name;
        SCOPED_TRACE(c.name);
        c.expect(t());
    }
}

TEST_F(PCars2SharedMemory, CarIndexNamesThePlayersSlot)
{
    json m = pc2Update();
    m["carID"] = 1; // the model's own slot: no change seen
    m["x"] = json::array();
    feed(m);
    feed(pc2Init());
    EXPECT_EQ(t().playerName, "");
    LogCapture log;
    m = pc2Update();
    m["carID"] = 7;
    feed(m);
    EXPECT_EQ(t().carID, 7);
    EXPECT_TRUE(t().playerCarUpdated);
    EXPECT_TRUE(log.contains("Player is car id 7"));
    EXPECT_EQ(t().playerName, "Driver 7");
    EXPECT_TRUE(car(7).isPlayer);
    EXPECT_FALSE(car(kPc2PlayerSlot).isPlayer);
    EXPECT_EQ(car(7).lapDist, 18.2);
    EXPECT_FALSE(car(7).timing.empty());

    // Outside 1..64 the slot stays and no car gets the player's timing; 0 names no slot either.
    for (int outside : {0, 65, -1}) {
        t().player.get(7)->lap = 99;
        m["carID"] = outside;
        feed(m);
        EXPECT_EQ(t().carID, 7) << outside;
        EXPECT_EQ(car(7).lap, 99) << outside;
        EXPECT_FALSE(car(7).isPlayer) << outside;
    }

    // A slot beyond the cars of this message is kept; the timing waits for a message that lists it.
    m["carID"] = 20;
    feed(m);
    EXPECT_EQ(t().carID, 20);
    EXPECT_TRUE(car(20).timing.empty());
    m = pc2Update(24);
    m["carID"] = 20;
    feed(m);
    EXPECT_FALSE(car(20).timing.empty());
    EXPECT_TRUE(car(20).isPlayer);
}

// With the player in slot 1, the model's default, no change is ever seen: the player's turn names
// the player from the slot the message gives.
TEST_F(PCars2SharedMemory, PlayerInSlotOneTakesItsName)
{
    json m = pc2Update();
    m["carID"] = 1;
    feed(m);
    feed(pc2Init());
    feed(m);
    EXPECT_FALSE(t().playerCarUpdated);
    EXPECT_EQ(t().playerName, "Driver 1");
    EXPECT_EQ(car(1).name, "Driver 1");
    EXPECT_TRUE(car(1).isPlayer);
}

TEST_F(PCars2SharedMemory, NoSessionStillDecodesTheRest)
{
    openSession();
    seen.clear();
    json m = pc2Update();
    m["numCars"] = -1;
    m["pos"] = 6;
    m["x"] = "not read";
    m["signal"] = {0, 203, 4};
    EXPECT_EQ(feed(m), CompanionResult::Decoded);
    EXPECT_FALSE(t().sessionRunning);
    EXPECT_EQ(t().pos, 6);
    EXPECT_EQ(t().numPlayers, 12);
    EXPECT_EQ(car(kPc2PlayerSlot).rp, 2); // no car entry read
    EXPECT_EQ(signals, std::vector<int>{203});
    EXPECT_EQ(types(), std::vector<std::string>{"DataUpdate"});
    feed(pc2Update());
    EXPECT_TRUE(t().sessionRunning);
}

TEST_F(PCars2SharedMemory, LatchedSessionEnd)
{
    const json racing = pc2Update();
    feed(racing);
    seen.clear();
    feed(racing); // the same states: no session event
    EXPECT_EQ(types(), std::vector<std::string>{"DataUpdate"});

    const json finished = withStates(pc2Update(), GAME_INGAME_PLAYING, SESSION_RACE, RACESTATE_FINISHED);
    feed(finished);
    EXPECT_TRUE(t().sessionEnded);
    feed(finished);
    feed(withStates(pc2Update(), GAME_INGAME_PAUSED, SESSION_RACE, RACESTATE_FINISHED));
    EXPECT_TRUE(t().sessionEnded); // latched while the game stays finished

    // Back to the menu, then into a race: the new session clears the latch, before its "DataUpdate".
    feed(withStates(pc2Update(), GAME_FRONT_END, SESSION_INVALID, RACESTATE_INVALID));
    EXPECT_TRUE(t().sessionEnded);
    const int id = t().sessionID;
    seen.clear();
    feed(racing);
    EXPECT_EQ(types(), (std::vector<std::string>{"SessionChangePending", "SessionChange", "DataUpdate"}));
    EXPECT_EQ(seen[1].sessionID, id + 1);
    EXPECT_FALSE(t().sessionEnded);
    EXPECT_EQ(car(kPc2PlayerSlot).x, 30); // written into the fresh records
}

// Session listeners see the live fields of this message, stored before the step, and not the damage.
TEST_F(PCars2SharedMemory, SessionListenersSeeTheFieldsBeforeTheStep)
{
    feed(withStates(pc2Update(), GAME_FRONT_END, SESSION_INVALID, RACESTATE_INVALID));
    int gearAtChange = 0;
    double fuelAtChange = 0;
    double damageAtChange = -1;
    auto probe = makeDataCallback([&](const HubEvent& e) {
        if (e.is(EVENT_SESSION_CHANGE)) {
            gearAtChange = t().gear;
            fuelAtChange = t().fuelLevel;
            damageAtChange = t().dmgEngine;
        }
    });
    hub.addCallback(probe);
    json m = pc2Update();
    m["trans"][1] = 3;
    m["fuel"][1] = 12.5;
    m["dmgCar"][1] = 55;
    feed(m);
    EXPECT_EQ(gearAtChange, 3);
    EXPECT_EQ(fuelAtChange, 12.5);
    EXPECT_EQ(damageAtChange, 10);
    EXPECT_EQ(t().dmgEngine, 55);
}

TEST_F(PCars2SharedMemory, BrakeTemperaturesAreWholeDegrees)
{
    for (const bool degF : {false, true}) {
        hub.state().useDegF = degF;
        json m = pc2Update();
        m["brakeTemp"][0] = 85.6;
        m["tyreTemp"][0] = 85.6;
        feed(m);
        EXPECT_EQ(t().flBrakeTemp, degF ? 186 : 85);
        EXPECT_EQ(t().vlFLBrakeTempC, 85.6);
        EXPECT_EQ(t().flTemp, degF ? 186 : 85.6);
        EXPECT_EQ(t().vlFLTempC, 85.6);
        EXPECT_EQ(t().oilTemp, degF ? 209 : 98);
    }
}

TEST_F(PCars2SharedMemory, AidsCountOnlyExactlyOne)
{
    const std::pair<double, bool> values[] = {{1, true}, {2, false}, {0.5, false}, {0, false}, {-1, false}};
    for (const auto& [value, on] : values) {
        json m = pc2Update();
        m["aids"] = {value + 1, value, value, value, value, value};
        feed(m);
        EXPECT_EQ(t().abs, int(std::floor(value + 1))) << value;
        EXPECT_EQ(t().tractionControl, on) << value;
        EXPECT_EQ(t().drsEngaged, on) << value;
        EXPECT_EQ(t().stabilityControl, on) << value;
        EXPECT_EQ(t().headlights, on) << value;
        EXPECT_EQ(t().handbrake, on) << value;
    }
}

// After a new session the car records are fresh: the neighbour names fill the cars in those race
// positions until the next init names them all; they never rename a named car or the player.
TEST_F(PCars2SharedMemory, NeighbourNamesFillOnlyUnnamedCars)
{
    json m = pc2Update();
    m["delta"][3] = "Ahead Name";
    m["delta"][4] = "Behind Name";
    feed(m);
    EXPECT_EQ(car(5).name, "Ahead Name"); // P1, ahead of the player in P2
    EXPECT_EQ(car(1).name, "Behind Name");
    EXPECT_EQ(car(kPc2PlayerSlot - 1).name, "");

    feed(pc2Init());
    feed(m);
    EXPECT_EQ(car(5).name, "Driver 5");
    EXPECT_EQ(car(1).name, "Driver 1");

    // Never onto the player's own slot (here the running order has the player ahead of its
    // position), and an absent name ("nil") names nobody.
    hub.initTelemetry();
    m["rp"][kPc2PlayerSlot - 1] = 1;
    m["rp"][4] = 2;
    m["delta"][4] = "nil";
    feed(m);
    EXPECT_EQ(t().raceOrder.get(1), kPc2PlayerSlot);
    EXPECT_EQ(car(kPc2PlayerSlot).name, "");
    EXPECT_EQ(car(1).name, "");
}

// The refusals of this game's own entries (the shared suite covers every key).
TEST_F(PCars2SharedMemory, MalformedCarsAndNamesChangeNothing)
{
    openSession();
    const json before = snapshot();
    const MessageEdit updates[] = {
        {"car with x but no z", [](json& m) { m["z"].erase(5); }},
        {"car with x but no rp", [](json& m) { m["rp"] = json::array(); }},
        {"rp not whole-able", [](json& m) { m["rp"][2] = 1e12; }},
        {"x text", [](json& m) { m["x"][0] = "left"; }},
        {"x not an array", [](json& m) { m["x"] = 1; }},
    };
    expectRefused(pc2Update(), updates, before);
    const MessageEdit inits[] = {
        {"names shorter than the count", [](json& m) { m["names"].erase(11); }},
        {"name an object", [](json& m) { m["names"][0] = json::object(); }},
        {"track length beyond any rounding", [](json& m) { m["track"][2] = 1e307; }},
        {"without track[3]", [](json& m) { m["track"].erase(2); }},
        {"numCars text", [](json& m) { m["numCars"] = "twelve"; }},
        {"short wrLap", [](json& m) { m["wrLap"].erase(3); }},
    };
    expectRefused(pc2Init(), inits, before);
}

} // namespace
} // namespace velkor::test
