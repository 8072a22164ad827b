/*
 * Feeds hand-built F1 2018 datagrams to the decoder through a FakeHost and checks what each one
 * leaves behind. A builder makes the bytes, host.f12018() decodes them into host.telemetry and
 * returns a DecodeResult, and side effects are read from host.events, host.signals and a
 * LogCapture. State carries over between datagrams, so order matters: a change of session replaces
 * the car records, and car data has to be sent again before it is read. Tests that need a running
 * race start from the F12018Race fixture, while the others use a fresh host and send only what
 * they need.
 */
#include "FakeHost.h"
#include "model/TelemetryJson.h"
#include "support/F12016Datagram.h"
#include "support/F12018Datagram.h"
#include "support/LogCapture.h"

#include <gtest/gtest.h>

namespace velkor::decoders {
namespace {

using namespace velkor::test;

/// A packet of every kind with the builders' defaults.
std::vector<std::byte> defaultPacket(std::uint8_t id, const F12018HeaderFields& h = {})
{
    // Ids from 7 up all end in the default branch and give Car Status, so an id the decoder does
    // not know cannot be made here; the test for id 8 builds its packet directly.
    switch (id) {
    case 0:
        return buildF12018Motion(defaultF12018Motion(), h);
    case 1:
        return buildF12018Session({}, h);
    case 2:
        return buildF12018LapData(defaultF12018Laps(), h);
    case 3:
        return buildF12018Event("SSTA", h);
    case 4:
        return buildF12018Participants(defaultF12018Participants(), 20, h);
    case 5:
        return buildF12018CarSetups(1, 5, 6, h);
    case 6:
        return buildF12018CarTelemetry(1, {}, 0, h);
    default:
        return buildF12018CarStatus(1, {}, {}, h);
    }
}

/// A race in progress: participants, the session and the timing of all 20 cars have arrived.
class F12018Race : public ::testing::Test
{
protected:
    // The laps member is declared after host, but both are initialised before this body runs, so
    // the packets below already carry the default timing.
    F12018Race()
    {
        host.f12018(buildF12018Participants(defaultF12018Participants()));
        host.f12018(buildF12018Session({}));
        host.f12018(buildF12018LapData(laps));
        // The session change of the first packets replaced the car records: fill them again.
        host.f12018(buildF12018Participants(defaultF12018Participants()));
        // After this packet every car has a name, a position and lap 3, which the tests take as
        // their starting point.
        host.f12018(buildF12018LapData(laps));
        // Drops the events caused by the setup, so a test can compare the whole list with what its
        // own packets raised.
        host.events.clear();
    }

    const Telemetry& t() const { return host.telemetry; }
    // Slots count from 1, while the arrays given to the builders count from 0: car(5) shows what
    // laps[4] sent. The pointer is not checked, so use slots 1 to 20 only.
    const PlayerRecord& car(int slot) const { return *host.telemetry.player.get(slot); }

