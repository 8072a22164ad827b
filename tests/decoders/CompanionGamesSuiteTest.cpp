// What every companion game's update shares, run over each game's own messages: the signal triple,
// the car count and its -1 policy, the car index, the speed and temperature rules, the new session
// with its events, and the refusal of malformed messages. A game joins with a row in kGames.
#include "CompanionFixture.h"

#include "support/AcMessages.h"
#include "support/AmsMessages.h"
#include "support/IRacingMessages.h"
#include "support/PCars2SmMessages.h"
#include "support/R3eMessages.h"
#include "support/Rf2Messages.h"

#include <algorithm>

namespace velkor::test {
namespace {

using decoders::CompanionResult;

/// What an update with the car count -1 does.
enum class NoSessionPolicy
{
    Stop,           ///< numPlayers 0, nothing else, no event
    StopNotRunning, ///< numPlayers 0 and sessionRunning false, no event
    ResetAndUpdate, ///< the model to its defaults, one "DataUpdate"
    Continue,       ///< decoded like any other update
};

struct GameCase
{
    const char* name;
    int interfaceCode;
    int expectedVersion;
    const char* updateDecoder;          ///< the name its log lines carry
    json (*init)();                     ///< a full init of the highest version
    json (*update)();                   ///< a full update of the highest version, in a race
    void (*leaveSession)(json& update); ///< turns an update into one without a running session
    NoSessionPolicy noSession;
    std::vector<std::string> mayBeAbsent;  ///< keys besides net whose absence still decodes (texts read "nil")
    std::vector<std::string> mayBeShorter; ///< arrays whose last entry is a text and may be missing
    bool speedInKph = false;               ///< the speed is sent in km/h, not m/s
    bool carIndexIsSlot = false;           ///< carID names the player's slot (else slot 1 stays the player's)
    // JSON pointers into the update.
    const char* speedAt = "/trans/4";
    const char* tyreTempAt = "/tyreTemp/0"; ///< front left
    const char* oilTempAt = "/oil/0";
    bool updateSetsCarCount = true; ///< else only the init sets numPlayers
};

/// Names a case in test output instead of dumping its bytes.
void PrintTo(const GameCase& game, std::ostream* os)
{
    *os << game.name;
}

void leavePhase(json& update)
{
    update["session"][1] = 0;
}

// clang-format off
const GameCase kGames[] = {
    {"R3E", INTERFACE_R3E, 6, "processUpdateR3E", [] { return r3eInit(); }, [] { return r3eUpdate(); },
     [](json& m) { m["session"] = {-1, -1}; }, NoSessionPolicy::Stop, {"x", "z"}, {"delta"}},
    {"AC", INTERFACE_AC, 7, "processUpdateAC", [] { return acInit(); }, [] { return acUpdate(); },
     leavePhase, NoSessionPolicy::StopNotRunning, {"x", "z", "flag", "tyreTypeName"}, {}, true},
    {"RF2", INTERFACE_RF2, 2, "processUpdateRF2", [] { return rf2Init(); }, [] { return rf2Update(); },
     leavePhase, NoSessionPolicy::ResetAndUpdate, {"x", "z", "tyreName"}, {"delta"}},
    {"AMS", INTERFACE_AMS, 3, "processUpdateAMS", [] { return amsInit(); }, [] { return amsUpdate(); },
     leavePhase, NoSessionPolicy::ResetAndUpdate, {"x", "z"}, {"delta"}},
    {"PCARS2SM", INTERFACE_PCARS2_SHAREDMEM, 1, "processUpdatePCARS2", [] { return pc2Init(); },
     [] { return pc2Update(); }, [](json& m) { m["state"] = {GAME_FRONT_END, SESSION_INVALID, RACESTATE_INVALID}; },
     NoSessionPolicy::Continue, {}, {"x", "delta"}, false, true, "/trans/4", "/tyreTemp/0", "/oil/0", false},
    {"IR", INTERFACE_IR, 3, "processUpdateIR", [] { return irInit(); }, [] { return irUpdate(); },
     [](json& m) { m["session"][0] = 0; }, NoSessionPolicy::ResetAndUpdate, {"temp"}, {"delta", "session"}},
};
// clang-format on

class CompanionGames : public CompanionTest, public ::testing::WithParamInterface<GameCase>
{
protected:
    CompanionGames() { interfaceCode = GetParam().interfaceCode; }

