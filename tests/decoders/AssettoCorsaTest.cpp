/*
 * Checks how messages of the INTERFACE_AC game become telemetry: names, session life cycle, flags,
 * units, wheel locks, driver aids and the fields that each protocol version adds. A test builds a
 * sample init or update, edits its JSON, passes it to feed() or eventsOf() and reads the model
 * through t(). The model and the remembered time left live on between messages, so the step tables
 * depend on their order. The first update after a hub reset counts as a restart and leaves the
 * session invalid.
 */
#include "CompanionFixture.h"

#include "decoders/AssettoCorsaDecoder.h"
#include "support/AcMessages.h"

namespace velkor::test {
namespace {

using decoders::CompanionResult;

class AssettoCorsa : public CompanionTest
{
protected:
    // feed() picks the decoder by this code; without it the messages would go to the fixture's
    // default game, R3E.
    AssettoCorsa() { interfaceCode = INTERFACE_AC; }

    /// An update of a timed session (no lap count) with `timeLeft` on the clock.
    static json timed(double timeLeft, int type = 2, int status = 2)
    {
        // lap[0] is the clock and lap[1] the lap count. The zero matters: with a lap count the
        // model shows -1 as time left. Type 2 with status 2 is a live race.
        json m = acUpdate();
        m["session"] = {type, status};
        m["lap"][0] = timeLeft;
        m["lap"][1] = 0;
        return m;
    }
};

TEST(AssettoCorsaTitleCase, Words)
{
    // A word starts at an ASCII letter and runs on over letters, digits, apostrophes and
    // underscores; its first letter is raised, the rest lowered. A digit cannot start a word but
    // does not end one: "12c" gives "12C", while "a1b2" is a single word and gives "A1b2". The
    // byte escapes are split from the text because a following b would be read as another hex
    // digit.
    const std::pair<const char*, const char*> cases[] = {
        {"old mill gp", "Old Mill Gp"},
        {"mp4-12c", "Mp4-12C"},
        {"GT3", "Gt3"},
        {"2nd-loop", "2Nd-Loop"},
        {"McLAREN f1", "Mclaren F1"},
        {"o'NEIL's_corner", "O'neil's_corner"}, // apostrophes and underscores continue a word
        {"a1b2 c", "A1b2 C"},
        {"nil", "Nil"},
        {"  two  blanks ", "  Two  Blanks "},
        {"\xC3\xBC"
         "ber n\xC3\xBC"
         "rburg",
         "\xC3\xBC"
         "Ber N\xC3\xBC"
         "Rburg"}, // non-ASCII letters end a word
        {"(gp)", "(Gp)"},
        {"", ""},
    };
    for (const auto& [text, expected] : cases) {
        EXPECT_EQ(decoders::titleCase(text), expected) << text;
    }
}

TEST_F(AssettoCorsa, InitNamesAreReadable)
{
    feed(acInit(4));
    EXPECT_EQ(t().trackName, "Old Mill Gp");
    EXPECT_EQ(t().trackVar, "Full Layout");
    EXPECT_EQ(t().carName, "Mp4-12C Gt3");
    EXPECT_EQ(t().trackLen, 3800.5);
    EXPECT_EQ(t().playerName, "Pat Player"); // before version 6 the first of the names
    EXPECT_EQ(t().player.get(1)->name, "Pat Player");
    EXPECT_EQ(t().sbLapTime, 91.2);
    EXPECT_EQ(t().pbLapTime, 90.1);
    EXPECT_EQ(t().worldLapTime, 88.4);
    // Checked before the next feed, since the fixture keeps adding to its list: an init fires this
    // one event and no DataUpdate.
    EXPECT_EQ(types(), std::vector<std::string>{"DataInit"});

    feed(acInit(6));
    EXPECT_EQ(t().playerName, "Pat the Player"); // as sent, not title-cased
    EXPECT_EQ(t().player.get(1)->name, "Pat Player");
}

// Older inits leave the names they do not carry, but the title case runs on what the model holds.
TEST_F(AssettoCorsa, InitVersions)
{
    struct Case
    {
        int version;
        const char* track;
        const char* layout;
        const char* car;
        double length;
    };
    // Version 1 sends neither track nor car, version 2 has both, and version 4 has layout and
    // length too. "kept_layout" becomes "Kept_layout" because an underscore does not start a new
    // word.
    const Case cases[] = {
        {1, "Kept Track", "Kept_layout", "Kept Car", 1000}, // underscores stay in names not sent
        {2, "Old Mill Gp", "Kept_layout", "Mp4-12C Gt3", 1000},
        {4, "Old Mill Gp", "Full Layout", "Mp4-12C Gt3", 3800.5},
    };
    for (const Case& c : cases) {
        // Set again for every case and unlike the sample, so a kept value and a sent one cannot be
        // confused.
        t().trackName = "kept TRACK";
        t().trackVar = "kept_layout";
        t().carName = "KEPT car";
        t().trackLen = 1000;
        feed(acInit(c.version));
        EXPECT_EQ(t().trackName, c.track) << c.version;
        EXPECT_EQ(t().trackVar, c.layout) << c.version;
        EXPECT_EQ(t().carName, c.car) << c.version;
        EXPECT_EQ(t().trackLen, c.length) << c.version;
        EXPECT_EQ(t().playerName, "Pat Player") << c.version;
    }
    // An absent name reads "nil", title-cased.
    json init = acInit();
    // Null entries, an empty array and a missing key all count as absent and do not refuse the
    // message. The slot name stays "nil" in lower case because driver names are not title-cased.
    init["track"] = {nullptr, nullptr, 3800.5};
    init["car"] = json::array();
    init.erase("names");
    EXPECT_EQ(feed(init), CompanionResult::Decoded);
    EXPECT_EQ(t().trackName, "Nil");
    EXPECT_EQ(t().carName, "Nil");
    EXPECT_EQ(t().player.get(1)->name, "nil");
}

// From the start, a live race: the restart rule makes the first update invalid, the second opens
// the session as starting, the third is racing.
TEST_F(AssettoCorsa, ThreeUpdateSessionLifecycle)
{
    struct Step
    {
        double timeLeft;
        int session, race;
        bool running;
        bool newSession;
    };
    // 600 has no earlier clock to compare with and counts as a restart, without a session event.
    // 599 is lower, so the session opens and its events fire; 598 moves starting on to racing.
    const Step steps[] = {
        {600, SESSION_INVALID, RACESTATE_INVALID, false, false},
        {599, SESSION_RACE, RACESTATE_STARTING, true, true},
        {598, SESSION_RACE, RACESTATE_RACING, true, false},
        {597, SESSION_RACE, RACESTATE_RACING, true, false},
    };
    for (const Step& s : steps) {
        const auto events = eventsOf(timed(s.timeLeft));
        EXPECT_EQ(events, s.newSession ? kNewSession : kUpdateOnly) << s.timeLeft;
        EXPECT_EQ(t().sessionState, s.session) << s.timeLeft;
        EXPECT_EQ(t().raceState, s.race) << s.timeLeft;
        EXPECT_EQ(t().gameState, GAME_INGAME_PLAYING) << s.timeLeft;
        EXPECT_EQ(t().sessionRunning, s.running) << s.timeLeft;
        EXPECT_EQ(t().timeLeft, s.timeLeft) << s.timeLeft;
    }
    EXPECT_EQ(hub.state().acLastTimeLeft, 597);
    // After an interface change the time left is forgotten: the first update is invalid again.
    hub.initTelemetry();
    feed(timed(500));
    EXPECT_EQ(t().sessionState, SESSION_INVALID);
}

TEST_F(AssettoCorsa, RestartWhenTheTimeLeftGoesUp)
{
    // These bring the race to racing with 12 as the last clock, so the 600 below is a rise.
    for (double left : {14.0, 13.0, 12.0}) {
        feed(timed(left));
    }
    const int id = t().sessionID;
    // A restart takes two updates: this one only invalidates the old session, and the next, with a
    // lower clock, opens the new one under the next ID.
    EXPECT_EQ(eventsOf(timed(600)), kUpdateOnly);
    EXPECT_EQ(t().sessionState, SESSION_INVALID);
    EXPECT_EQ(t().raceState, RACESTATE_INVALID);
    EXPECT_FALSE(t().sessionRunning);
    EXPECT_EQ(eventsOf(timed(599)), kNewSession);
    EXPECT_EQ(t().sessionID, id + 1);
    EXPECT_EQ(t().raceState, RACESTATE_STARTING);

    // A lap race shows no time left, but its clock still detects the restart.
    json lapRace = timed(30);
    // 30 is below the 599 before it, so this is no restart. The rise to 31 is one, although the
    // model shows -1 both times: the rule compares the raw clock, not timeLeft.
    lapRace["lap"][1] = 10;
    eventsOf(lapRace);
    EXPECT_EQ(t().timeLeft, -1);
    lapRace["lap"][0] = 31;
    eventsOf(lapRace);
    EXPECT_EQ(t().sessionState, SESSION_INVALID);
    EXPECT_EQ(t().timeLeft, -1);
}

TEST_F(AssettoCorsa, SessionTypesAndStatus)
{
    struct Step
    {
        int type, status;
        int session, race, game;
        bool newSession;
    };
    // Each row starts from the state the row above left. What counts is the session state the type
    // maps to, not the type itself: 3 to 4 and 5 to 6 open nothing. The race state moves on by
    // itself, so the first row of type 1 is already racing although it opens a session. Coming
    // back from the menu opens a session at once, with no invalid update first.
    const Step steps[] = {
        {0, 2, SESSION_INVALID, RACESTATE_INVALID, GAME_INGAME_PLAYING, false}, // the restart rule's first update
        {0, 2, SESSION_PRACTICE, RACESTATE_STARTING, GAME_INGAME_PLAYING, true},
        {1, 2, SESSION_QUALIFY, RACESTATE_RACING, GAME_INGAME_PLAYING, true}, // a new type opens a session
        {1, 3, SESSION_QUALIFY, RACESTATE_RACING, GAME_INGAME_PAUSED, false}, // paused: the game state alone
        {1, 2, SESSION_QUALIFY, RACESTATE_RACING, GAME_INGAME_PLAYING, false},
        {7, 2, SESSION_QUALIFY, RACESTATE_RACING, GAME_INGAME_PLAYING, false}, // unknown type: unchanged
        {3, 2, SESSION_TIME_ATTACK, RACESTATE_RACING, GAME_INGAME_PLAYING, true},
        {4, 2, SESSION_TIME_ATTACK, RACESTATE_RACING, GAME_INGAME_PLAYING, false},
        {5, 2, SESSION_RACE, RACESTATE_RACING, GAME_INGAME_PLAYING, true},
        {6, 2, SESSION_RACE, RACESTATE_RACING, GAME_INGAME_PLAYING, false},
        {2, 0, SESSION_INVALID, RACESTATE_INVALID, GAME_FRONT_END, false}, // off: the menu
        {2, 1, SESSION_INVALID, RACESTATE_INVALID, GAME_FRONT_END, false},
        {2, 2, SESSION_RACE, RACESTATE_STARTING, GAME_INGAME_PLAYING, true},
        {-1, 2, SESSION_INVALID, RACESTATE_RACING, GAME_INGAME_PLAYING, false},
        {2, 4, SESSION_INVALID, RACESTATE_INVALID, GAME_FRONT_END, false},
    };
    for (const Step& s : steps) {
        const std::string at = "type " + std::to_string(s.type) + " status " + std::to_string(s.status);
        // The clock is 0 in every row, so it never rises and only the first row meets the restart
        // rule.
        EXPECT_EQ(eventsOf(timed(0, s.type, s.status)), s.newSession ? kNewSession : kUpdateOnly) << at;
        EXPECT_EQ(t().sessionState, s.session) << at;
        EXPECT_EQ(t().raceState, s.race) << at;
        EXPECT_EQ(t().gameState, s.game) << at;
        // All three must hold: the paused row fails on the game state alone, the row of type -1 on
        // the session alone.
        EXPECT_EQ(t().sessionRunning,
                  s.session != SESSION_INVALID && s.race != RACESTATE_INVALID && s.game == GAME_INGAME_PLAYING)
            << at;
    }
}

TEST_F(AssettoCorsa, Flags)
{
    // Codes outside 1 to 6 give no flag. The codes are JSON so that one of them can be text: "2"
    // is read as the number.
    const std::pair<json, int> cases[] = {
        {1, FLAG_COLOUR_BLUE},      {2, FLAG_COLOUR_YELLOW},   {3, FLAG_COLOUR_BLACK}, {4, FLAG_COLOUR_WHITE},
        {5, FLAG_COLOUR_CHEQUERED}, {6, FLAG_COLOUR_BLACK},    {0, FLAG_COLOUR_NONE},  {7, FLAG_COLOUR_NONE},
        {-3, FLAG_COLOUR_NONE},     {"2", FLAG_COLOUR_YELLOW},
    };
    for (const auto& [code, flag] : cases) {
        json m = acUpdate();
        m["flag"] = code;
        feed(m);
        EXPECT_EQ(t().flag, flag) << code;
    }
    // No code above yields red, so red afterwards can only mean that the field was left alone.
    t().flag = FLAG_COLOUR_RED;
    json m = acUpdate();
    m.erase("flag");
    EXPECT_EQ(feed(m), CompanionResult::Decoded);
    EXPECT_EQ(t().flag, FLAG_COLOUR_RED); // absent: as it was
}

TEST_F(AssettoCorsa, UnitsOfSpeedAndPressure)
{
    json m = acUpdate();
    m["trans"][4] = 80.5;
    m["tyrePres"] = {26.5, 26.4, 25.0, 0};
    feed(m);
    EXPECT_EQ(t().speed, 80);
    EXPECT_EQ(t().vlSpeedKPH, 80);
    // 6.89476 turns psi into kPa: 25.0 gives the 172.369 expected below.
    EXPECT_DOUBLE_EQ(t().flKPA, 26.5 * 6.89476); // not rounded
    EXPECT_DOUBLE_EQ(t().frKPA, 26.4 * 6.89476);
    EXPECT_DOUBLE_EQ(t().rlKPA, 172.369);
    EXPECT_EQ(t().rrKPA, 0);
    // The unit is converted before the fraction is dropped; dropping it first would give 80 ×
    // 0.62137 = 49.7 and so 49. The vl field stays in km/h whatever the setting.
    hub.state().useKph = false;
    feed(m);
    EXPECT_EQ(t().speed, 50); // 80.5 x 0.62137 is just above 50
    EXPECT_EQ(t().vlSpeedKPH, 80);
    EXPECT_DOUBLE_EQ(t().vlTempAmbC, 24.5);
    EXPECT_DOUBLE_EQ(t().tempTrk, 31.2);
}

TEST_F(AssettoCorsa, LocksFromSlipUnderBraking)
{
    struct Case
    {
        double speed, throttle, brake;
        bool useKph;
        std::array<int, 4> locks;
    };
    // A wheel locks when its slip is above 0, so slips of 1, 0, -1 and 0.01 give 1, 0, 0, 1. This
    // also needs the brake above 40, a low throttle (39.9 passes, 50 does not) and a displayed
    // speed other than 0: 1.5 km/h is 0.93 mph and shows 0, 2 km/h is 1.24 mph and shows 1.
    const Case cases[] = {
        {50, 10, 80, true, {1, 0, 0, 1}},     {50, 50, 80, true, {0, 0, 0, 0}}, // on the throttle
        {50, 39.9, 40.1, true, {1, 0, 0, 1}}, {50, 10, 40, true, {0, 0, 0, 0}}, // brake not above 40
        {0.9, 10, 80, true, {0, 0, 0, 0}},                                      // standing: speed 0
        {1.5, 10, 80, false, {0, 0, 0, 0}},                                     // 0 mph
        {2, 10, 80, false, {1, 0, 0, 1}},                                       // 1 mph
    };
    for (const Case& c : cases) {
        hub.state().useKph = c.useKph;
        json m = acUpdate();
        m["trans"][4] = c.speed;
        m["inputs"][0] = c.throttle;
        m["inputs"][1] = c.brake;
        m["tyreSlip"] = {1, 0, -1, 0.01};
        feed(m);
        EXPECT_EQ((std::array<int, 4>{t().FLLock, t().FRLock, t().RLLock, t().RRLock}), c.locks)
            << c.speed << " " << c.throttle << " " << c.brake;
        EXPECT_EQ(t().flSlip, 1);
    }
    // Before version 2 neither slip nor locks are sent: both keep their values.
    t().FRLock = 1;
    // The front right lock was set by hand to a value that no case above gives it, so finding it
    // again proves that it was not written.
    feed(acUpdateOfVersion(1));
    EXPECT_EQ(t().FRLock, 1);
    EXPECT_EQ(t().flSlip, 1);
}

TEST_F(AssettoCorsa, VersionFiveAids)
{
    struct Case
    {
        const char* name;
        std::vector<double> aids; // positions 4 to 12
        bool drsEquipped, drsAllowed, drsEngaged;
        int drsUsesLeft;
        bool boostEquipped, boostActive;
        double boostAmount;
        bool pitLimiter;
    };
    // With a capacity the amount is that capacity less the figure after it, 400 - 100 = 300; with
    // a capacity of 0 the figure is taken as sent, 150. DRS or boost that is not equipped reads as
    // off and 0, even if its other positions are set.
    const Case cases[] = {
        {"boost without capacity", {1, 0, 0, 0, 0, 1, 0, 150, 0}, false, false, false, 0, true, true, 150, false},
        {"boost of a capacity", {0, 0, 0, 0, 0, 1, 400, 100, 1}, false, false, false, 0, true, false, 300, true},
        {"no boost", {1, 0, 0, 0, 0, 0, 400, 100, 0}, false, false, false, 0, false, false, 0, false},
        {"DRS", {0, 0, 1, 1, 0, 0, 0, 0, 0}, true, true, false, -1, false, false, 0, false},
        {"DRS open", {0, 0, 1, 0, 1, 0, 0, 0, 0}, true, false, true, -1, false, false, 0, false},
        {"no DRS", {0, 0, 0, 1, 1, 0, 0, 0, 0}, false, false, false, 0, false, false, 0, false},
    };
    for (const Case& c : cases) {
        // A leftover planted on purpose: the decoder must bring it back to 0 with each message.
        t().boostWaitTime = 9;
        json m = acUpdate(5);
        m["aids"] = {2, 1, 1};
        for (double a : c.aids) {
            m["aids"].push_back(a);
        }
        ASSERT_EQ(feed(m), CompanionResult::Decoded) << c.name;
        EXPECT_EQ(t().abs, 2) << c.name;
        EXPECT_TRUE(t().tractionControl) << c.name;
        EXPECT_EQ(t().drsEquipped, c.drsEquipped) << c.name;
        EXPECT_EQ(t().drsAllowed, c.drsAllowed) << c.name;
        EXPECT_EQ(t().drsEngaged, c.drsEngaged) << c.name; // aids[3] no longer counts
        EXPECT_EQ(t().drsUsesLeft, c.drsUsesLeft) << c.name;
        EXPECT_EQ(t().boostEquipped, c.boostEquipped) << c.name;
        EXPECT_EQ(t().boostActive, c.boostActive) << c.name;
        EXPECT_EQ(t().boostAmount, c.boostAmount) << c.name;
        EXPECT_EQ(t().boostWaitTime, 0) << c.name;
        EXPECT_EQ(t().pitLimiter, c.pitLimiter) << c.name;
    }

    // Before version 5: aids[3] is DRS engaged; the rest is cleared but the boost figures stay.
    t().pitLimiter = true;
    // This must survive. An update of version 5 without boost sets the amount to 0, as in the "no
    // boost" case, but an older one does not touch it.
    t().boostAmount = 12;
    json m = acUpdateOfVersion(4);
    m["aids"] = {0, 0, 1};
    feed(m);
    EXPECT_TRUE(t().drsEngaged);
    EXPECT_FALSE(t().drsEquipped);
    EXPECT_FALSE(t().drsAllowed);
    EXPECT_EQ(t().drsUsesLeft, 0);
    EXPECT_FALSE(t().pitLimiter);
    EXPECT_FALSE(t().boostEquipped);
    EXPECT_EQ(t().boostAmount, 12);
}

// Every version reads what it knows; later fields keep their values, also when an older message carries them.
TEST_F(AssettoCorsa, VersionMatrix)
{
    for (int version = 1; version <= 8; ++version) {
        for (bool trimmed : {false, true}) {
            hub.initTelemetry();
            // 9 marks a field as untouched, since the sample sends other values for these. The
            // reset before it is needed because the model would otherwise keep what the last
            // version wrote.
            t().curS2 = 9;
            t().vlTempAmbC = 9;
            t().vlFRBrakeTempC = 9;
            t().lapProgress = 9;
            t().gForceLong = 9;
            t().rlSlip = 9;
            const json m = trimmed ? acUpdateOfVersion(version) : acUpdate(version);
            const std::string at = "version " + std::to_string(version) + (trimmed ? " trimmed" : " full");
            ASSERT_EQ(feed(m), CompanionResult::Decoded) << at;
            EXPECT_EQ(t().rlSlip, version >= 2 ? 0.1 : 9) << at;
            EXPECT_EQ(t().curS2, version >= 3 ? 31.2 : 9) << at;
            EXPECT_EQ(t().vlTempAmbC, version >= 4 ? 24.5 : 9) << at;
            EXPECT_EQ(t().vlFRBrakeTempC, version >= 4 ? 418.0 : 9) << at;
            // Not seeded with 9 like its neighbours: below version 5 the amount is the 0 of the
            // reset.
            EXPECT_EQ(t().boostAmount, version >= 5 ? 300 : 0) << at;
            EXPECT_EQ(t().lapProgress, version >= 7 ? 0.02 : 9) << at;
            EXPECT_EQ(t().lapDelta, version >= 7 ? std::optional<double>(-0.25) : std::nullopt) << at;
            EXPECT_EQ(t().gForceLong, version >= 7 ? -0.3 : 9) << at;
            EXPECT_EQ(t().steering, -12.5) << at;
            EXPECT_EQ(t().dmgAero, 12) << at;
            EXPECT_EQ(t().flWear, 95) << at;
            EXPECT_EQ(t().tyreName, "Semislick") << at;
            EXPECT_EQ(t().player.get(2)->name, "") << at; // no neighbour names
        }
    }
}

} // namespace
} // namespace velkor::test
