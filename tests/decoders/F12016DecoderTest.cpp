/*
 * Feeds built F1 2016 datagrams to the decoder and checks the model it fills. One table covers the
 * field groups, each case changing a few fields of a default datagram and checking the outcome. A
 * fixture then plays short sequences of laps and sectors to check how times reach the lap records,
 * the bests and the running display. The first datagram of a session makes the host replace the
 * car records, so checks on a car need at least one datagram more. The decoder also carries state
 * from one datagram to the next, so the order of the steps matters.
 */
#include "FakeHost.h"
#include "support/F12016Datagram.h"
#include "support/LogCapture.h"

#include <gtest/gtest.h>

#include <functional>

namespace velkor::decoders {
namespace {

using test::buildF12016;
using test::F12016Fields;

// One row of the table: set changes the default datagram, and check looks at the model and at the
// record of car 1 after decoding.
struct FieldGroupCase
{
    const char* group;
    std::function<void(F12016Fields&)> set;
    std::function<void(const Telemetry&, const PlayerRecord& car)> check;
    // Rows that leave out the last two members get km/h and Celsius. The mph row needs only a
    // false, while the Fahrenheit row must repeat true for km/h to reach the second flag.
    bool useKph = true;
    bool useDegF = false;
};

// Every field group of the datagram, laid out at the game's offsets, lands in its model field.
TEST(F12016Decoder, EveryFieldGroupLandsInItsModelField)
{
    // Many rows have an empty set function, so their expected numbers come from the defaults in
    // F12016Fields. Changing a default there means changing the rows here.
    const FieldGroupCase cases[] = {
        {"world position and lap distance", [](F12016Fields&) {},
         [](const Telemetry& t, const PlayerRecord& car) {
             EXPECT_EQ(car.x, 100.5);
             EXPECT_EQ(car.y, 2.25);
             EXPECT_EQ(car.z, -300.75);
             EXPECT_EQ(car.lapDist, 480.25);
             // Progress is a fraction of the lap, the car's distance divided by the track length,
             // and not a percentage.
             EXPECT_DOUBLE_EQ(t.lapProgress, 480.25 / 5793.0);
             EXPECT_EQ(t.lapDist, 0) << "the model-level lap distance is not this format's";
         }},
        {"speed in km/h", [](F12016Fields&) {},
         [](const Telemetry& t, const PlayerRecord&) {
             EXPECT_EQ(t.speed, 180);
             EXPECT_EQ(t.vlSpeedKPH, 180);
         }},
        {"speed in mph", [](F12016Fields&) {},
         [](const Telemetry& t, const PlayerRecord&) {
             // The datagram holds 50 m/s, which is 180 km/h or 111.8 mph, shown as 112. The km/h
             // field keeps 180 whatever unit is chosen.
             EXPECT_EQ(t.speed, 112);
             EXPECT_EQ(t.vlSpeedKPH, 180);
         },
         false},
        {"heading", [](F12016Fields& f) { f.headingX = 1, f.headingZ = 0; },
         [](const Telemetry& t, const PlayerRecord&) { EXPECT_DOUBLE_EQ(t.orientation, -90); }},
        {"ride heights", [](F12016Fields&) {},
         [](const Telemetry& t, const PlayerRecord&) {
             // The four wheels are sent in the order rear left, rear right, front left, front
             // right. The values 11 to 14 all differ, so a swapped wheel would show up.
             EXPECT_EQ(t.rlRideHeight, 11);
             EXPECT_EQ(t.rrRideHeight, 12);
             EXPECT_EQ(t.flRideHeight, 13);
             EXPECT_EQ(t.frRideHeight, 14);
         }},
        {"pedals, steering and gear", [](F12016Fields& f) { f.brake = 0.5f, f.clutch = 0.25f, f.gear = 0; },
         [](const Telemetry& t, const PlayerRecord&) {
             // Pedals become percentages, so 0.5 gives 50. Steering also changes its sign, which
             // the next row shows with -0.37 becoming 37, and gear 0 becomes -1.
             EXPECT_EQ(t.throttle, 80);
             EXPECT_EQ(t.steering, -38);
             EXPECT_EQ(t.brake, 50);
             EXPECT_EQ(t.clutch, 25);
             EXPECT_EQ(t.gear, -1);
         }},
        {"steering to the left", [](F12016Fields& f) { f.steering = -0.37f; },
         [](const Telemetry& t, const PlayerRecord&) { EXPECT_EQ(t.steering, 37); }},
        {"wheel lock", [](F12016Fields& f) { f.wheelSpeedFL = 0.5f, f.wheelSpeedRR = 0.9f, f.brake = 0.2f; },
         [](const Telemetry& t, const PlayerRecord&) {
             // A wheel turning at 0.5 or 0.9 while the car moves at 50 m/s counts as locked when
             // the brake is at 0.2. The next row lowers the brake to 0.1, and the same slow wheel
             // is no longer reported.
             EXPECT_EQ(t.FLLock, 1);
             EXPECT_EQ(t.FRLock, 0);
             EXPECT_EQ(t.RLLock, 0);
             EXPECT_EQ(t.RRLock, 1);
         }},
        {"no lock without braking", [](F12016Fields& f) { f.wheelSpeedFL = 0.5f, f.brake = 0.1f; },
         [](const Telemetry& t, const PlayerRecord&) { EXPECT_EQ(t.FLLock, 0); }},
        {"rear wheel spin", [](F12016Fields& f) { f.wheelSpeedRL = 51.5f, f.wheelSpeedRR = 51.0f; },
         [](const Telemetry& t, const PlayerRecord&) {
             // 51.5 is 1.5 m/s faster than the car's 50 and counts as spin. The limit itself, 1
             // m/s, does not.
             EXPECT_EQ(t.rlSlip, 1);
             EXPECT_EQ(t.rrSlip, 0) << "exactly 1 m/s faster is no spin";
             EXPECT_EQ(t.flSlip, 0);
             EXPECT_EQ(t.frSlip, 0);
         }},
        {"lap, rpm and position count from 0", [](F12016Fields& f) { f.lap = 0, f.position = 0; },
         [](const Telemetry& t, const PlayerRecord& car) {
             // The datagram counts laps and positions from 0 and the model from 1, so two zeros
             // must come out as lap 1 and position 1.
             EXPECT_EQ(t.lap, 1);
             EXPECT_EQ(car.lap, 1);
             EXPECT_EQ(car.maxLap, 1);
             EXPECT_EQ(t.pos, 1);
             EXPECT_EQ(car.rp, 1);
             EXPECT_EQ(t.rpm, 10000);
         }},
        {"stored energy", [](F12016Fields&) {},
         [](const Telemetry& t, const PlayerRecord&) {
             EXPECT_FALSE(t.boostEquipped);
             EXPECT_TRUE(t.boostActive);
             // The amount is the stored energy as a percentage of the maximum, while boostActive
             // depends on whether there is stored energy.
             EXPECT_DOUBLE_EQ(t.boostAmount, 50);
             EXPECT_EQ(t.boostWaitTime, 0);
         }},
        {"stored energy with no maximum", [](F12016Fields& f) { f.ersMax = 0; },
         [](const Telemetry& t, const PlayerRecord&) {
             // With a maximum of 0 there is nothing to divide by, so the amount is 0, yet the
             // stored energy still makes the boost active.
             EXPECT_TRUE(t.boostActive);
             EXPECT_EQ(t.boostAmount, 0);
         }},
        {"no stored energy", [](F12016Fields& f) { f.ersStored = 0; },
         [](const Telemetry& t, const PlayerRecord&) {
             EXPECT_FALSE(t.boostActive);
             EXPECT_EQ(t.boostAmount, 0);
         }},
        {"DRS open while not allowed", [](F12016Fields& f) { f.drsOpen = 1, f.drsAllowed = 0; },
         [](const Telemetry& t, const PlayerRecord&) {
             EXPECT_TRUE(t.drsEquipped);
             EXPECT_TRUE(t.drsEngaged);
             // An open DRS is reported as allowed even though the datagram says it is not, so the
             // model never shows it engaged and forbidden at once.
             EXPECT_TRUE(t.drsAllowed);
             EXPECT_EQ(t.drsUsesLeft, -1);
         }},
        {"DRS closed and not allowed", [](F12016Fields& f) { f.drsOpen = 0.5f, f.drsAllowed = 0.9f; },
         [](const Telemetry& t, const PlayerRecord&) {
             // Values of 0.5 and 0.9 both count as off, so these fields must not be read as true
             // merely for being other than 0.
             EXPECT_FALSE(t.drsEngaged);
             EXPECT_FALSE(t.drsAllowed);
         }},
        {"aids, fuel and pits", [](F12016Fields& f) { f.antiLockBrakes = 2.7f, f.inPits = 1; },
         [](const Telemetry& t, const PlayerRecord& car) {
             EXPECT_TRUE(t.tractionControl);
             // The fraction is cut off and not rounded, so 2.7 gives 2.
             EXPECT_EQ(t.abs, 2);
             EXPECT_EQ(t.fuelLevel, 42.5);
             EXPECT_EQ(t.fuelCap, 105);
             EXPECT_TRUE(car.inPits);
         }},
        {"brake temperatures in C", [](F12016Fields&) {},
         [](const Telemetry& t, const PlayerRecord&) {
             EXPECT_EQ(t.vlRLBrakeTempC, 126);
             EXPECT_EQ(t.rlBrakeTemp, 126);
             EXPECT_EQ(t.vlRRBrakeTempC, 136);
             EXPECT_EQ(t.vlFLBrakeTempC, 146);
             EXPECT_EQ(t.vlFRBrakeTempC, 156);
         }},
        {"brake temperatures in F", [](F12016Fields&) {},
         [](const Telemetry& t, const PlayerRecord&) {
             // 126 C is 258.8 F, which would round to 259, so the expected 258 depends on how the
             // decoder converts. The Celsius field beside it does not change with the chosen unit.
             EXPECT_EQ(t.rlBrakeTemp, 258);
             EXPECT_EQ(t.vlRLBrakeTempC, 126);
             EXPECT_EQ(t.oilTemp, 284); // 140 C
         },
         true, true},
        {"tyre pressures from psi", [](F12016Fields&) {},
         [](const Telemetry& t, const PlayerRecord&) {
             // One psi is 6.89476 kPa, so 21 psi is about 144.79 kPa.
             EXPECT_DOUBLE_EQ(t.rlKPA, 21 * 6.89476);
             EXPECT_DOUBLE_EQ(t.rrKPA, 21.5 * 6.89476);
             EXPECT_DOUBLE_EQ(t.flKPA, 22 * 6.89476);
             EXPECT_DOUBLE_EQ(t.frKPA, 22.5 * 6.89476);
         }},
        {"team", [](F12016Fields&) {},
         [](const Telemetry& t, const PlayerRecord&) { EXPECT_EQ(t.carName, "Ferrari"); }},
        {"team outside the list", [](F12016Fields& f) { f.team = 13; },
         [](const Telemetry& t, const PlayerRecord&) { EXPECT_EQ(t.carName, ""); }},
        {"team that is not whole", [](F12016Fields& f) { f.team = 1.5f; },
         [](const Telemetry& t, const PlayerRecord&) { EXPECT_EQ(t.carName, ""); }},
        {"race length and track length", [](F12016Fields& f) { f.trackLength = 5793.1232f; },
         [](const Telemetry& t, const PlayerRecord&) {
             EXPECT_EQ(t.numLaps, 5);
             // The track length is kept to three decimals, so 5793.1232 becomes 5793.123.
             EXPECT_DOUBLE_EQ(t.trackLen, 5793.123);
         }},
        {"rev limit and gears", [](F12016Fields&) {},
         [](const Telemetry& t, const PlayerRecord&) {
             EXPECT_EQ(t.maxRPM, 12000);
             EXPECT_EQ(t.numGears, 8);
         }},
        {"rev limit and gears of 0 keep the previous values", [](F12016Fields& f) { f.maxRpm = 0, f.numGears = -2; },
         [](const Telemetry& t, const PlayerRecord&) {
             // A rev limit of 0 and a negative number of gears are both ignored, and the model
             // keeps the 8000 and 6 it held before.
             EXPECT_EQ(t.maxRPM, 8000);
             EXPECT_EQ(t.numGears, 6);
         }},
        {"session type 0", [](F12016Fields& f) { f.sessionType = 0; },
         [](const Telemetry& t, const PlayerRecord&) {
             EXPECT_EQ(t.sessionState, SESSION_TIME_ATTACK);
             EXPECT_EQ(t.gameState, GAME_INGAME_PLAYING);
         }},
        {"session type 1", [](F12016Fields& f) { f.sessionType = 1; },
         [](const Telemetry& t, const PlayerRecord&) { EXPECT_EQ(t.sessionState, SESSION_PRACTICE); }},
        {"session type 2", [](F12016Fields& f) { f.sessionType = 2.9f; },
         [](const Telemetry& t, const PlayerRecord&) { EXPECT_EQ(t.sessionState, SESSION_QUALIFY); }},
        {"session type 3", [](F12016Fields&) {},
         [](const Telemetry& t, const PlayerRecord&) { EXPECT_EQ(t.sessionState, SESSION_RACE); }},
        {"track", [](F12016Fields&) {},
         [](const Telemetry& t, const PlayerRecord&) { EXPECT_EQ(t.trackName, "Monza (Italy)"); }},
        {"track 21", [](F12016Fields& f) { f.trackNumber = 21; },
         [](const Telemetry& t, const PlayerRecord&) { EXPECT_EQ(t.trackName, "(unused)"); }},
        {"track 22", [](F12016Fields& f) { f.trackNumber = 22; },
         [](const Telemetry& t, const PlayerRecord&) { EXPECT_EQ(t.trackName, ""); }},
        {"track -1", [](F12016Fields& f) { f.trackNumber = -1; },
         [](const Telemetry& t, const PlayerRecord&) { EXPECT_EQ(t.trackName, ""); }},
        {"flag green", [](F12016Fields&) {},
         [](const Telemetry& t, const PlayerRecord&) { EXPECT_EQ(t.flag, FLAG_COLOUR_GREEN); }},
        {"flag blue", [](F12016Fields& f) { f.flag = 2; },
         [](const Telemetry& t, const PlayerRecord&) { EXPECT_EQ(t.flag, FLAG_COLOUR_BLUE); }},
        {"flag yellow", [](F12016Fields& f) { f.flag = 3; },
         [](const Telemetry& t, const PlayerRecord&) { EXPECT_EQ(t.flag, FLAG_COLOUR_YELLOW); }},
        {"flag red", [](F12016Fields& f) { f.flag = 4; },
         [](const Telemetry& t, const PlayerRecord&) { EXPECT_EQ(t.flag, FLAG_COLOUR_RED); }},
        {"flag out of the list", [](F12016Fields& f) { f.flag = 5; },
         [](const Telemetry& t, const PlayerRecord&) { EXPECT_EQ(t.flag, FLAG_COLOUR_NONE); }},
        {"gauges follow the engine speed", [](F12016Fields&) {},
         [](const Telemetry& t, const PlayerRecord&) {
             // These are the values for an engine speed of 10000 rpm, which the default datagram
             // carries.
             EXPECT_EQ(t.oilKPA, 400);
             EXPECT_EQ(t.waterKPA, 330);
             EXPECT_EQ(t.fuelKPA, 200);
             EXPECT_EQ(t.vlOilTempC, 140);
             EXPECT_EQ(t.vlWaterTempC, 125);
             EXPECT_EQ(t.oilTemp, 140);
             EXPECT_EQ(t.waterTemp, 125);
         }},
        {"the player's car and fixed values", [](F12016Fields&) {},
         [](const Telemetry& t, const PlayerRecord& car) {
             // The name is the default player name set on the decoder in the loop below.
             EXPECT_EQ(car.name, "Ayrton");
             EXPECT_EQ(car.playerID, 1);
             EXPECT_TRUE(car.isPlayer);
             EXPECT_EQ(car.midSessionPos, -1);
             EXPECT_EQ(car.maxLap, 3);
             EXPECT_EQ(car.sector, 1);
             EXPECT_EQ(t.carID, 1);
             EXPECT_EQ(t.numPlayers, 1);
             EXPECT_EQ(t.timingCount, 1);
             EXPECT_EQ(t.raceOrder.get(1), 1);
             EXPECT_TRUE(t.sessionRunning);
             EXPECT_TRUE(t.vlUpdateLapChart);
             EXPECT_EQ(t.gForceLat, 0) << "not written by this format";
             EXPECT_EQ(t.timeLeft, -1) << "not written by this format";
         }},
    };
    // A new host for each row keeps the decoder's memory and the model of one row from affecting
    // the next.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.group);
        test::FakeHost host;
        host.decoder.setDefaultPlayerName("Ayrton");
        // Must come before the first datagram, because the units are applied while decoding.
        host.decoder.setOptions(c.useKph, c.useDegF, {});
        F12016Fields fields;
        c.set(fields);
        const auto datagram = buildF12016(fields);
        // The first datagram opens the session, and the host replaces the car records then; the
        // second one fills them.
        host.f12016(datagram);
        const DecodeResult result = host.f12016(datagram);
        EXPECT_EQ(result.isUpdate, true);
        // Car 1 is looked up only after the second datagram, since the first one makes the host
        // replace the records.
        c.check(host.telemetry, *host.telemetry.player.get(1));
    }
}

TEST(F12016Decoder, RevLimitAndGearChangesAreLoggedOnce)
{
    test::FakeHost host;
    test::LogCapture log;
    const auto datagram = buildF12016({});
    host.f12016(datagram);
    host.f12016(datagram);
    // Counted over both datagrams: the first reports the change, and the second carries the same
    // value and must add no line.
    EXPECT_EQ(std::count(log.lines.begin(), log.lines.end(), "Vehicle Max RPM = 12000"), 1);
    EXPECT_EQ(std::count(log.lines.begin(), log.lines.end(), "Vehicle Num Gears = 8"), 1);
}

// One datagram in short form. Lap and sector count from 0 as in the datagram, and the times are in
// seconds, with 0 for a sector or lap that has no time yet. The rows below fill the members by
// position, so their order must stay.
struct LapStep
{
    float lap;
    float sector;
    float lapTime;
    float s1;
    float s2;
    float lastLap;
};

// Keeps one host for the whole test, so the lap records and the decoder's memory build up over
// several calls of drive.
class F12016LapTiming : public ::testing::Test
{
protected:
    // The first datagram opens the practice session; the host then replaces the car records.
    F12016LapTiming() { drive({{0, 0, 1, 0, 0, 0}}); }

