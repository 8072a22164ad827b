// The shared frame of the companion decoders, driven through RaceRoom's messages.
#include "CompanionFixture.h"

#include "decoders/CompanionGames.h"
#include "decoders/RaceRoomDecoder.h"

namespace velkor::test {
namespace {

using decoders::CompanionResult;

class CompanionFrame : public CompanionTest
{
protected:
    static json withSignal(json m, json signal)
    {
        // The triple is device group, function and sequence number, in that order.
        m["signal"] = std::move(signal);
        return m;
    }
};

TEST_F(CompanionFrame, ValueRulesInsideAMessage)
{
    json m = r3eUpdate();
    // With position 5 the car ahead goes to slot 4 and the one behind to slot 6, where the two odd
    // names are looked up below.
    m["pos"] = "5";          // numeric text
    m["lap"][2] = " 6 ";     // numeric text with blanks
    m["brakeBias"] = 1e300;  // huge but finite: a real takes it
    m["delta"][3] = nullptr; // absent text
    m["delta"][4] = 17;      // a number read as text
    EXPECT_EQ(feed(m), CompanionResult::Decoded);
    EXPECT_EQ(t().pos, 5);
    EXPECT_EQ(t().lap, 6);
    EXPECT_EQ(t().brakeBias, 1e300);
    EXPECT_EQ(t().player.get(4)->name, "nil");
    EXPECT_EQ(t().player.get(6)->name, "17");
}

// Every required field can be missing or malformed; none of these may change the model or fire.
TEST_F(CompanionFrame, MalformedMessagesChangeNothing)
{
    // A valid message comes first, so the model holds values that a half-applied bad one would
    // visibly alter.
    ASSERT_EQ(feed(r3eUpdate()), CompanionResult::Decoded);
    const json before = snapshot();
    seen.clear();

    std::vector<std::pair<std::string, json>> bad;
    // Needs a name of its own: items() refers to the object it walks over, and a temporary would
    // be gone inside the loop.
    const json full = r3eUpdate();
    for (const auto& [key, value] : full.items()) {
        // x and z may be absent, so erasing them is no error; a malformed x still is, as the list
        // below shows.
        if (key != "net" && key != "x" && key != "z") {
            json m = r3eUpdate();
            m.erase(key);
            bad.emplace_back("without " + key, m);
        }
        if (value.is_array() && key != "net" && key != "signal" && key != "delta") {
            json m = r3eUpdate();
            m[key].erase(m[key].size() - 1);
            bad.emplace_back("short " + key, m);
        }
    }
    // The labels count positions from 1, so "lap[3]" changes index 2. Size alone does not refuse a
    // number: 1e12 fails as a position because that must fit an integer, whereas a real such as
    // brakeBias takes 1e300.
    const std::pair<const char*, std::function<void(json&)>> edits[] = {
        {"numCars text", [](json& m) { m["numCars"] = "many"; }},
        {"flags bool", [](json& m) { m["flags"] = true; }},
        {"lap[3] inf", [](json& m) { m["lap"][2] = "inf"; }},
        {"pos null", [](json& m) { m["pos"] = nullptr; }},
        {"pos huge", [](json& m) { m["pos"] = 1e12; }},
        {"session code huge", [](json& m) { m["session"][1] = -1e15; }},
        {"delta[2] array", [](json& m) { m["delta"][1] = json::array({1}); }},
        {"delta[4] object", [](json& m) { m["delta"][3] = json::object(); }},
        {"trans[5] beyond any speed", [](json& m) { m["trans"][4] = 1e300; }},
        {"oil beyond any unit", [](json& m) { m["oil"][0] = 1e308; }},
        {"tyreType object", [](json& m) { m["tyreType"] = json::object(); }},
        {"carID text", [](json& m) { m["carID"] = "seven"; }},
        {"x text", [](json& m) { m["x"] = "left"; }},
        {"pit scalar", [](json& m) { m["pit"] = 1; }},
    };
    for (const auto& [name, edit] : edits) {
        json m = r3eUpdate();
        edit(m);
        bad.emplace_back(name, m);
    }
    bad.emplace_back("an array", json::array({r3eUpdate()}));

    for (const auto& [name, m] : bad) {
        // The decoder is called directly here, so the version that feed() would take from the
        // envelope is set by hand.
        ctx.netVer = 6;
        EXPECT_EQ(decoders::processUpdateR3E(ctx, m), CompanionResult::Refused) << name;
        EXPECT_EQ(changesSince(before), json::array()) << name;
        EXPECT_TRUE(seen.empty()) << name;
    }
}

TEST_F(CompanionFrame, RefusalsAreLoggedOncePerReason)
{
    LogCapture log;
    json m = r3eUpdate();
    m.erase("fuel");
    feed(m);
    feed(m);
    // The same refusal twice must give one line. Its reason names the field with the position
    // counted from 1.
    EXPECT_EQ(std::count_if(
                  log.lines.begin(), log.lines.end(),
                  [](const std::string& l) { return l == "processUpdateR3E: message refused, fuel[1] is missing"; }),
              1);
}

TEST_F(CompanionFrame, CutAtEveryLengthLeavesTheModelAlone)
{
    const std::string text = r3eUpdate().dump();
    const json before = snapshot();
    for (std::size_t n = 0; n < text.size(); ++n) {
        // The last argument turns exceptions off, so a cut text comes back as a discarded value.
        const json m = json::parse(text.substr(0, n), nullptr, false);
        if (!m.is_discarded()) {
            feed(m);
        }
    }
    EXPECT_EQ(changesSince(before), json::array());
    EXPECT_TRUE(seen.empty());
}

// One run of updates for the signal rule: what is sent, which functions reach the callback and
// which sequence number the context holds at the end.
struct SignalCase
{
    const char* name;
    int deviceGroup;
    std::vector<json> triples; // one update each
    std::vector<int> delivered;
    double remembered;
};

TEST_F(CompanionFrame, SignalTriple)
{
    // A triple fires when its sequence number differs from the remembered one and its group is the
    // hub's. It need not be higher: 1.25 after 1.5 fires. The number is remembered even when the
    // group does not match, so the case with group 1 ends at 5 with nothing delivered.
    const SignalCase cases[] = {
        {"first new sequence fires once", 0, {{0, 202, 1}, {0, 203, 1}}, {202}, 1},
        {"sequence 0 after start fires nothing", 0, {{0, 202, 0}}, {}, 0},
        {"each new sequence fires", 0, {{0, 200, 1}, {0, 201, 2}, {0, 201, 3}}, {200, 201, 201}, 3},
        {"other group is remembered, not fired", 0, {{1, 202, 5}}, {}, 5},
        {"absent group counts as 0", 0, {{nullptr, 201, 2}}, {201}, 2},
        {"device group 2", 2, {{0, 4, 1}, {2, 4, 2}}, {4}, 2},
        {"real sequence numbers compare exactly", 0, {{0, 1, 1.5}, {0, 2, 1.5}, {0, 3, 1.25}}, {1, 3}, 1.25},
    };
    for (const auto& c : cases) {
        // Reset for each case; a number left by the one before could equal the new one and swallow
        // its signal.
        ctx.lastFuncSeq = 0;
        hub.state().deviceGroup = c.deviceGroup;
        signals.clear();
        for (const auto& triple : c.triples) {
            feed(withSignal(r3eUpdate(), triple));
        }
        EXPECT_EQ(signals, c.delivered) << c.name;
        EXPECT_EQ(ctx.lastFuncSeq, c.remembered) << c.name;
    }
}

TEST_F(CompanionFrame, SignalTripleIsHandledFirst)
{
    LogCapture log;
    // Also with no session, and also in a message that is refused afterwards.
    json noSession = withSignal(r3eUpdate(), {0, 202, 1});
    noSession["numCars"] = -1;
    EXPECT_EQ(feed(noSession), CompanionResult::NoSession);
    json refused = withSignal(r3eUpdate(), {0, 203, 2});
    refused.erase("fuel");
    EXPECT_EQ(feed(refused), CompanionResult::Refused);
    EXPECT_EQ(signals, (std::vector<int>{202, 203}));
    EXPECT_TRUE(log.contains("processUpdateR3E signalFunc = 202"));

    // A triple that is not readable refuses the message and delivers nothing.
    EXPECT_EQ(feed(withSignal(r3eUpdate(), {0, "x", 3})), CompanionResult::Refused);
    EXPECT_EQ(feed(withSignal(r3eUpdate(), {0, 200})), CompanionResult::Refused);
    EXPECT_EQ(signals.size(), 2u);

    // Changing the device group later does not replay a remembered triple.
    feed(withSignal(r3eUpdate(), {1, 6, 9}));
    // Group 1 now matches, but 9 is already remembered from the message before, so the repeat
    // counts as old.
    hub.state().deviceGroup = 1;
    feed(withSignal(r3eUpdate(), {1, 6, 9}));
    EXPECT_EQ(signals.size(), 2u);

    // Without signal callbacks nothing is delivered, but the sequence is remembered.
    hub.removeSignalCallback(signalRecorder);
    // Group and sequence number would both let this fire, so only the removed callback keeps
    // function 5 from being recorded.
    feed(withSignal(r3eUpdate(), {1, 5, 10}));
    EXPECT_EQ(ctx.lastFuncSeq, 10);
}

TEST_F(CompanionFrame, NewSessionEventOrderWithFreshRecords)
{
    // A first session whose records the new one must not inherit.
    json practice = r3eUpdate();
    practice["session"] = {0, 5};
    ASSERT_EQ(feed(practice), CompanionResult::Decoded);
    // Without timing in the old record, the check for a fresh one further down would prove
    // nothing.
    ASSERT_FALSE(t().player.get(1)->timing.empty());
    const int id = t().sessionID;
    t().numLapsTimedRace = 7;
    int lapsAtPending = -1;
    int lapsAtChange = -1;
    // Reads the lap count during each event, because the model has moved on by the time feed()
    // returns.
    auto probe = makeDataCallback([&](const HubEvent& e) {
        if (e.is(EVENT_SESSION_CHANGE_PENDING)) {
            lapsAtPending = t().numLapsTimedRace;
        } else if (e.is(EVENT_SESSION_CHANGE)) {
            lapsAtChange = t().numLapsTimedRace;
        }
    });
    hub.addCallback(probe);
    seen.clear();

    // Back to the front end, then into a race: a new session.
    json menu = r3eUpdate();
    menu["session"] = {-1, -1};
    feed(menu);
    json race = r3eUpdate();
    feed(race);

    // The first DataUpdate belongs to the menu message; the race message fires the other three.
    ASSERT_EQ(types(), (std::vector<std::string>{"DataUpdate", "SessionChangePending", "SessionChange", "DataUpdate"}));
    EXPECT_EQ(seen[1].sessionID, id);
    // The ID rises between the two session events: pending is sent with the old session still in
    // the model, the change after the reset.
    EXPECT_EQ(seen[2].sessionID, id + 1);
    EXPECT_TRUE(seen[2].freshPlayer);  // the hub's own callback ran first
    EXPECT_FALSE(seen[3].freshPlayer); // the update then wrote the player's record
    EXPECT_EQ(t().sessionID, id + 1);
    EXPECT_EQ(lapsAtPending, 7); // listeners of the old session still see its lap count
    EXPECT_EQ(lapsAtChange, 0);
    EXPECT_EQ(t().flag, FLAG_COLOUR_GREEN);
}

TEST_F(CompanionFrame, StatesThatStayFireNoSessionEvent)
{
    feed(r3eUpdate());
    seen.clear();
    LogCapture log;
    feed(r3eUpdate());
    EXPECT_EQ(types(), (std::vector<std::string>{"DataUpdate"}));
    EXPECT_FALSE(log.contains("NEW RACE STATE"));
    // A change that is not a new session only logs the states.
    json finished = r3eUpdate();
    finished["session"] = {2, 6};
    feed(finished);
    EXPECT_TRUE(log.contains("******* NEW RACE STATE: RACESTATE_FINISHED (3)"));
    EXPECT_TRUE(log.contains("******* NEW SESS STATE: SESSION_RACE (5)"));
    EXPECT_TRUE(log.contains("******* NEW GAME STATE: GAME_INGAME_PLAYING (2)"));
    EXPECT_EQ(types().back(), "DataUpdate");
    // One event from the repeated message and one from the finish, so finishing opened no session.
    EXPECT_EQ(types().size(), 2u);
    EXPECT_TRUE(t().sessionEnded); // derived from the remembered race state
    EXPECT_TRUE(t().sessionRunning);
}

TEST_F(CompanionFrame, CarCount)
{
    json m = r3eUpdate();
    m["numCars"] = 100;
    feed(m);
    EXPECT_EQ(t().numPlayers, 64);
    // Counts beyond the limits are brought into 0 to 64 and not refused, even one that no integer
    // could hold.
    m["numCars"] = 1e300;
    feed(m);
    EXPECT_EQ(t().numPlayers, 64);
    m["numCars"] = -50;
    feed(m);
    EXPECT_EQ(t().numPlayers, 0);

    // -1: the companion has no session. Only numPlayers changes, and nothing fires.
    m["numCars"] = 7;
    feed(m);
    const json before = snapshot();
    seen.clear();
    m["numCars"] = -1;
    // A changed position in a message without a session, to show that it is not stored.
    m["pos"] = 9;
    EXPECT_EQ(feed(m), CompanionResult::NoSession);
    json after = snapshot();
    EXPECT_EQ(after["numPlayers"], 0);
    // Puts the one permitted change back, so the rest of the model can be compared as a whole.
    after["numPlayers"] = before["numPlayers"];
    EXPECT_EQ(after, before);
    EXPECT_TRUE(seen.empty());
}

TEST_F(CompanionFrame, SpeedAndTemperatureUnits)
{
    struct Case
    {
        bool useKph, useDegF;
        double speed, tyre, oil;
        int expSpeed;
        double expTyre, expOil, expOilC;
    };
    // Speed comes in m/s: 50 × 3.6 = 180 km/h, or 111.8 mph, expected as 112. Temperatures are
    // converted before the fraction is dropped: oil at 98.6 °C is 209.48 °F and gives 209, while
    // dropping it first would give 98 °C and then 208. The tyre keeps its fraction in Celsius
    // (36.6) but not in Fahrenheit (97.88 becomes 97).
    const Case cases[] = {
        {true, false, 50, 36.6, 98.6, 180, 36.6, 98, 98},
        {false, false, 50, 36.6, 98.6, 112, 36.6, 98, 98},
        {true, true, 50, 36.6, 98.6, 180, 97, 209, 98},
        {true, true, 13.9, 90, 90, 50, 194, 194, 90},
    };
    for (const auto& c : cases) {
        hub.state().useKph = c.useKph;
        hub.state().useDegF = c.useDegF;
        json m = r3eUpdate();
        m["trans"][4] = c.speed;
        m["tyreTemp"][0] = c.tyre;
        m["brakeTemp"][3] = c.tyre;
        m["oil"][0] = c.oil;
        feed(m);
        EXPECT_EQ(t().speed, c.expSpeed);
        EXPECT_EQ(t().vlSpeedKPH, int(c.speed * 3.6));
        EXPECT_DOUBLE_EQ(t().flTemp, c.expTyre);
        EXPECT_DOUBLE_EQ(t().rrBrakeTemp, c.expTyre);
        EXPECT_DOUBLE_EQ(t().vlFLTempC, c.tyre); // fixed-unit copies never convert
        EXPECT_DOUBLE_EQ(t().vlRRBrakeTempC, c.tyre);
        EXPECT_DOUBLE_EQ(t().oilTemp, c.expOil);
        EXPECT_DOUBLE_EQ(t().vlOilTempC, c.expOilC);
    }
}

TEST_F(CompanionFrame, EngineLimits)
{
    LogCapture log;
    json m = r3eUpdate();
    // The order is gear count, gear, highest rpm, rpm and speed; a gear of -1 is stored as it
    // comes.
    m["trans"] = {5, -1, 9000, 3000, 10};
    feed(m);
    EXPECT_EQ(t().numGears, 5);
    EXPECT_EQ(t().gear, -1);
    EXPECT_EQ(t().maxRPM, 9000);
    EXPECT_EQ(t().rpm, 3000);
    EXPECT_TRUE(log.contains("Vehicle Max RPM = 9000"));
    EXPECT_TRUE(log.contains("Vehicle Num Gears = 5"));
    // Cleared so that the last check covers both the repeated limits and the zero ones.
    log.lines.clear();
    feed(m); // the same limits again log nothing
    m["trans"] = {0, 2, 0, 4000, 10};
    feed(m); // 0 leaves the limits alone
    EXPECT_EQ(t().numGears, 5);
    EXPECT_EQ(t().maxRPM, 9000);
    EXPECT_EQ(t().gear, 2);
    EXPECT_FALSE(log.contains("Vehicle"));
}

TEST_F(CompanionFrame, StandardAidsArray)
{
    json m = r3eUpdate(4);
    // The fifth value says whether DRS is equipped and the seventh whether boost is. Both are 0
    // here, so the DRS values 1, 1 and 3 and the boost values 1, 45.5 and 2.5 must read as off or
    // 0.
    m["aids"] = {2, 1, 1, 1, 0, 3, 0, 1, 45.5, 2.5, 1};
    feed(m);
    EXPECT_EQ(t().abs, 2);
    EXPECT_TRUE(t().tractionControl);
    EXPECT_FALSE(t().drsEquipped); // not equipped: the other DRS positions do not count
    EXPECT_FALSE(t().drsAllowed);
    EXPECT_FALSE(t().drsEngaged);
    EXPECT_EQ(t().drsUsesLeft, 0);
    EXPECT_FALSE(t().boostEquipped);
    EXPECT_FALSE(t().boostActive);
    EXPECT_EQ(t().boostAmount, 0);
    EXPECT_EQ(t().boostWaitTime, 0);
    EXPECT_TRUE(t().pitLimiter);

    // Both are equipped now, so their values count: DRS engaged but not allowed, with three uses,
    // and boost active with 45.5 and a wait of 2.5.
    m["aids"] = {0, 0, 1, 0, 1, 3, 1, 1, 45.5, 2.5, 0};
    feed(m);
    EXPECT_TRUE(t().drsEquipped);
    EXPECT_EQ(t().drsUsesLeft, 3);
    EXPECT_FALSE(t().drsAllowed);
    EXPECT_TRUE(t().drsEngaged);
    EXPECT_TRUE(t().boostEquipped);
    EXPECT_TRUE(t().boostActive);
    EXPECT_EQ(t().boostAmount, 45.5);
    EXPECT_EQ(t().boostWaitTime, 2.5);
    EXPECT_FALSE(t().pitLimiter);
    EXPECT_FALSE(t().tractionControl);
}

TEST_F(CompanionFrame, CarIndexHasAFieldOfItsOwn)
{
    LogCapture log;
    json m = r3eUpdate();
    m["carID"] = 7;
    feed(m);
    EXPECT_EQ(t().carID, 1); // slot 1 stays the player's
    EXPECT_EQ(t().gameCarIndex, 7);
    EXPECT_TRUE(t().playerCarUpdated);
    EXPECT_TRUE(log.contains("Player is car id 7"));
    EXPECT_TRUE(t().player.get(1)->isPlayer);
    EXPECT_FALSE(t().player.get(7)->isPlayer);

    // The same index again is no change and logs nothing. 65 and -1 are out of range and leave the
    // last index in place, while 0 further down is accepted.
    log.lines.clear();
    feed(m);
    for (int outside : {65, -1}) {
        m["carID"] = outside;
        feed(m);
    }
    EXPECT_EQ(t().gameCarIndex, 7);
    EXPECT_FALSE(log.contains("Player is car id"));
    m["carID"] = 0;
    feed(m);
    EXPECT_EQ(t().gameCarIndex, 0);
    EXPECT_EQ(t().carID, 1);
}

TEST_F(CompanionFrame, NeighbourNames)
{
    struct Case
    {
        int pos;
        int ahead, behind; // slots that get the names, 0 for none
    };
    // The car ahead goes to slot pos - 1 and the one behind to pos + 1. Position 2 would put the
    // car ahead in slot 1, which the check after the inner loop expects to stay empty; position 64
    // has no slot behind it; 0 and 65 are no positions and name nobody.
    for (const Case c : {Case{3, 2, 4}, Case{1, 0, 2}, Case{2, 1, 3}, Case{64, 63, 0}, Case{0, 0, 0}, Case{65, 0, 0}}) {
        // Names from the last case would otherwise still stand in slots that this one must leave
        // empty.
        t().resetPlayerTelemetry();
        json m = r3eUpdate();
        m["pos"] = c.pos;
        feed(m);
        for (int slot = 2; slot <= MAX_PLAYERS; ++slot) {
            const std::string expected = slot == c.ahead ? "Alice Ahead" : slot == c.behind ? "Bob Behind" : "";
            EXPECT_EQ(t().player.get(slot)->name, expected) << "pos " << c.pos << " slot " << slot;
        }
        // Slot 1 is always the player's, also when the car ahead would land there.
        EXPECT_EQ(t().player.get(1)->name, "");
    }
}

} // namespace
} // namespace velkor::test
