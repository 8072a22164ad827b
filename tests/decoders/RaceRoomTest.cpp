/*
 * Feeds RaceRoom messages as JSON through the companion decoder and checks the telemetry, the
 * events and the log lines that come out. Updates carry the session type and phase, from which the
 * race, game and session states follow; inits carry ids that are turned into names with a lookup
 * file. Two kinds of state are involved: the telemetry, which `initTelemetry` resets, and the
 * states remembered in `ctx`, which outlive that reset and decide whether an update opens a new
 * session. Many tests feed several messages in a row, so their order is part of what they check.
 */
#include "CompanionFixture.h"

#include "decoders/CompanionGames.h"
#include "decoders/R3eLookup.h"
#include "decoders/RaceRoomDecoder.h"

#include <filesystem>
#include <fstream>
#include <sstream>

namespace velkor::test {
namespace {

using decoders::CompanionResult;

class RaceRoom : public CompanionTest
{
protected:
    // The third element is the number that `ctx.lastFuncSeq` holds after the message has been fed.
    static json withSequence(json m, int sequence)
    {
        m["signal"] = {0, 200, sequence};
        return m;
    }

    // Starts from a complete update and replaces only the session and the flags, so the other
    // fields stay valid and the message is not refused because of them.
    static json session(int type, int phase, int flags = 0)
    {
        json m = r3eUpdate();
        m["session"] = {type, phase};
        m["flags"] = flags;
        return m;
    }
};

TEST_F(RaceRoom, RoutingRowAndOtherTypes)
{
    const auto* game = decoders::companionGame(INTERFACE_R3E);
    // An assertion that stops the test, since `game` is dereferenced from here on.
    ASSERT_NE(game, nullptr);
    EXPECT_EQ(game->expectedVersion, 6);
    EXPECT_EQ(decoders::companionGame(INTERFACE_F12016), nullptr);
    // Neither another game's message type nor a message without `net` is taken by this row, and
    // neither may raise an event.
    EXPECT_FALSE(decoders::decodeCompanionMessage(ctx, *game, json{{"net", {"acupdate", 7}}}));
    EXPECT_FALSE(decoders::decodeCompanionMessage(ctx, *game, json{{"lap", 1}}));
    EXPECT_TRUE(seen.empty());
}

TEST_F(RaceRoom, PhaseAndFlagSequence)
{
    struct Step
    {
        int type, phase, flags;
        int race, game, session, flag;
    };
    // The steps share one telemetry state, so each depends on those before it. Steps two and three
    // send the same message, yet only the first shows green, while chequered stays for as long as
    // phase 6 is sent. In the last two steps phase 9 names no race state itself, and the state
    // still climbs from invalid to starting to racing.
    const Step steps[] = {
        {2, 3, 4, RACESTATE_STARTING, GAME_INGAME_PLAYING, SESSION_RACE, 4},
        {2, 5, 4, RACESTATE_RACING, GAME_INGAME_PLAYING, SESSION_RACE, FLAG_COLOUR_GREEN}, // the start
        {2, 5, 4, RACESTATE_RACING, GAME_INGAME_PLAYING, SESSION_RACE, 4},
        {2, 6, 2, RACESTATE_FINISHED, GAME_INGAME_PLAYING, SESSION_RACE, FLAG_COLOUR_CHEQUERED},
        {2, 6, 2, RACESTATE_FINISHED, GAME_INGAME_PLAYING, SESSION_RACE, FLAG_COLOUR_CHEQUERED},
        {2, 9, 2, RACESTATE_RACING, GAME_INGAME_PLAYING, SESSION_RACE, 2},       // above 6: the pre-step's state
        {7, 9, 2, RACESTATE_RACING, GAME_INGAME_PLAYING, SESSION_RACE, 2},       // unknown type: unchanged
        {-1, 3, 0, RACESTATE_STARTING, GAME_INGAME_PLAYING, SESSION_INVALID, 0}, // the phase's game state wins
        {-1, -1, 6, RACESTATE_INVALID, GAME_FRONT_END, SESSION_INVALID, 6},
        {0, 9, 0, RACESTATE_STARTING, GAME_FRONT_END, SESSION_PRACTICE, 0}, // pre-step: invalid to starting
        {1, 9, 0, RACESTATE_RACING, GAME_FRONT_END, SESSION_QUALIFY, 0},    // then to racing
    };
    for (const Step& s : steps) {
        feed(session(s.type, s.phase, s.flags));
        const std::string at = "type " + std::to_string(s.type) + " phase " + std::to_string(s.phase);
        EXPECT_EQ(t().raceState, s.race) << at;
        EXPECT_EQ(t().gameState, s.game) << at;
        EXPECT_EQ(t().sessionState, s.session) << at;
        EXPECT_EQ(t().flag, s.flag) << at;
    }
}

TEST_F(RaceRoom, DerivedSessionFlags)
{
    feed(session(2, 5));
    EXPECT_TRUE(t().sessionRunning);
    EXPECT_FALSE(t().sessionEnded);
    feed(session(2, 6));
    EXPECT_TRUE(t().sessionEnded);
    // Both flags follow the current states, so leaving the session clears the end as well; it is
    // not held from the message before.
    feed(session(-1, -1));
    EXPECT_FALSE(t().sessionRunning);
    EXPECT_FALSE(t().sessionEnded);
}

TEST_F(RaceRoom, TyreNames)
{
    // The speed unit picks the spelling, TYRE with km/h and TIRE without. The unknown codes come
    // after known ones, so their empty name shows that the old one is cleared and not left
    // standing.
    const std::tuple<bool, int, const char*> cases[] = {
        {true, 0, "OPTION TYRE"},  {true, 1, "PRIME TYRE"}, {false, 1, "PRIME TIRE"},
        {false, 0, "OPTION TIRE"}, {true, 2, ""},           {true, -1, ""},
    };
    for (const auto& [kph, code, name] : cases) {
        hub.state().useKph = kph;
        json m = r3eUpdate();
        m["tyreType"] = code;
        feed(m);
        EXPECT_EQ(t().tyreName, name) << code;
        EXPECT_EQ(t().player.get(1)->tyreName, name);
    }
}

// Every version reads what it knows; later fields keep their values, also when an older message carries them.
TEST_F(RaceRoom, VersionMatrix)
{
    // Version 7 is one above the expected version and must still decode, with everything version 6
    // has.
    for (int version = 1; version <= 7; ++version) {
        for (bool trimmed : {false, true}) {
            // Needed in each round: values written by the round before would hide a field that
            // this version fails to leave alone.
            hub.initTelemetry();
            // The nines mark fields as untouched. Trimmed version 3, for example, must give
            // `lapProgress` 0.02 and `FRLock` 1 but leave `pitMode` at 9. `drsUsesLeft` is the
            // exception, as it is set to 0 before version 4.
            t().pitMode = 9;
            t().gForceLat = 9;
            t().FRLock = 9;
            t().lapProgress = 9;
            t().deltaAhead = 9;
            t().drsUsesLeft = 9;
            const json m = trimmed ? r3eUpdateOfVersion(version) : r3eUpdate(version);
            const std::string at = "version " + std::to_string(version) + (trimmed ? " trimmed" : " full");
            ASSERT_EQ(feed(m), CompanionResult::Decoded) << at;
            EXPECT_EQ(t().lapProgress, version >= 2 ? 0.02 : 9) << at;
            EXPECT_EQ(t().deltaAhead, version >= 2 ? 1.2 : 9) << at;
            EXPECT_EQ(t().FRLock, version >= 3 ? 1 : 9) << at;
            EXPECT_EQ(t().pitMode, version >= 4 ? 0 : 9) << at;
            EXPECT_EQ(t().player.get(2)->name, version >= 4 ? "Alice Ahead" : "") << at;
            EXPECT_EQ(t().drsUsesLeft, version >= 4 ? 3 : 0) << at; // before 4: no DRS count
            EXPECT_EQ(t().drsEquipped, version >= 4) << at;
            EXPECT_EQ(t().gForceLat, version >= 6 ? 0.8 : 9) << at;
            EXPECT_EQ(t().lapDelta, -0.25) << at;
        }
    }
}

TEST_F(RaceRoom, VersionThreeAids)
{
    json m = r3eUpdateOfVersion(3);
    m["aids"] = {1, 1, 1};
    // Set beforehand so that the clearing can be seen. With only three aids in the message, the
    // limiter and the boost switch go off, while the boost amount keeps its 12.
    t().pitLimiter = true;
    t().boostEquipped = true;
    t().boostAmount = 12;
    feed(m);
    EXPECT_TRUE(t().drsEngaged);
    EXPECT_FALSE(t().drsEquipped);
    EXPECT_FALSE(t().drsAllowed);
    EXPECT_EQ(t().drsUsesLeft, 0);
    EXPECT_FALSE(t().pitLimiter);
    EXPECT_FALSE(t().boostEquipped);
    EXPECT_EQ(t().boostAmount, 12); // kept
}

// In version 1 the validity of a lap is derived: a negative time in `lap[3]` makes it invalid,
// provided the session is running and the lap number in `lap[2]` is not 0. The first message is
// therefore needed to get the session running.
TEST_F(RaceRoom, VersionOneInvalidLap)
{
    json m = r3eUpdateOfVersion(1);
    feed(m);          // a new session: running from here on
    m["lap"][3] = -1; // no running time
    feed(m);
    EXPECT_TRUE(t().invalid);
    m["lap"][3] = 12.0;
    feed(m);
    EXPECT_FALSE(t().invalid);
    m["lap"][3] = -1;
    m["lap"][2] = 0; // lap 0 is never invalid
    feed(m);
    EXPECT_FALSE(t().invalid);
}

TEST_F(RaceRoom, InitNamesFromTheLookupFile)
{
    lookupFile = r3eLookupFile();
    LogCapture log;
    json init = r3eInit(5);
    // Track id, layout id and length. The ids are stored as numbers too, so they remain available
    // when no name is found.
    init["track"] = {262, 263, 850};
    EXPECT_EQ(feed(init), CompanionResult::Decoded);
    EXPECT_EQ(types(), std::vector<std::string>{"DataInit"});
    EXPECT_EQ(t().trackID, TrackId{262});
    EXPECT_EQ(t().trackVarID, 263);
    EXPECT_EQ(t().trackLen, 850);
    EXPECT_EQ(t().trackName, "RaceRoom Raceway");
    EXPECT_EQ(t().trackVar, "Grand Prix");
    EXPECT_EQ(t().carName, "Test GT3");
    EXPECT_EQ(t().carClass, "GTR 3");
    EXPECT_EQ(t().carModelID, 5678);
    EXPECT_EQ(t().carClassID, 1703);
    EXPECT_EQ(t().carID, 1);
    EXPECT_EQ(t().playerName, "Pat Player");
    EXPECT_EQ(t().sbLapTime, 91.2);
    EXPECT_TRUE(log.contains("R3E String Data json decoded"));
    EXPECT_TRUE(log.contains("Track: RaceRoom Raceway, Grand Prix"));
    EXPECT_TRUE(log.contains("Car: Test GT3, Class: GTR 3"));

    // Ids the file does not list, or lists without a Name, fall back item by item.
    init["track"] = {262, 300, 850};
    init["car"] = {99, 1703};
    feed(init);
    EXPECT_EQ(t().trackName, "RaceRoom Raceway");
    EXPECT_EQ(t().trackVar, "Layout_300");
    EXPECT_EQ(t().carName, "Car_99");
    EXPECT_EQ(t().carClass, "GTR 3");
}

// As long as no file has loaded, each init tries again, even for the same track and car: a failed
// read, broken JSON and a wrong shape account for three reads. The fourth succeeds and is the last
// one.
TEST_F(RaceRoom, LookupIsRetriedUntilItLoads)
{
    LogCapture log;
    json init = r3eInit();
    feed(init);
    EXPECT_EQ(t().trackName, "Track_262");
    EXPECT_EQ(t().trackVar, "Layout_263");
    EXPECT_EQ(t().carName, "Car_5678");
    EXPECT_EQ(t().carClass, "Class_1703");
    EXPECT_TRUE(log.contains("Failed to read R3E json string data"));
    EXPECT_FALSE(log.contains("Track: ")); // names are logged only with the file

    lookupFile = "{not json";
    feed(init);
    EXPECT_TRUE(log.contains("Failed to decode R3E json string data"));
    lookupFile = "[1, 2]"; // JSON, but not the file's shape
    feed(init);
    EXPECT_FALSE(ctx.r3eData.loaded());
    EXPECT_EQ(resourceReads, 3);

    lookupFile = r3eLookupFile();
    init["track"] = {262, 263, 851}; // a changed length resolves the names again
    init["car"] = {5679, 1703};
    feed(init);
    EXPECT_EQ(t().trackName, "RaceRoom Raceway");
    feed(init);
    EXPECT_EQ(resourceReads, 4); // held for the rest of the run
    EXPECT_TRUE(ctx.r3eData.loaded());
}

TEST_F(RaceRoom, SameTrackAndCarAreNotResolvedAgain)
{
    lookupFile = r3eLookupFile();
    feed(r3eInit());
    // Created after the first init, so it holds only what the update and the second init log.
    LogCapture log;
    json update = r3eUpdate();
    // The index must go to a field of its own. If it replaced the car id that an init compares
    // with, the second init would see another car and overwrite the marker names.
    update["carID"] = 7; // the game's car index no longer shares the car id's field
    feed(update);
    t().trackName = "kept";
    t().carName = "kept too";
    feed(r3eInit());
    EXPECT_EQ(t().trackName, "kept");
    EXPECT_EQ(t().carName, "kept too");
    EXPECT_FALSE(log.contains("Track: "));
    EXPECT_FALSE(log.contains("Car: "));
    EXPECT_EQ(t().gameCarIndex, 7);
}

TEST_F(RaceRoom, InitVersionOneOnlyTakesTheBestLaps)
{
    lookupFile = r3eLookupFile();
    // The comparison yields a JSON Patch, so a fourth field touched by the init would add an entry
    // and fail the test, even though the lookup file is at hand.
    const json before = snapshot();
    feed(r3eInit(1));
    EXPECT_EQ(changesSince(before), json::parse(R"([
        {"op": "replace", "path": "/pbLapTime", "value": 90.1},
        {"op": "replace", "path": "/sbLapTime", "value": 91.2},
        {"op": "replace", "path": "/worldLapTime", "value": 88.4}])"));
    EXPECT_EQ(types(), std::vector<std::string>{"DataInit"});
}

TEST_F(RaceRoom, InitWithoutACarResetsTheRememberedStates)
{
    lookupFile = r3eLookupFile();
    feed(r3eInit());
    // Fills the remembered states with a running race. Without it the resets checked below would
    // prove nothing, and the same message at the end could open a session for another reason.
    feed(session(2, 5));
    const int id = t().sessionID;
    json init = r3eInit();
    // A negative car id leaves the old car name in place but forgets the remembered states. The
    // next update then looks like a change, although it repeats the one before, and the session
    // number goes up by one.
    init["car"] = {-1, 0};
    feed(init);
    EXPECT_EQ(t().carName, "Test GT3");
    EXPECT_EQ(ctx.lastGameState, GAME_FRONT_END);
    EXPECT_EQ(ctx.lastRaceState, RACESTATE_INVALID);
    EXPECT_EQ(ctx.lastSessionState, SESSION_INVALID);
    seen.clear();
    feed(session(2, 5));
    EXPECT_EQ(types(), (std::vector<std::string>{"SessionChangePending", "SessionChange", "DataUpdate"}));
    EXPECT_EQ(t().sessionID, id + 1);
}

TEST_F(RaceRoom, MalformedInitChangesNothing)
{
    lookupFile = r3eLookupFile();
    const json before = snapshot();
    // Each edit breaks one field of an otherwise good init. The last two concern fields behind the
    // track and car, so a decoder that stored values while still checking would leave a
    // difference.
    const std::pair<const char*, std::function<void(json&)>> edits[] = {
        {"track id text", [](json& m) { m["track"][0] = "Spa"; }},
        {"short track",
         [](json& m) {
             m["track"] = {262, 263};
         }},
        {"car id huge", [](json& m) { m["car"][0] = 1e18; }},
        {"without sbLapTime", [](json& m) { m.erase("sbLapTime"); }},
        {"playerName array", [](json& m) { m["playerName"] = json::array(); }},
    };
    for (const auto& [name, edit] : edits) {
        json m = r3eInit();
        edit(m);
        EXPECT_EQ(feed(m), CompanionResult::Refused) << name;
        EXPECT_EQ(changesSince(before), json::array()) << name;
    }
    EXPECT_TRUE(seen.empty());
    EXPECT_EQ(resourceReads, 0); // a refused init reads no file either
}

TEST_F(RaceRoom, RememberedStatesSurviveInitTelemetry)
{
    feed(session(2, 5));
    feed(withSequence(r3eUpdate(), 4));
    // The reset covers the telemetry only. If it also cleared `ctx`, the repeated update would
    // open a second session in the middle of a race.
    hub.initTelemetry(); // as an interface change does
    EXPECT_EQ(ctx.lastRaceState, RACESTATE_RACING);
    EXPECT_EQ(ctx.lastFuncSeq, 4);
    seen.clear();
    feed(session(2, 5)); // the same states as before the reset: no new session
    EXPECT_EQ(types(), std::vector<std::string>{"DataUpdate"});
}

// Reads the real asset from the source tree instead of the fixture's text, so a change to its
// shape shows up here. An unlisted id gives no value; the fallback names such as Track_262 are
// made by the decoder.
TEST(RaceRoomLookup, ShippedFileLoads)
{
    std::ifstream in(std::filesystem::path(VELKOR_SOURCE_DIR) / "assets" / decoders::kR3eDataFile);
    std::stringstream text;
    text << in.rdbuf();
    decoders::R3eLookup lookup;
    ASSERT_TRUE(lookup.load(text.str()));
    EXPECT_EQ(lookup.name(decoders::R3eLookup::Kind::Track, 262), "RaceRoom Raceway");
    EXPECT_EQ(lookup.name(decoders::R3eLookup::Kind::Track, 1), std::nullopt);
}

} // namespace
} // namespace velkor::test