    json update() const { return GetParam().update(); }

    json withSignal(json signal) const
    {
        json m = update();
        m["signal"] = std::move(signal);
        return m;
    }

    json withCars(json count) const
    {
        json m = update();
        m["numCars"] = std::move(count);
        return m;
    }

    /// A few updates of a running session, so that the model is far from its defaults.
    void runSession()
    {
        for (int i = 0; i < 3; ++i) {
            ASSERT_EQ(feed(update()), CompanionResult::Decoded);
        }
    }

    static bool listed(const std::vector<std::string>& keys, const std::string& key)
    {
        return std::find(keys.begin(), keys.end(), key) != keys.end();
    }
};

TEST_P(CompanionGames, RoutingRow)
{
    const auto* game = decoders::companionGame(GetParam().interfaceCode);
    ASSERT_NE(game, nullptr);
    EXPECT_EQ(game->expectedVersion, GetParam().expectedVersion);
    EXPECT_EQ(feed(GetParam().init()), CompanionResult::Decoded);
    EXPECT_EQ(feed(update()), CompanionResult::Decoded);
    ASSERT_FALSE(seen.empty());
    EXPECT_EQ(seen.front().type, "DataInit");
    EXPECT_EQ(seen.back().type, "DataUpdate");
    // Another game's message types are not this game's.
    EXPECT_FALSE(decoders::decodeCompanionMessage(ctx, *game, json{{"net", {"btnFunc", 1}}}));
}

TEST_P(CompanionGames, SignalTriple)
{
    LogCapture log;
    feed(withSignal({0, 202, 1}));
    feed(withSignal({0, 203, 1})); // the same sequence: nothing
    feed(withSignal({1, 204, 2})); // another device's group: remembered, not delivered
    EXPECT_EQ(ctx.lastFuncSeq, 2);
    // Handled first: also with no session and in a message refused afterwards.
    json noSession = withSignal({0, 201, 3});
    noSession["numCars"] = -1;
    feed(noSession);
    json refused = withSignal({0, 200, 4});
    refused["numCars"] = "many";
    EXPECT_EQ(feed(refused), CompanionResult::Refused);
    EXPECT_EQ(signals, (std::vector<int>{202, 201, 200}));
    EXPECT_TRUE(log.contains(std::string(GetParam().updateDecoder) + " signalFunc = 202"));
}

TEST_P(CompanionGames, CarCountIsCapped)
{
    if (!GetParam().updateSetsCarCount) {
        GTEST_SKIP() << "only the init sets numPlayers";
    }
    const std::pair<json, int> cases[] = {{100, 64}, {1e300, 64}, {64, 64}, {"12", 12}, {0, 0}, {-50, 0}};
    for (const auto& [count, expected] : cases) {
        EXPECT_EQ(feed(withCars(count)), CompanionResult::Decoded) << count;
        EXPECT_EQ(t().numPlayers, expected) << count;
    }
}

TEST_P(CompanionGames, CarCountMinusOne)
{
    runSession();
    ctx.lastFuncSeq = 5;
    const int lastRace = ctx.lastRaceState;
    const json before = snapshot();
    seen.clear();
    json noSession = withCars(-1);
    noSession["signal"] = {0, 0, 5}; // a sequence already seen
    const CompanionResult result = feed(noSession);

    json expected = before;
    switch (GetParam().noSession) {
    case NoSessionPolicy::Stop:
    case NoSessionPolicy::StopNotRunning:
        EXPECT_EQ(result, CompanionResult::NoSession);
        EXPECT_TRUE(seen.empty());
        expected["numPlayers"] = 0;
        if (GetParam().noSession == NoSessionPolicy::StopNotRunning) {
            expected["sessionRunning"] = false;
        }
        EXPECT_EQ(json::diff(expected, snapshot()), json::array());
        break;
    case NoSessionPolicy::ResetAndUpdate: {
        EXPECT_EQ(result, CompanionResult::NoSession);
        EXPECT_EQ(types(), std::vector<std::string>{"DataUpdate"});
        const json after = snapshot();
        hub.initTelemetry();
        EXPECT_EQ(json::diff(snapshot(), after), json::array()) << "the model holds its defaults";
        EXPECT_FALSE(after["sessionRunning"]);
        break;
    }
    case NoSessionPolicy::Continue:
        EXPECT_EQ(result, CompanionResult::Decoded);
        EXPECT_EQ(types().back(), "DataUpdate");
        break;
    }
    // The decoders' memories survive every policy.
    EXPECT_EQ(ctx.lastRaceState, lastRace);
    EXPECT_EQ(ctx.lastFuncSeq, 5);
}

TEST_P(CompanionGames, CarIndex)
{
    LogCapture log;
    json m = update();
    m["carID"] = 7;
    feed(m);
    EXPECT_TRUE(t().playerCarUpdated);
    EXPECT_TRUE(log.contains("Player is car id 7"));
    EXPECT_EQ(t().carID, GetParam().carIndexIsSlot ? 7 : 1);
    log.lines.clear();
    for (int outside : {65, -1, 7}) {
        m["carID"] = outside;
        feed(m);
    }
    EXPECT_FALSE(log.contains("Player is car id"));
    if (!GetParam().carIndexIsSlot) {
        EXPECT_EQ(t().gameCarIndex, 7);
        EXPECT_EQ(t().carID, 1);
        EXPECT_TRUE(t().player.get(1)->isPlayer);
    }
}

TEST_P(CompanionGames, SpeedRule)
{
    // km/h games: floor(v), or floor(v x 0.62137) in mph; m/s games: floor(v x 3.6) or floor(v x 2.25).
    const double sent = GetParam().speedInKph ? 80.5 : 50;
    const int kph = GetParam().speedInKph ? 80 : 180;
    const int mph = GetParam().speedInKph ? 50 : 112;
    for (const bool useKph : {true, false}) {
        hub.state().useKph = useKph;
        json m = update();
        m[json::json_pointer(GetParam().speedAt)] = sent;
        feed(m);
        EXPECT_EQ(t().speed, useKph ? kph : mph) << useKph;
        EXPECT_EQ(t().vlSpeedKPH, kph) << useKph;
    }
}

TEST_P(CompanionGames, TemperatureRule)
{
    for (const bool useDegF : {false, true}) {
        hub.state().useDegF = useDegF;
        json m = update();
        m[json::json_pointer(GetParam().tyreTempAt)] = 36.6;
        m[json::json_pointer(GetParam().oilTempAt)] = 98.6;
        feed(m);
        EXPECT_DOUBLE_EQ(t().flTemp, useDegF ? 97 : 36.6);
        EXPECT_DOUBLE_EQ(t().oilTemp, useDegF ? 209 : 98);
        EXPECT_DOUBLE_EQ(t().vlFLTempC, 36.6); // fixed-unit copies never convert
        EXPECT_DOUBLE_EQ(t().vlOilTempC, 98);
    }
}

TEST_P(CompanionGames, WorldPosition)
{
    json m = update();
    if (!m.contains("x") || m["x"].is_array()) {
        GTEST_SKIP() << "the game sends no position of the player's car alone";
    }
    feed(m);
    EXPECT_EQ(t().player.get(1)->x, m["x"]);
    EXPECT_EQ(t().player.get(1)->z, m["z"]);
    m.erase("x");
    m.erase("z");
    feed(m);
    EXPECT_EQ(t().player.get(1)->x, 0);
    EXPECT_EQ(t().player.get(1)->y, 0);
    EXPECT_EQ(t().player.get(1)->z, 0);
}

// A new session: both events before the update's "DataUpdate", the session id raised by one between
// them, fresh car records at "SessionChange", and the timed race's lap count of the old session gone.
TEST_P(CompanionGames, NewSession)
{
    runSession();
    t().numLapsTimedRace = 7;
    int lapsAtPending = -1;
    auto probe = makeDataCallback([&](const HubEvent& e) {
        if (e.is(EVENT_SESSION_CHANGE_PENDING)) {
            lapsAtPending = t().numLapsTimedRace;
        }
    });
    hub.addCallback(probe);
    json menu = update();
    GetParam().leaveSession(menu);
    ASSERT_EQ(feed(menu), CompanionResult::Decoded);
    const int id = t().sessionID;
    seen.clear();
    feed(update());
    feed(update());

    const std::vector<std::string> expected{"SessionChangePending", "SessionChange", "DataUpdate", "DataUpdate"};
    ASSERT_EQ(types(), expected);
    EXPECT_EQ(seen[0].sessionID, id);
    EXPECT_EQ(seen[1].sessionID, id + 1);
    EXPECT_TRUE(seen[1].freshPlayer);
    EXPECT_FALSE(seen[2].freshPlayer);
    EXPECT_EQ(lapsAtPending, 7);
    EXPECT_EQ(t().numLapsTimedRace, 0);
    EXPECT_EQ(t().player.get(t().carID)->name, t().playerName);
}

// Every required field missing, cut short or of the wrong type: refused, with the model untouched and
// no event.
TEST_P(CompanionGames, MalformedMessagesChangeNothing)
{
    runSession();
    const json before = snapshot();
    seen.clear();

    std::vector<std::pair<std::string, json>> bad;
    const json full = update();
    for (const auto& [key, value] : full.items()) {
        if (key == "net") {
            continue;
        }
        json m = update();
        m[key] = json::object();
        bad.emplace_back(key + " an object", m);
        if (!listed(GetParam().mayBeAbsent, key)) {
            m = update();
            m.erase(key);
            bad.emplace_back("without " + key, m);
        }
        if (value.is_array()) {
            m = update();
            m[key].back() = json::array({1});
            bad.emplace_back("last of " + key + " an array", m);
            if (!listed(GetParam().mayBeShorter, key)) {
                m = update();
                m[key].erase(m[key].size() - 1);
                bad.emplace_back("short " + key, m);
            }
        }
    }
    json huge = update();
    huge[json::json_pointer(GetParam().speedAt)] = 1e300;
    bad.emplace_back("speed beyond any unit", huge);
    json hot = update();
    hot[json::json_pointer(GetParam().oilTempAt)] = 1e308;
    bad.emplace_back("oil beyond any unit", hot);
    for (const char* key : {"sbLapTime", "pbLapTime", "worldLapTime"}) {
        json m = GetParam().init();
        if (m.contains(key)) {
            m[key] = "inf";
            bad.emplace_back(std::string("init with ") + key + " inf", m);
            m.erase(key);
            bad.emplace_back(std::string("init without ") + key, m);
        }
    }
    json inf = update();
    inf[json::json_pointer(GetParam().tyreTempAt)] = "inf";
    bad.emplace_back("tyre temperature inf", inf);

    for (const auto& [name, m] : bad) {
        EXPECT_EQ(feed(m), CompanionResult::Refused) << name;
        EXPECT_EQ(changesSince(before), json::array()) << name;
        EXPECT_TRUE(seen.empty()) << name;
    }
    const auto* game = decoders::companionGame(GetParam().interfaceCode);
    ctx.netVer = GetParam().expectedVersion;
    EXPECT_EQ(game->update(ctx, json::array({update()})), CompanionResult::Refused);
    EXPECT_EQ(game->init(ctx, json::array({GetParam().init()})), CompanionResult::Refused);
    EXPECT_EQ(changesSince(before), json::array());
}

INSTANTIATE_TEST_SUITE_P(Games, CompanionGames, ::testing::ValuesIn(kGames),
                         [](const ::testing::TestParamInfo<GameCase>& game) { return std::string(game.param.name); });

} // namespace
} // namespace velkor::test