    FakeHost host;
    std::array<F12018Lap, 20> laps = defaultF12018Laps();
};

TEST(F12018Decoder, OnlyLapDataAndEventPacketsAreUpdates)
{
    FakeHost host;
    for (std::uint8_t id = 0; id < 8; ++id) {
        SCOPED_TRACE(int(id));
        const DecodeResult result = host.f12018(defaultPacket(id));
        EXPECT_EQ(result.isUpdate, id == 2 || id == 3);
        EXPECT_TRUE(result.buttonsDisabled.has_value()) << "decoded, not refused";
    }
}

TEST(F12018Decoder, FirstDecodedPacketOfAnyKindIsInit)
{
    for (std::uint8_t id = 0; id < 8; ++id) {
        // A new host for each id, because only the first decoded packet of a host is expected to
        // be the init one.
        FakeHost host;
        EXPECT_TRUE(host.f12018(defaultPacket(id)).isInit) << int(id);
    }
}

TEST(F12018Decoder, WrongFormatIsRefusedWithTheModelUnchanged)
{
    FakeHost host;
    LogCapture log;
    host.decoder.setDevelopmentSimulator(true);
    // The dump covers the whole model as JSON, so a write to a field this test does not name still
    // shows up in the comparison.
    const std::string before = toJson(host.telemetry).dump();
    EXPECT_EQ(host.f12018(defaultPacket(2, {.format = 2017})), DecodeResult::rejected());
    EXPECT_EQ(toJson(host.telemetry).dump(), before);
    EXPECT_TRUE(log.contains("F1 2018 interface - Unknown pkt format: 2017"));
}

TEST(F12018Decoder, UnknownPacketIdIsRefusedAfterTheSessionTime)
{
    FakeHost host;
    LogCapture log;
    host.decoder.setDevelopmentSimulator(true);
    const std::string before = toJson(host.telemetry).dump();
    EXPECT_EQ(host.f12018(f12018Packet(8, {.sessionTime = 42.5f}, 25).bytes()), DecodeResult::rejected());
    EXPECT_TRUE(log.contains("F1 2018 interface - Unknown pktType: 8"));
    // The session time comes from the header and is stored before the id is looked at, so it is
    // the one field a refused packet of this kind changes.
    EXPECT_EQ(host.telemetry.elapsedTime, 42.5);
    // Puts back the value a fresh model holds, which leaves the two dumps equal unless something
    // else was written.
    host.telemetry.elapsedTime = -1;
    EXPECT_EQ(toJson(host.telemetry).dump(), before) << "nothing but the session time";
}

// A datagram too short for its kind is refused before anything is written; a longer one is decoded.
TEST(F12018Decoder, LengthDecidesBeforeAnyFieldIsWritten)
{
    for (std::uint8_t id = 0; id < 8; ++id) {
        SCOPED_TRACE(int(id));
        FakeHost host;
        LogCapture log;
        host.decoder.setDevelopmentSimulator(true);
        const std::string before = toJson(host.telemetry).dump();
        auto datagram = defaultPacket(id, {.sessionTime = 42.5f});
        const auto full = datagram;
        // One byte short is the closest a datagram can come to being accepted, so this catches a
        // length check that is off by one.
        datagram.pop_back();
        EXPECT_EQ(host.f12018(datagram), DecodeResult::rejected());
        EXPECT_EQ(host.f12018(std::span(datagram).first(20)), DecodeResult::rejected());
        // Unlike an unknown id, a short datagram does not even store its session time: 42.5 was in
        // the header, yet the dump is compared without putting anything back.
        EXPECT_EQ(toJson(host.telemetry).dump(), before);

        datagram = full;
        // The ten added bytes are zero and lie behind the last field, so the packet decodes as it
        // would at its exact length, and only the log mentions the size.
        datagram.resize(full.size() + 10);
        const DecodeResult result = host.f12018(datagram);
        EXPECT_EQ(result.isUpdate, id == 2 || id == 3);
        EXPECT_EQ(host.telemetry.elapsedTime, 42.5);
        EXPECT_TRUE(log.contains(" - unexpected packet size " + std::to_string(full.size() + 10)));
    }
}

TEST(F12018Decoder, EightBytesAreTheButtonMessage)
{
    FakeHost host;
    // The length alone tells this message from the packets with a header. It is answered with a
    // single result and passed on as one signal holding both numbers.
    EXPECT_EQ(host.f12018(buildButtonMessage(1, 202)), DecodeResult::single(true));
    EXPECT_EQ(host.signals, (std::vector<std::pair<int, int>>{{1, 202}}));
}

// The player's slot takes effect one datagram late: the packet decoders work with the slot the
// previous datagram left, then the header's index sets the next one.
TEST(F12018Decoder, PlayerIndexFromTheHeader)
{
    struct Case
    {
        std::uint8_t index;
        int carID;
        int flagged; ///< the car record marked as the player's, 0 for none
    };
    // carID is the index plus one, so 19 gives 20. Index 21 gives carID 22, for which there is no
    // car record, so no car is flagged. Index 255 counts as the first car and gives 1, not 256.
    for (const Case& c : {Case{0, 1, 1}, Case{19, 20, 20}, Case{21, 22, 0}, Case{25, 26, 0}, Case{255, 1, 1}}) {
        SCOPED_TRACE(int(c.index));
        FakeHost host;
        host.f12018(buildF12018Participants(defaultF12018Participants()));
        // The first Lap Data packet still works with slot 1, the second with the header's slot.
        host.f12018(buildF12018LapData(defaultF12018Laps(), {.playerIndex = c.index}));
        auto laps = defaultF12018Laps();
        for (F12018Lap& l : laps) {
            // The first Lap Data packet had every car on lap 3. Sending lap 4 now shows whether
            // the player's fields were taken from this packet or kept from the one before.
            l.lap = 4;
        }
        host.f12018(buildF12018LapData(laps, {.playerIndex = c.index}));
        const Telemetry& t = host.telemetry;
        EXPECT_EQ(t.carID, c.carID);
        for (int slot = 1; slot <= 20; ++slot) {
            // Checked over all 20 slots, so a flag left behind on the previous player's car fails
            // as well.
            EXPECT_EQ(t.player.get(slot)->isPlayer, slot == c.flagged) << slot;
        }
        if (c.flagged == 0) {
            EXPECT_EQ(t.lap, 3) << "no record is the player's: the player's fields keep their values";
            EXPECT_EQ(t.pos, 1);
        } else {
            EXPECT_EQ(t.lap, 4);
            EXPECT_EQ(t.pos, c.flagged);
        }
    }
}

TEST_F(F12018Race, APlayerIndexChangeShowsOneDatagramLater)
{
    host.f12018(buildF12018LapData(laps, {.playerIndex = 3}));
    EXPECT_TRUE(car(1).isPlayer);
    // carID already follows the header of this datagram (3 + 1), while the flag on the car records
    // still belongs to the slot used before.
    EXPECT_EQ(t().carID, 4);
    host.f12018(buildF12018LapData(laps, {.playerIndex = 3}));
    EXPECT_FALSE(car(1).isPlayer);
    EXPECT_TRUE(car(4).isPlayer);
    EXPECT_EQ(t().pos, 4);
}

TEST(F12018Session, SessionTypesMapToStates)
{
    struct Case
    {
        std::uint8_t type;
        int session;
        int game;
    };
    // The rows stand at both ends of each range: 1 to 4 is practice, 5 to 9 qualifying, 10 and 11
    // race, 12 time attack. 0, 13 and 255 lie outside and leave the game in the front end.
    const Case cases[] = {
        {0, SESSION_INVALID, GAME_FRONT_END},       {1, SESSION_PRACTICE, GAME_INGAME_PLAYING},
        {4, SESSION_PRACTICE, GAME_INGAME_PLAYING}, {5, SESSION_QUALIFY, GAME_INGAME_PLAYING},
        {9, SESSION_QUALIFY, GAME_INGAME_PLAYING},  {10, SESSION_RACE, GAME_INGAME_PLAYING},
        {11, SESSION_RACE, GAME_INGAME_PLAYING},    {12, SESSION_TIME_ATTACK, GAME_INGAME_PLAYING},
        {13, SESSION_INVALID, GAME_FRONT_END},      {255, SESSION_INVALID, GAME_FRONT_END},
    };
    for (const Case& c : cases) {
        for (std::uint8_t paused : {0, 1}) {
            SCOPED_TRACE(std::to_string(c.type) + (paused ? " paused" : ""));
            FakeHost host;
            host.f12018(buildF12018Session({.sessionType = c.type, .paused = paused}));
            EXPECT_EQ(host.telemetry.sessionState, c.session);
            // Pausing matters only while a session is being played; a paused packet of type 0
            // still gives the front end.
            const int game = paused && c.game == GAME_INGAME_PLAYING ? GAME_INGAME_PAUSED : c.game;
            EXPECT_EQ(host.telemetry.gameState, game);
        }
    }
}

TEST(F12018Session, FieldsAndUnits)
{
    FakeHost host;
    host.f12018(buildF12018Session({.trackTemp = -5, .airTemp = 24, .trackId = 1, .spectating = 1}));
    // A reference, so the checks after the second packet see the new values.
    const Telemetry& t = host.telemetry;
    EXPECT_EQ(t.vlTempTrkC, -5);
    EXPECT_EQ(t.tempTrk, -5);
    EXPECT_EQ(t.vlTempAmbC, 24);
    EXPECT_EQ(t.trackLen, 5793);
    EXPECT_EQ(t.trackName, "Paul Ricard (France)");
    EXPECT_EQ(t.eventDuration, 3600);
    EXPECT_TRUE(t.isSpectating);

    // The second flag switches the shown temperatures to Fahrenheit: -5 * 9 / 5 + 32 is 23, and 24
    // becomes 75.2, held as 75. The vlTemp fields stay in Celsius.
    host.decoder.setOptions(true, true, {});
    host.f12018(buildF12018Session({.trackTemp = -5, .airTemp = 24, .trackId = 255}));
    EXPECT_EQ(t.tempTrk, 23);
    EXPECT_EQ(t.tempAmb, 75);
    EXPECT_EQ(t.vlTempAmbC, 24);
    EXPECT_EQ(t.trackName, "Unknown Track 255");
    EXPECT_FALSE(t.isSpectating);
}

TEST(F12018Session, LapCountAndTimeLeftRules)
{
    struct Case
    {
        const char* name;
        F12018Session session;
        int numLaps;
        double timeLeft;
    };
    // A race uses either laps or the clock: with 5 laps the 900 seconds are dropped and timeLeft
    // is -1, with 0 laps they are kept. A count of 99 in practice stands for no limit and becomes
    // 0. Qualifying keeps both values, time trial neither.
    const Case cases[] = {
        {"race of 5 laps", {.totalLaps = 5, .sessionType = 10, .timeLeft = 900}, 5, -1},
        {"timed race", {.totalLaps = 0, .sessionType = 10, .timeLeft = 900}, 0, 900},
        {"practice with the open lap count", {.totalLaps = 99, .sessionType = 1, .timeLeft = 3600}, 0, 3600},
        {"qualifying keeps its lap count", {.totalLaps = 12, .sessionType = 5, .timeLeft = 600}, 12, 600},
        {"time trial", {.totalLaps = 3, .sessionType = 12, .timeLeft = 600}, 0, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FakeHost host;
        host.f12018(buildF12018Session(c.session, {.sessionTime = 10}));
        EXPECT_EQ(host.telemetry.numLaps, c.numLaps);
        // The time left is the value as sent; the session time of 10 in the header is not taken
        // off it.
        EXPECT_EQ(host.telemetry.timeLeft, c.timeLeft);
    }
}

TEST(F12018Session, RunsOnlyOnceTheCarsAreKnown)
{
    FakeHost host;
    host.f12018(buildF12018Session({}));
    EXPECT_FALSE(host.telemetry.sessionRunning);
    EXPECT_EQ(host.telemetry.raceState, RACESTATE_INVALID);
    // The cars become known here, but the running state is checked only after another Session
    // packet, which finds them in place.
    host.f12018(buildF12018Participants(defaultF12018Participants()));
    host.f12018(buildF12018Session({}));
    EXPECT_TRUE(host.telemetry.sessionRunning);
    EXPECT_EQ(host.telemetry.raceState, RACESTATE_RACING);
}

TEST(F12018Session, EraSurvivesInterfaceChangesAndChoosesTheNameTables)
{
    FakeHost host;
    EXPECT_EQ(host.decoder.f12018_era(), 2018);
    host.f12018(buildF12018Session({.era = 1}));
    EXPECT_EQ(host.decoder.f12018_era(), 1980);
    initTelemetry(host.telemetry, host.hub); // what an interface change does to the model
    EXPECT_EQ(host.decoder.f12018_era(), 1980);

    auto p = defaultF12018Participants();
    // An empty name makes the decoder look up the driver id, so the result shows which table is in
    // use: id 20 is a classic driver only, and the modern table falls back to "Player 20".
    p[5].name = "";
    p[5].driverId = 20;
    p[5].teamId = 3;
    // The first packet after the reset finds the states changed: the host replaces the car records.
    host.f12018(buildF12018Participants(p));
    host.f12018(buildF12018Participants(p));
    EXPECT_EQ(host.telemetry.player.get(6)->name, "Arron Barnes");
    EXPECT_EQ(host.telemetry.player.get(6)->carName, "2004 Ferarri F2004");

    // Era byte 0 goes back to 2018. The same driver and team ids are then sent again and must give
    // the modern texts.
    host.f12018(buildF12018Session({.era = 0}));
    EXPECT_EQ(host.decoder.f12018_era(), 2018);
    host.f12018(buildF12018Participants(p));
    EXPECT_EQ(host.telemetry.player.get(6)->name, "Player 20");
    EXPECT_EQ(host.telemetry.player.get(6)->carName, "2018 Williams");
}

TEST_F(F12018Race, LapDataFillsEveryCar)
{
    laps[4].penalties = 5;
    laps[4].pitStatus = 2;
    laps[4].sector = 2;
    laps[4].lapDistance = 0;
    host.f12018(buildF12018LapData(laps));
    EXPECT_EQ(t().timingCount, 20);
    for (int slot = 1; slot <= 20; ++slot) {
        EXPECT_EQ(car(slot).playerID, slot);
        EXPECT_EQ(car(slot).rp, slot);
        EXPECT_EQ(car(slot).lap, 3);
        EXPECT_EQ(car(slot).maxLap, 3);
        // The default positions equal the slots, so the running order maps each place to the slot
        // of the same number.
        EXPECT_EQ(t().raceOrder.get(slot), slot);
    }
    EXPECT_EQ(car(2).lapDist, 460);
    EXPECT_EQ(car(5).penaltySeconds, 5);
    EXPECT_TRUE(car(5).inPits);
    // Sectors are sent from 0 and kept from 1, so the 2 sent for this car becomes 3, and the
    // default 0 of car 4 becomes 1.
    EXPECT_EQ(car(5).sector, 3);
    EXPECT_FALSE(car(4).inPits);
    EXPECT_EQ(car(4).sector, 1);
}

TEST_F(F12018Race, ThePlayersTimingGoesToTheModel)
{
    laps[0].sector = 1;
    laps[0].sector1 = 28.5f;
    laps[0].currentLap = 30.25f;
    laps[0].pitStatus = 1;
    laps[0].invalid = 1;
    host.f12018(buildF12018LapData(laps));
    EXPECT_EQ(t().lap, 3);
    EXPECT_EQ(t().sector, 2);
    EXPECT_EQ(t().pos, 1);
    EXPECT_EQ(t().lastLap, 85);
    EXPECT_EQ(t().curTime, 30.25);
    EXPECT_EQ(t().curS1, 28.5);
    // The car is still in its second sector, so only the first has a time although the lap clock
    // stands at 30.25.
    EXPECT_EQ(t().curS2, 0);
    EXPECT_EQ(t().sbLapTime, 84);
    EXPECT_TRUE(t().invalid);
    EXPECT_EQ(t().pitMode, 1);
    // Distance into the lap over the track length; 5793 came with the fixture's Session packet,
    // which makes this about 0.083.
    EXPECT_DOUBLE_EQ(t().lapProgress, 480.0 / 5793);
    EXPECT_TRUE(t().vlUpdateLapChart);
}

TEST_F(F12018Race, CarTimingCompletesTheLapBefore)
{
    // A reference into the fixture's array, so each change below goes out with the next datagram.
    // The sector times must be sent while lap 3 is still running, because the packet that opens
    // lap 4 carries them as 0.
    F12018Lap& l = laps[1];
    l.sector = 1;
    l.sector1 = 28;
    host.f12018(buildF12018LapData(laps));
    l.sector = 2;
    l.sector2 = 30;
    host.f12018(buildF12018LapData(laps));
    l.lap = 4;
    l.sector = 0;
    l.sector1 = 0;
    l.sector2 = 0;
    l.lastLap = 90;
    l.bestLap = 84;
    host.f12018(buildF12018LapData(laps));
    const LapTiming& lap3 = car(2).timing.at(3);
    EXPECT_EQ(lap3.curS1, 28);
    EXPECT_EQ(lap3.curS2, 30);
    // The third sector is never sent. It is the lap time less the two sectors stored earlier: 90 -
    // 28 - 30 = 32.
    EXPECT_EQ(lap3.curS3, 32);
    EXPECT_EQ(lap3.curLapTime, 90);
    EXPECT_EQ(lap3.rp, 2);
    EXPECT_EQ(car(2).bestS3Time, 32);
    EXPECT_EQ(car(2).bestLapTime, 84);
    // The best time is taken as sent, 84, even though this lap took 90; its lap number is the lap
    // just completed.
    EXPECT_EQ(car(2).bestLap, 3);
    EXPECT_EQ(car(2).lastLapTime, 90);
    // Last lap times add up to the race time: 85.25 was counted before this test changed anything,
    // and lap 3 adds its 90.
    EXPECT_EQ(car(2).raceTime, 85.25 + 90);
}

TEST_F(F12018Race, ResultStatusMarksTheCarAndDisqualificationClearsItsBest)
{
    laps[2].resultStatus = 4;
    laps[3].resultStatus = 5;
    laps[4].resultStatus = 6;
    host.f12018(buildF12018LapData(laps));
    EXPECT_EQ(car(3).status, "DSQ");
    // The packet still carries a best lap for this car; the disqualification is what makes the
    // record show 0.
    EXPECT_EQ(car(3).bestLapTime, 0);
    EXPECT_EQ(car(3).bestLap, 0);
    EXPECT_EQ(car(4).status, "NC");
    EXPECT_EQ(car(5).status, "RET");
    EXPECT_EQ(car(6).status, "");
    laps[2].resultStatus = 2; // another status leaves the mark
    host.f12018(buildF12018LapData(laps));
    EXPECT_EQ(car(3).status, "DSQ");
    // The best time is read again from every Lap Data packet, while the mark, once set, stays
    // until something else replaces it.
    EXPECT_EQ(car(3).bestLapTime, 84.5) << "the best lap comes back once the status is gone";
}

TEST_F(F12018Race, RunningOrderAndGaps)
{
    laps[0].position = 3;
    laps[2].position = 1;
    laps[7].position = 0;   // an empty slot
    laps[8].position = 100; // beyond the running order
    host.f12018(buildF12018LapData(laps));
    // The order is indexed by place and holds slots: slots 1 and 3 have swapped places, so place 1
    // holds 3 and place 3 holds 1.
    EXPECT_EQ(t().raceOrder.get(1), 3);
    EXPECT_EQ(t().raceOrder.get(3), 1);
    EXPECT_EQ(t().raceOrder.get(8), 8) << "no entry for an empty slot";
    EXPECT_EQ(t().raceOrder.get(9), 9);
    // The gaps are written into the records by hand, since this test only checks which ones the
    // next packet copies to the player's fields.
    host.telemetry.player.get(1)->deltaAhead = 1.5;
    host.telemetry.player.get(4)->deltaAhead = 2.25;
    host.f12018(buildF12018LapData(laps));
    EXPECT_EQ(t().deltaAhead, 1.5);
    // The gap behind is the gap ahead of the next car: the player is third, place 4 belongs to
    // slot 4, and that record holds 2.25.
    EXPECT_EQ(t().deltaBehind, 2.25);

    host.f12018(buildF12018Participants(defaultF12018Participants(), 1));
    host.f12018(buildF12018LapData(laps, {.playerIndex = 0}));
    EXPECT_EQ(t().raceOrder.get(1), 1) << "with one car only the player's slot writes the order";
    // With no car behind, the gap is -1 rather than the 2.25 from before.
    EXPECT_EQ(t().deltaBehind, -1);
}

TEST_F(F12018Race, EventsStartAndEndTheSession)
{
    LogCapture log;
    DecodeResult result = host.f12018(buildF12018Event("SEND"));
    EXPECT_EQ(result.isUpdate, true);
    EXPECT_FALSE(t().sessionRunning);
    EXPECT_EQ(t().raceState, RACESTATE_FINISHED);
    EXPECT_TRUE(t().sessionEnded);
    // The session has already stopped when the second end event arrives, so the finished state is
    // not reported again and the race state falls back to invalid.
    host.f12018(buildF12018Event("SEND"));
    EXPECT_EQ(t().raceState, RACESTATE_INVALID);
    EXPECT_FALSE(t().sessionEnded);
    host.f12018(buildF12018Event("SSTA"));
    EXPECT_TRUE(t().sessionRunning);
    EXPECT_EQ(t().raceState, RACESTATE_RACING);
    result = host.f12018(buildF12018Event("FTLP"));
    EXPECT_EQ(result.isUpdate, true) << "every event counts as an update";
    EXPECT_EQ(t().raceState, RACESTATE_RACING);
    // The texts are compared letter by letter and have to match what the decoder logs.
    EXPECT_TRUE(log.contains("Session End recevied"));
    EXPECT_TRUE(log.contains("Session Start recevied"));
}

TEST_F(F12018Race, ParticipantsNameEveryCar)
{
    host.decoder.setDefaultPlayerName("Ayrton");
    auto p = defaultF12018Participants();
    // "Player" counts as no real name. The player's own car gets the configured default instead,
    // and any other car gets its driver id looked up, with "Player 4" as the fallback.
    p[0].name = "Player"; // the player's own car
    p[1].name = "";
    p[2].name = "Player";
    p[2].driverId = 4; // no row in the modern table
    p[3].teamId = 12;
    // 22 cars are announced, but the model has records for 20, so the count is limited to that.
    host.f12018(buildF12018Participants(p, 22));
    EXPECT_EQ(t().numPlayers, 20);
    EXPECT_EQ(car(1).name, "Ayrton");
    EXPECT_EQ(car(2).name, "Valtteri Bottas");
    EXPECT_EQ(car(3).name, "Player 4");
    EXPECT_EQ(car(4).name, "R\u00c4IKK\u00d6NEN") << "a name the game sends is used as sent";
    EXPECT_EQ(car(4).carName, "Classic Team 12");
    EXPECT_EQ(car(5).carName, "2018 RedBull");
    EXPECT_EQ(t().carName, "2018 Mercedes");
    EXPECT_TRUE(car(1).isPlayer);

    host.decoder.setOptions(true, false, {.useAsciiStrings = true});
    host.f12018(buildF12018Participants(p));
    // Each byte outside ASCII becomes a dot. The two accented letters take two bytes each in
    // UTF-8, which gives two dots for each of them.
    EXPECT_EQ(car(4).name, "R..IKK..NEN");
}

// A new session in the middle of the stream: the car records are replaced and filled again.
TEST_F(F12018Race, SessionChangeMidStreamReplacesTheCarRecords)
{
    // Stops here if the fixture did not fill the records, because the empty name checked below
    // would then prove nothing.
    ASSERT_EQ(car(2).name, "BOTTAS");
    const DecodeResult result = host.f12018(buildF12018Session({.sessionType = 5}));
    EXPECT_TRUE(result.isInit);
    EXPECT_EQ(result.isUpdate, false);
    EXPECT_EQ(host.eventTypes(), (std::vector<std::string>{"SessionChangePending", "SessionChange"}));
    EXPECT_EQ(t().sessionState, SESSION_QUALIFY);
    // The records are replaced by the very packet that brings the new session type, so names are
    // missing until the next Participants packet.
    EXPECT_EQ(car(2).name, "");
    EXPECT_FALSE(t().sessionEnded);
    host.f12018(buildF12018Participants(defaultF12018Participants()));
    host.f12018(buildF12018LapData(laps));
    EXPECT_EQ(car(2).name, "BOTTAS");
    EXPECT_EQ(car(2).rp, 2);
    EXPECT_EQ(host.events.size(), 2u) << "the same session again changes nothing";
}

TEST_F(F12018Race, RestartOfTheSessionClockInvalidatesTheStates)
{
    host.f12018(buildF12018LapData(laps, {.sessionTime = 500}));
    host.events.clear();
    // The session time running backwards, from 500 to 2, is all that marks the restart; the timing
    // data is the same as in the packet before.
    host.f12018(buildF12018LapData(laps, {.sessionTime = 2}));
    EXPECT_EQ(host.eventTypes(), (std::vector<std::string>{"SessionChangePending", "SessionChange"}));
    EXPECT_EQ(t().sessionState, SESSION_INVALID);
    EXPECT_EQ(t().raceState, RACESTATE_INVALID);
}

TEST_F(F12018Race, FinishRulesFollowTheLapCountOrTheClock)
{
    // Only the player's row goes past the lap count. The other 19 cars are still on lap 3, and the
    // session ends all the same.
    laps[0].lap = 6; // past the 5 laps
    host.f12018(buildF12018LapData(laps));
    EXPECT_EQ(t().raceState, RACESTATE_FINISHED);
    EXPECT_EQ(t().flag, FLAG_COLOUR_CHEQUERED);
    EXPECT_TRUE(t().sessionEnded);
}

} // namespace
} // namespace velkor::decoders