    // Sends one datagram per step, in order. Fields that a step does not name keep their defaults,
    // including the race clock, which therefore stays the same and cannot restart the session.
    void drive(std::initializer_list<LapStep> steps)
    {
        for (const LapStep& s : steps) {
            F12016Fields f;
            f.lap = s.lap;
            f.sector = s.sector;
            f.lapTime = s.lapTime;
            f.sector1Time = s.s1;
            f.sector2Time = s.s2;
            f.lastLapTime = s.lastLap;
            f.sessionType = 1; // practice: no finish rule interference at lap 6
            // A race length of 0 leaves the finish rule with no last lap to compare against.
            f.totalLaps = 0;
            host.f12016(buildF12016(f));
        }
    }
    // Looks the record up on each call, because a record taken before the session opened would no
    // longer be the current one.
    const PlayerRecord& car() { return *host.telemetry.player.get(1); }

    test::FakeHost host;
};

TEST_F(F12016LapTiming, FirstLapShowsTheRunningTimeAsFirstSector)
{
    drive({{0, 0, 12.3456f, 0, 0, 0}});
    // Times are cut to milliseconds and not rounded, as 12.3456 would otherwise give 12.346.
    EXPECT_DOUBLE_EQ(host.telemetry.curS1, 12.345);
    EXPECT_EQ(host.telemetry.curS2, 0);
    EXPECT_EQ(host.telemetry.curS3, 0);
    EXPECT_DOUBLE_EQ(host.telemetry.curTime, 12.345);
}

TEST_F(F12016LapTiming, SectorsAndLapsFillTheRecordsAndBests)
{
    // Each step closes something: the second brings the first sector time, the third brings the
    // second sector time, and the last brings the full lap time, which completes lap 2.
    drive({
        {1, 0, 5, 0, 0, 0},           // lap 2, sector 1 (lap 1 had no time)
        {1, 1, 30, 28.5f, 0, 0},      // sector 2
        {1, 2, 60, 28.5f, 30.25f, 0}, // sector 3
        {2, 0, 1, 0, 0, 91.5f},       // lap 3 begins: lap 2 took 91.5 s
    });
    const Telemetry& t = host.telemetry;
    const LapTiming& lap2 = car().timing.at(2);
    EXPECT_DOUBLE_EQ(lap2.curS1, 28.5);
    EXPECT_DOUBLE_EQ(lap2.curS2, 30.25);
    // The datagram has no time for the third sector, so it is what remains of the lap: 91.5 -
    // (28.5 + 30.25) = 32.75.
    EXPECT_DOUBLE_EQ(lap2.curS3, 91.5 - 58.75);
    EXPECT_DOUBLE_EQ(lap2.curLapTime, 91.5);
    EXPECT_EQ(lap2.rp, 4);
    EXPECT_DOUBLE_EQ(car().lastLapTime, 91.5);
    // Lap 2 is the only lap with a time, so it sets the best lap, and its sectors become the best
    // sectors as well.
    EXPECT_DOUBLE_EQ(car().bestLapTime, 91.5);
    EXPECT_EQ(car().bestLap, 2);
    EXPECT_DOUBLE_EQ(car().bestLapS1Time, 28.5);
    EXPECT_DOUBLE_EQ(car().bestLapS3Time, 32.75);
    EXPECT_DOUBLE_EQ(car().bestS1Time, 28.5);
    EXPECT_DOUBLE_EQ(car().bestS2Time, 30.25);
    EXPECT_DOUBLE_EQ(car().bestS3Time, 32.75);
    EXPECT_DOUBLE_EQ(t.curS1, 1);
    EXPECT_EQ(t.curS2, 0);
    // During the first sector of lap 3 the display still shows the third sector of lap 2, while
    // the second sector is already back to 0.
    EXPECT_DOUBLE_EQ(t.curS3, 32.75);
    EXPECT_EQ(t.lastLap, 0) << "lastLap is the car's last lap before this datagram's timing";
    EXPECT_FALSE(car().timing.at(3).invalid);

    drive({{2, 0, 2, 0, 0, 91.5f}});
    // The reference t follows the host's model, so it shows the new value without being fetched
    // again.
    EXPECT_DOUBLE_EQ(t.lastLap, 91.5);
}

TEST_F(F12016LapTiming, RunningSectorsShowInTheModel)
{
    drive({{1, 1, 30, 28.5f, 0, 0}});
    EXPECT_DOUBLE_EQ(host.telemetry.curS1, 28.5);
    // The running sector is the lap time less the finished sectors: 30 - 28.5 = 1.5 here, and 60 -
    // 28.5 - 30.25 = 1.25 in the third sector below.
    EXPECT_DOUBLE_EQ(host.telemetry.curS2, 1.5);
    EXPECT_EQ(host.telemetry.curS3, 0);
    drive({{1, 2, 60, 28.5f, 30.25f, 0}});
    EXPECT_DOUBLE_EQ(host.telemetry.curS3, 1.25);
    EXPECT_EQ(host.telemetry.sector, 3);
}

TEST_F(F12016LapTiming, JoiningInTheLastSectorShowsTheLapTimeAsFirstSector)
{
    // The first sector time is 0 although the car is in the third sector, as for someone who
    // joined during the lap. The split cannot be worked out, so the model shows sector 1 with the
    // whole 70.25 s, while the car's record keeps the real sector 3.
    drive({{1, 2, 70.25f, 0, 29.75f, 0}});
    EXPECT_EQ(host.telemetry.sector, 1);
    EXPECT_EQ(car().sector, 3);
    EXPECT_DOUBLE_EQ(host.telemetry.curS1, 70.25);
    EXPECT_EQ(host.telemetry.curS2, 0);
    EXPECT_EQ(host.telemetry.curS3, 0);
}

TEST(F12016Decoder, FinishRuleAppliesPastTheLastLapInAnySession)
{
    test::FakeHost host;
    F12016Fields f;
    // Practice is chosen to show that the rule is not limited to races.
    f.sessionType = 1;
    f.totalLaps = 5;
    f.lap = 5; // lap 6
    host.f12016(buildF12016(f));
    f.raceTime += 1; // the first datagram starts the race clock instead
    host.f12016(buildF12016(f));
    EXPECT_EQ(host.telemetry.raceState, RACESTATE_FINISHED);
    EXPECT_EQ(host.telemetry.flag, FLAG_COLOUR_CHEQUERED);
    // Lap index 4 is lap 5, the last one of five, which is still being driven. The state must
    // return to RACING, so the finish is worked out anew from each datagram and does not stick.
    f.lap = 4;
    f.raceTime += 1;
    host.f12016(buildF12016(f));
    EXPECT_EQ(host.telemetry.raceState, RACESTATE_RACING);
}

} // namespace
} // namespace velkor::decoders
