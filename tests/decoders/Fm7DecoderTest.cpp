/*
 * Feeds built FM7 datagrams to the decoder and compares the model, the fired events, the signals
 * and the log with fixed expectations. Tests start from a default datagram, change the fields they
 * are about, send it through the fixture's decode and read the outcome from the host. The decoder
 * keeps state between datagrams, so the order of the decode calls matters: the first one opens the
 * session and drops the car records, and a check on lasting car data needs at least one more.
 */
#include "FakeHost.h"
#include "model/TelemetryJson.h"
#include "support/F12016Datagram.h"
#include "support/Fm7Datagram.h"
#include "support/LogCapture.h"

#include <gtest/gtest.h>

namespace velkor::decoders {
namespace {

using test::buildFm7;
using test::Fm7Fields;

class Fm7Test : public ::testing::Test
{
protected:
    DecodeResult decode(const Fm7Fields& f) { return decode(buildFm7(f)); }
    DecodeResult decode(const std::vector<std::byte>& datagram)
    {
        return host.decoder.processStructFM7(datagram, host.telemetry);
    }
    /// The first datagram opens the session, whose reset takes its car data with it; the second one stays.
    void decodeTwice(const Fm7Fields& f)
    {
        decode(f);
        decode(f);
    }

    // Built before host and destroyed after it, so the capture spans the decoder's whole life.
    test::LogCapture log;
    test::FakeHost host;
    // Must follow host, since it is bound to that member when the fixture is built.
    Telemetry& t = host.telemetry;
};

TEST_F(Fm7Test, FieldsAndUnits)
{
    decodeTwice({});
    EXPECT_EQ(t.maxRPM, 8000);
    EXPECT_EQ(t.rpm, 6700);
    EXPECT_EQ(t.shiftIndicator, 50);
    EXPECT_DOUBLE_EQ(t.gForceLat, 1.02);
    EXPECT_DOUBLE_EQ(t.gForceLong, -1.02);
    // Narrowed to float because the datagram carries singles: 0.1 sent as a single and widened
    // again is not the double 0.1.
    EXPECT_FLOAT_EQ(float(t.flSlip), 0.1f);
    EXPECT_FLOAT_EQ(float(t.rrSlip), 0.4f);
    EXPECT_EQ(t.carName, "Car 2215");
    EXPECT_EQ(t.carClass, "Class 4");
    EXPECT_EQ(t.speed, 180);
    EXPECT_EQ(t.vlSpeedKPH, 180);
    EXPECT_DOUBLE_EQ(t.hp, 134.102);
    EXPECT_FLOAT_EQ(float(t.torque), 350.5f);
    // Celsius values are floored, not rounded: 210 F is 98.9 C and gives 98, 190 F is 87.8 C and
    // gives 87.
    EXPECT_EQ((std::vector<double>{t.vlFLTempC, t.vlFRTempC, t.vlRLTempC, t.vlRRTempC}),
              (std::vector<double>{93, 98, 82, 87}));
    EXPECT_EQ((std::vector<double>{t.flTemp, t.frTemp, t.rlTemp, t.rrTemp}), (std::vector<double>{93, 98, 82, 87}));
    EXPECT_EQ(t.fuelLevel, 75);
    EXPECT_EQ(t.fuelCap, 75);
    EXPECT_FLOAT_EQ(float(t.lapDist), 1234.5f);
    EXPECT_FLOAT_EQ(float(t.lastLap), 95.5f);
    EXPECT_FLOAT_EQ(float(t.curTime), 12.25f);
    EXPECT_FLOAT_EQ(float(t.elapsedTime), 250.5f);
    EXPECT_EQ(t.pbLapTime, 0);
    EXPECT_EQ(t.lap, 3);
    EXPECT_EQ(t.pos, 3);
    EXPECT_EQ(t.throttle, 100);
    EXPECT_EQ(t.brake, 0);
    EXPECT_EQ(t.steering, -100);
    EXPECT_EQ(t.gear, 4);
    EXPECT_FALSE(t.handbrake);
    // What the format lacks is made up: session, track, gauges from the engine speed.
    EXPECT_TRUE(t.sessionRunning);
    EXPECT_EQ(t.sessionState, SESSION_RACE);
    EXPECT_EQ(t.raceState, RACESTATE_RACING);
    EXPECT_EQ(t.gameState, GAME_INGAME_PLAYING);
    EXPECT_EQ(t.trackName, "");
    EXPECT_EQ(t.trackLen, 0);
    EXPECT_EQ(t.timeLeft, -1);
    EXPECT_EQ(t.sector, 1);
    EXPECT_EQ(t.numPlayers, 1);
    EXPECT_EQ(t.timingCount, 1);
    EXPECT_EQ(t.carID, 1);
    EXPECT_EQ(t.raceOrder.get(1), 1);
    EXPECT_EQ(t.oilKPA, 268);
    EXPECT_EQ(t.waterKPA, 221);
    EXPECT_EQ(t.fuelKPA, 134);
    EXPECT_EQ(t.vlOilTempC, 133);
    EXPECT_EQ(t.vlWaterTempC, 123);
    EXPECT_EQ(t.oilTemp, 133);
    EXPECT_EQ((std::vector<int>{t.FLLock, t.FRLock, t.RLLock, t.RRLock}), (std::vector<int>{0, 0, 0, 0}));

    // The format describes one car, which is kept in slot 1; the slot's player ID and the race
    // order agree with that.
    const PlayerRecord& car = *t.player.get(1);
    EXPECT_EQ(car.playerID, 1);
    EXPECT_FLOAT_EQ(float(car.x), 100.25f);
    EXPECT_FLOAT_EQ(float(car.y), -3.5f);
    EXPECT_FLOAT_EQ(float(car.z), 2000.75f);
    EXPECT_FLOAT_EQ(float(car.lapDist), 1234.5f);
    EXPECT_EQ(car.rp, 3);
    EXPECT_EQ(car.lap, 3);
    EXPECT_EQ(car.maxLap, 3);
    EXPECT_EQ(car.sector, 1);
    EXPECT_TRUE(car.isPlayer);
    EXPECT_EQ(car.name, t.playerName);
    EXPECT_FLOAT_EQ(float(car.raceTime), 250.5f);
    EXPECT_EQ(car.timing.count(3), 1u) << "the current lap's record is made";
    // Untouched by this format.
    EXPECT_EQ(t.flag, FLAG_COLOUR_NONE);
    EXPECT_EQ(t.curS1, 0);
    EXPECT_EQ(t.lapProgress, -1);
}

TEST_F(Fm7Test, MphAndFahrenheit)
{
    host.decoder.setOptions(false, true, {});
    decodeTwice({});
    EXPECT_EQ(t.speed, 112);
    // The options change the display fields only: the vl fields stay in km/h and Celsius, so 180
    // km/h stands beside a speed of 112 mph.
    EXPECT_EQ(t.vlSpeedKPH, 180);
    EXPECT_EQ((std::vector<double>{t.flTemp, t.frTemp, t.rlTemp, t.rrTemp}), (std::vector<double>{200, 210, 180, 190}));
    EXPECT_EQ(t.vlFLTempC, 93);
    EXPECT_EQ(t.oilTemp, 271); // 133 C
}

TEST_F(Fm7Test, ShiftLightOverTheLastThousandRpmBelowTheRedline)
{
    // With a maximum of 8000 the expected values lie on a line from 6200 (0) to 7200 (100): 6950
    // is 750 into the range, so 75. The rows at 6199 and 8100 check that the result is held at 0
    // and 100 outside it. One decode for each row is enough, as the session reset leaves this
    // field alone.
    for (const auto& [rpm, expected] : {std::pair{7200.0f, 100.0},
                                        {8100.0f, 100.0},
                                        {6700.0f, 50.0},
                                        {6200.0f, 0.0},
                                        {6199.0f, 0.0},
                                        {6950.0f, 75.0}}) {
        Fm7Fields f;
        f.rpm = rpm;
        decode(f);
        EXPECT_DOUBLE_EQ(t.shiftIndicator, expected) << rpm;
    }
}

TEST_F(Fm7Test, PedalsSteeringGearAndLocks)
{
    struct Case
    {
        std::uint8_t throttle;
        std::int8_t steer;
        double expectedThrottle, expectedSteering;
    };
    // Throttle is scaled from 0..255 and steering from -127..127. 128 / 255 is 50.2 % and gives
    // 50, while 1 / 255 is 0.4 % and gives 0. Steering of -1 is -0.8 % and gives -1, which cutting
    // toward zero would turn into 0.
    for (const Case& c : {Case{255, -127, 100, -100}, Case{128, 127, 50, 100}, Case{0, -1, 0, -1}, Case{1, 0, 0, 0}}) {
        Fm7Fields f;
        f.throttle = c.throttle;
        f.steer = c.steer;
        decode(f);
        EXPECT_EQ(t.throttle, c.expectedThrottle);
        EXPECT_EQ(t.steering, c.expectedSteering);
    }
    Fm7Fields f;
    // The datagram has no gear count to compare with here, so numGears is the highest gear seen so
    // far: 7 stays when gear 3 follows.
    f.gear = 7;
    decode(f);
    EXPECT_EQ(t.numGears, 7);
    f.gear = 3;
    decode(f);
    EXPECT_EQ(t.numGears, 7) << "never falls until the model is reset";

    // The order is front left, front right, rear left, rear right. A wheel standing still while
    // the car moves counts as locked, so the two left wheels give 1.
    f.wheelSpeed = {0.0f, 30.0f, 0.0f, 30.0f};
    decode(f);
    EXPECT_EQ((std::vector<int>{t.FLLock, t.FRLock, t.RLLock, t.RRLock}), (std::vector<int>{1, 0, 1, 0}));
    // 0.2 m/s is 0.72 km/h, floored to 0. A standing car has no locked wheels, although the wheel
    // speeds are still those set above.
    f.speed = 0.2f; // 0 km/h after the floor
    decode(f);
    EXPECT_EQ(t.FLLock, 0);
    f.handbrake = 1;
    decode(f);
    EXPECT_TRUE(t.handbrake);
}

TEST_F(Fm7Test, ColdTyresAndFuelCapacity)
{
    Fm7Fields f;
    f.tyreTempF = {0, 0, 0, 0};
    f.fuel = 0.5f;
    decode(f);
    EXPECT_EQ(t.fuelCap, 60) << "a reset capacity above the level stays";
    // The two kinds of temperature field part here: 0 F is -17.8 C, floored to -18 in the vl
    // field, while the display fields show 0.
    EXPECT_EQ((std::vector<double>{t.flTemp, t.rrTemp, t.vlFLTempC}), (std::vector<double>{0, 0, -18}));
    // A level of 75 is above the capacity of 60 and raises it; the fall to 50 afterwards must not
    // lower it again.
    f.fuel = 0.75f;
    decode(f);
    f.fuel = 0.5f;
    decode(f);
    EXPECT_EQ(t.fuelLevel, 50);
    EXPECT_EQ(t.fuelCap, 75);
}

TEST_F(Fm7Test, CompletedLapIsRecordedOnceAndBestLapKept)
{
    // Opens the session first, so that the lap recorded by the next datagram is not lost with the
    // reset.
    decode(Fm7Fields{});
    Fm7Fields f;
    f.bestLap = 94.25f;
    decode(f);
    PlayerRecord& car = *t.player.get(1);
    // The datagram is on lap 3, so its last lap time of 95.5 belongs to lap 2.
    const LapTiming& lap2 = car.timing.at(2);
    EXPECT_FLOAT_EQ(float(lap2.curLapTime), 95.5f);
    EXPECT_EQ(lap2.rp, 3);
    EXPECT_FALSE(car.bUpdateGapToLeader) << "asked for, and answered by the race statistics";
    EXPECT_TRUE(t.vlUpdateLapChart);
    EXPECT_FLOAT_EQ(float(car.lastLapTime), 95.5f);
    EXPECT_FLOAT_EQ(float(car.bestLapTime), 94.25f);
    EXPECT_EQ(car.bestLap, 2);
    EXPECT_EQ(car.midSessionPos, -1);

    // Cleared by hand, because only a new record would set it again. The next datagram differs in
    // its current lap time but repeats the last lap of 95.5, so nothing is recorded.
    t.vlUpdateLapChart = false;
    f.currentLap = 20.0f;
    decode(f);
    EXPECT_FALSE(t.vlUpdateLapChart) << "only the first record of a lap time counts";
}

TEST_F(Fm7Test, ARaceOverThreeLapsNeverEndsOnItsOwn)
{
    // The format sends neither a lap count nor a time left: nothing says when the race is over.
    struct Step
    {
        std::uint16_t lap; // counted from 0
        float lastLap;
        float raceTime;
    };
    // Race time at each change of lap is the sum of the laps so far: 90, then 90 + 91 = 181, then
    // 181 + 92 = 273. The second step on a lap repeats the last lap time, which must not count as
    // another lap.
    const Step stream[] = {{0, 0, 5}, {0, 0, 60}, {1, 90, 90}, {1, 90, 150}, {2, 91, 181}, {2, 91, 240}, {3, 92, 273}};
    Fm7Fields f;
    for (const Step& step : stream) {
        f.lap = step.lap;
        f.lastLap = step.lastLap;
        f.raceTime = step.raceTime;
        f.currentLap = step.raceTime - 90 * step.lap;
        decode(f);
        EXPECT_FALSE(t.player.get(1)->finished) << "lap " << step.lap + 1 << " at " << step.raceTime;
    }
    const PlayerRecord& car = *t.player.get(1);
    EXPECT_EQ(t.numLapsTimedRace, 0);
    EXPECT_FALSE(log.contains("Timed Race time exceeded"));
    EXPECT_EQ(car.lap, 4);
    // Taken on the line after lap 3: the game's race time is the sum of the three lap times.
    EXPECT_EQ(car.raceTime, 273);
    EXPECT_EQ(car.timing.at(1).curLapTime + car.timing.at(2).curLapTime + car.timing.at(3).curLapTime, 273);
    EXPECT_EQ(car.finishOnLap, 0);
}

TEST_F(Fm7Test, JoiningMidSessionFollowsThePosition)
{
    decode(Fm7Fields{});
    Fm7Fields f;
    // On lap 3 without a last lap time the car has joined midway. Until a lap is completed
    // midSessionPos follows the position, here from 3 to 2; with a recorded lap it is -1.
    f.lastLap = 0; // no completed lap seen yet
    decode(f);
    EXPECT_EQ(t.player.get(1)->midSessionPos, 3);
    f.position = 2;
    decode(f);
    EXPECT_EQ(t.player.get(1)->midSessionPos, 2);
}

TEST_F(Fm7Test, RaceOffChangesNothingAndIsStillAnUpdate)
{
    decodeTwice({});
    const std::string before = toJson(t).dump();
    Fm7Fields off;
    off.raceOn = 0;
    // Differs from the engine speed already in the model, so reading on past the race flag would
    // show up in the dump.
    off.rpm = 1234;
    const DecodeResult result = decode(off);
    EXPECT_EQ(result, (DecodeResult{false, true, false}));
    EXPECT_EQ(toJson(t).dump(), before);
}

TEST_F(Fm7Test, OtherLengthsAreRefusedAndOnlyTheOldFormatLogsInEveryBuild)
{
    decodeTwice({});
    const std::string before = toJson(t).dump();
    auto datagram = buildFm7({});
    // A full datagram is 311 bytes. Of the wrong lengths, 232 logs at once, while 310 and 312 stay
    // silent until the development simulator is switched on. None of them touches the model.
    EXPECT_EQ(decode(std::vector<std::byte>(datagram.begin(), datagram.begin() + 232)), DecodeResult::rejected());
    EXPECT_EQ(log.lines.back(), "Unsupported protocol detected, 232, OLD packet version!");
    log.lines.clear();
    EXPECT_EQ(decode(std::vector<std::byte>(datagram.begin(), datagram.end() - 1)), DecodeResult::rejected());
    datagram.push_back(std::byte{0});
    EXPECT_EQ(decode(datagram), DecodeResult::rejected());
    EXPECT_TRUE(log.lines.empty());
    host.decoder.setDevelopmentSimulator(true);
    decode(datagram);
    EXPECT_EQ(log.lines.back(), "Unexpected packet size detected, 312, possibly newer packet version!");
    EXPECT_EQ(toJson(t).dump(), before);

    // A speed that cannot be a whole number comes only from a broken datagram.
    auto broken = buildFm7({});
    // Little-endian bytes of the single 0x7FC00000, a quiet NaN, written over the speed. The
    // length is right, so the refusal has to come from the value.
    broken[244] = std::byte{0x00};
    broken[245] = std::byte{0x00};
    broken[246] = std::byte{0xC0};
    broken[247] = std::byte{0x7F};
    EXPECT_EQ(decode(broken), DecodeResult::rejected());
    EXPECT_EQ(toJson(t).dump(), before);
}

TEST_F(Fm7Test, ButtonMessageComesBeforeTheFormat)
{
    EXPECT_EQ(decode(test::buildButtonMessage(1, 202)), DecodeResult::single(true));
    EXPECT_EQ(host.signals, (std::vector<std::pair<int, int>>{{1, 202}}));
}

TEST_F(Fm7Test, RaceTimeFallingBackRestartsTheSession)
{
    Fm7Fields f;
    f.raceTime = 100;
    // Two datagrams settle the session at 100 s, and the events of opening it are cleared so that
    // those checked below come from the restart.
    decodeTwice(f);
    host.events.clear();
    f.raceTime = 20;
    EXPECT_TRUE(decode(f).isInit);
    EXPECT_TRUE(log.contains("Elapsed time has reset, triggering session restarted. 20 is less than 99"));
    EXPECT_EQ(t.raceState, RACESTATE_INVALID);
    EXPECT_EQ(t.sessionState, SESSION_INVALID);
    EXPECT_EQ(host.eventTypes(), (std::vector<std::string>{"SessionChangePending", "SessionChange"}));
    host.events.clear();
    // The restart left the session and race states invalid. The next ordinary datagram sets them
    // again, which is a change of session in itself and fires the same two events a second time.
    f.raceTime = 20.5f;
    EXPECT_TRUE(decode(f).isInit) << "race and racing come back";
    EXPECT_EQ(host.eventTypes(), (std::vector<std::string>{"SessionChangePending", "SessionChange"}));
    EXPECT_EQ(t.sessionState, SESSION_RACE);
    host.events.clear();

    f.raceTime = 100;
    decode(f);
    // 75 is below the last race time too, yet nothing fires: a fall alone does not make a restart
    // this far into the race.
    f.raceTime = 75;
    decode(f);
    EXPECT_TRUE(host.events.empty()) << "a fall of 25 s after 30 s is no restart";
    EXPECT_EQ(t.numLaps, 0);
}

} // namespace
} // namespace velkor::decoders
