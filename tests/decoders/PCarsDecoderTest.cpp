/*
 * Feeds hand-built Project CARS datagrams to the decoder and checks what arrives in the shared
 * Telemetry model, the log and the recorded events. Tests fill a field struct, have it built into
 * bytes and pass it to host.pcars or host.pcars2, two entry points whose wheel lock and new
 * session rules differ. The decoder remembers earlier packets, so the order of decode calls within
 * a test matters. Per-car values need a further packet after the one that opens a session, and
 * refused packets are expected to change nothing.
 */
#include "PCarsHost.h"
#include "model/TelemetryJson.h"
#include "support/F12016Datagram.h"
#include "support/LogCapture.h"
#include "support/PCarsDatagram.h"

#include <gtest/gtest.h>

#include <numbers>

namespace velkor::decoders {
namespace {

using test::buildPCarsTelemetry;
using test::PCarsTelemetryFields;

// GoogleTest constructs a new fixture object for each test, so no remembered session, race state
// or log line carries over from one test to the next.
class PCarsTest : public ::testing::Test
{
protected:
    DecodeResult decode(const PCarsTelemetryFields& f) { return host.pcars(buildPCarsTelemetry(f)); }
    /// The first packet opens the session, whose reset takes its car data with it; the second one stays.
    void decodeTwice(const PCarsTelemetryFields& f)
    {
        decode(f);
        decode(f);
    }

    test::LogCapture log;
    test::PCarsHost host;
    // Must stay below host: members are initialised in declaration order and this reference binds
    // to a part of host.
    Telemetry& t = host.telemetry;
};

TEST_F(PCarsTest, TelemetryFields)
{
    decodeTwice({});
    EXPECT_EQ(t.gameState, GAME_INGAME_PLAYING);
    EXPECT_EQ(t.sessionState, SESSION_RACE);
    EXPECT_EQ(t.carID, 2);
    EXPECT_TRUE(t.playerCarUpdated);
    EXPECT_TRUE(log.contains("Player is car id 2"));
    EXPECT_EQ(t.numPlayers, 4);
    EXPECT_TRUE(t.sessionRunning);
    EXPECT_EQ(t.sessionID, 1);
    EXPECT_EQ(t.throttle, 100);
    // The raw value is a signed byte scaled by 100 / 127, so -128 gives -100.8, which ends up at
    // -101, one past the full-lock value on the other side.
    EXPECT_EQ(t.steering, -101);
    EXPECT_EQ(t.raceState, RACESTATE_RACING);
    EXPECT_EQ(t.numLaps, 10);
    // Times are cut to whole milliseconds, towards minus infinity.
    EXPECT_NEAR(t.sbLapTime, 81.234, 1e-9);
    EXPECT_NEAR(t.curTime, 12.345, 1e-9);
    EXPECT_NEAR(t.curSplit, -0.124, 1e-9);
    EXPECT_NEAR(t.timeLeft, 600.5, 1e-9);
    EXPECT_NEAR(t.curS1, 27.1, 1e-9);
    EXPECT_NEAR(t.worldS3Time, 25.1, 1e-9);
    EXPECT_EQ(t.flag, FLAG_COLOUR_GREEN);
    EXPECT_EQ(t.flagReason, 2);
    EXPECT_EQ(t.pitMode, 0);
    EXPECT_EQ(t.pitSchedule, 1);
    EXPECT_EQ(t.vlOilTempC, 100);
    EXPECT_EQ(t.oilTemp, 100);
    EXPECT_EQ(t.oilKPA, 400);
    EXPECT_EQ(t.waterTemp, 90);
    EXPECT_EQ(t.fuelKPA, 300);
    EXPECT_TRUE(t.engineRunning);
    EXPECT_EQ(t.abs, 1);
    EXPECT_FALSE(t.headlights);
    EXPECT_EQ(t.fuelCap, 80);
    EXPECT_EQ(t.fuelLevel, 40);
    EXPECT_EQ(t.speed, 180);
    EXPECT_EQ(t.vlSpeedKPH, 180);
    EXPECT_EQ(t.rpm, 7000);
    EXPECT_EQ(t.maxRPM, 8500);
    EXPECT_TRUE(log.contains("Vehicle Max RPM = 8500"));
    EXPECT_EQ(t.gear, 4);
    EXPECT_EQ(t.numGears, 6);
    EXPECT_FALSE(log.contains("Vehicle Num Gears")) << "6 is already the model's";
    // The packet holds radians and the model degrees: -0.5 rad is about -28.65.
    EXPECT_NEAR(t.orientation, -0.5 * 180 / std::numbers::pi, 1e-6);
    EXPECT_DOUBLE_EQ(t.gForceLat, 1.02);
    EXPECT_DOUBLE_EQ(t.gForceLong, 1.02);
    EXPECT_EQ((std::vector<double>{t.flSlip, t.frSlip, t.rlSlip, t.rrSlip}), (std::vector<double>{1, 2, 0, 13}));
    EXPECT_EQ((std::vector<int>{t.FLLock, t.FRLock, t.RLLock, t.RRLock}), (std::vector<int>{0, 0, 0, 0}));
    EXPECT_EQ((std::vector<double>{t.flTemp, t.rrTemp, t.vlRRTempC}), (std::vector<double>{80, 95, 95}));
    EXPECT_EQ((std::vector<double>{t.flGrip, t.frGrip, t.rlGrip, t.rrGrip}), (std::vector<double>{100, 50, 0, 20}));
    EXPECT_EQ((std::vector<double>{t.flWear, t.frWear, t.rlWear, t.rrWear}), (std::vector<double>{0, 1, 10, 100}));
    EXPECT_EQ((std::vector<double>{t.flBrakeTemp, t.rrBrakeTemp, t.vlFRBrakeTempC}),
              (std::vector<double>{400, 310, 410}));
    EXPECT_FLOAT_EQ(float(t.rrRideHeight), 0.08f);
    EXPECT_EQ((std::vector<double>{t.flKPA, t.rrKPA}), (std::vector<double>{170, 173}));
    EXPECT_EQ(t.torque, 400);
    // Power is derived from torque and engine speed: 400 * 7000 / 7120.656 is about 393.2.
    EXPECT_DOUBLE_EQ(t.hp, 400.0 * 7000 / 7120.656);
    EXPECT_EQ(t.tempAmb, 22);
    EXPECT_EQ(t.vlTempTrkC, 31);
    EXPECT_NEAR(t.trackLen, 3890.407, 1e-9);
    // The viewed car (slot 2) gives the player's lap, sector, position and progress.
    EXPECT_DOUBLE_EQ(t.lapProgress, 1100 / t.trackLen);
    EXPECT_EQ(t.lap, 3);
    EXPECT_EQ(t.sector, 2);
    // The default cars run in reverse slot order, so slot 2 of 4 is in position 4 - 2 + 1 = 3.
    EXPECT_EQ(t.pos, 3);
    EXPECT_TRUE(t.player.get(2)->isPlayer);
    EXPECT_FALSE(t.player.get(2)->inPits);
    EXPECT_EQ(t.fWing, 3);
    EXPECT_EQ(t.rWing, 7);
}

TEST_F(PCarsTest, MphFahrenheitAndPitsAndButtons)
{
    // With these options the speed comes out in mph and the temperatures in Fahrenheit.
    host.decoder.setOptions(false, true, {});
    PCarsTelemetryFields f;
    f.pitMode = 2;
    f.joyPad = 0x1234;
    f.crashState = 0xA3;
    f.dPad = 0x05;
    decodeTwice(f);
    // 180 km/h is about 111.8 mph, so the speed is rounded, not cut.
    EXPECT_EQ(t.speed, 112);
    EXPECT_EQ(t.oilTemp, 212);
    // The Celsius copy ignores the unit option, while oilTemp above follows it: 100 * 9 / 5 + 32 =
    // 212.
    EXPECT_EQ(t.vlOilTempC, 100);
    // 22 degrees Celsius is 71.6 Fahrenheit; the fraction is dropped here, unlike for the speed.
    EXPECT_EQ(t.tempAmb, 71);
    EXPECT_TRUE(t.player.get(2)->inPits);
    EXPECT_EQ(t.JoyPad, 0x1234u);
    // Only the upper half of the crash state byte belongs to the buttons: 0xA3 >> 4 is 0x0A.
    EXPECT_EQ(t.JoyPad2, 0x0Au);
    EXPECT_EQ(t.DPad, 0x05u);
}

TEST_F(PCarsTest, PackedValuesAndLimits)
{
    // The first row of members goes into the packet, from gearByte to torque; the rest is what the
    // model must hold afterwards.
    struct Case
    {
        std::uint8_t gearByte;
        std::int8_t steering, viewed, count;
        float remaining, torque;
        int gear, numGears, steeringPercent, carID, numPlayers;
        double timeLeft, hp;
    };
    const Case cases[] = {
        {0xF3, 127, -1, 60, 100000.5f, 0, 3, 6, 100, 1, 56, -1, 0},
        {0x6F, 0, 56, 3, 99999.0f, -5, -1, 6, 0, 1, 3, 99999, 0},
        {0x85, -1, 0, 2, 10.0f, 100, 5, 8, -1, 1, 2, 10, 100.0 * 7000 / 7120.656},
    };
    // The cases share one host, so a value that a packet does not replace is still the one left by
    // the case before.
    for (const Case& c : cases) {
        PCarsTelemetryFields f;
        // One byte carries both numbers: 0x85 is gear 5 in the low half and 8 gears in the high
        // half. A low half of 15 stands for gear -1, and a high half of 15 leaves the gear count
        // at 6.
        f.gear = c.gearByte & 0x0F;
        f.numGears = c.gearByte >> 4;
        f.steering = c.steering;
        f.viewedIndex = c.viewed;
        f.numParticipants = c.count;
        f.times[6] = c.remaining;
        f.torque = c.torque;
        decode(f);
        EXPECT_EQ(t.gear, c.gear);
        EXPECT_EQ(t.numGears, c.numGears);
        // -1 must stay -1: -1 * 100 / 127 is -0.79, which cutting towards zero would turn into 0.
        EXPECT_EQ(t.steering, c.steeringPercent);
        // Viewed indexes count from 0, so 0 is car 1. The values -1 and 56 lie outside the 56
        // slots and also end at car 1.
        EXPECT_EQ(t.carID, c.carID);
        // A count of 60 is limited to the 56 cars a packet has room for.
        EXPECT_EQ(t.numPlayers, c.numPlayers);
        // 99999 seconds is still accepted, whereas 100000.5 is reported as -1.
        EXPECT_EQ(t.timeLeft, c.timeLeft);
        // Zero or negative torque gives no power, never a negative figure.
        EXPECT_DOUBLE_EQ(t.hp, c.hp);
    }
    EXPECT_TRUE(log.contains("Vehicle Num Gears = 8"));
}

TEST_F(PCarsTest, WheelLockRuleDependsOnTheGame)
{
    PCarsTelemetryFields f;
    // Wheel speed and slip point at different wheels on purpose, so the result shows which of the
    // two a game's rule reads.
    f.wheelSpeed = {0, 0, -50, -50};
    f.tyreSlip = {0, 10, 10, 0};
    f.brake = 60;
    decodeTwice(f);
    // Here the two standing wheels count as locked, whatever their slip.
    EXPECT_EQ((std::vector<int>{t.FLLock, t.FRLock, t.RLLock, t.RRLock}), (std::vector<int>{1, 1, 0, 0}));
    f.build = 1100;
    host.pcars2(buildPCarsTelemetry(f));
    // Here the two slipping wheels count as locked, although the rear one is turning and the
    // standing front left one is left out.
    EXPECT_EQ((std::vector<int>{t.FLLock, t.FRLock, t.RLLock, t.RRLock}), (std::vector<int>{0, 1, 1, 0}));
    // The brake is a byte: 51 / 255 is exactly 20 percent, and the limit has to be exceeded. The
    // 60 used above is 23.5 percent.
    f.brake = 51; // 20 percent is not enough
    host.pcars2(buildPCarsTelemetry(f));
    EXPECT_EQ(t.FRLock, 0);
}

TEST_F(PCarsTest, RefusedDatagramsLeaveTheModelUnchanged)
{
    decodeTwice({});
    host.decoder.setDevelopmentSimulator(true);
    // The whole model is compared as text, so a change to any serialised field by a refused packet
    // shows up at the end.
    const std::string before = toJson(t).dump();
    struct Case
    {
        std::vector<std::byte> datagram;
        const char* line; // nullptr: no line at all
    };
    PCarsTelemetryFields build0, build1245, kind3;
    build0.build = 0;
    build1245.build = 1245;
    kind3.kind = 3;
    auto shortTelemetry = buildPCarsTelemetry({});
    shortTelemetry.pop_back();
    auto stringsAsTelemetry = buildPCarsTelemetry({});
    stringsAsTelemetry.resize(1028); // long enough for kind 2, not for kind 0
    test::PCarsStringsFields strings;
    auto shortStrings = test::buildPCarsStrings(strings);
    shortStrings.resize(1346);
    // The raw bytes 0xDE 0x04 are build 1246, low byte first, and the third byte is the packet
    // kind. Two bytes therefore end before the kind and are dropped silently, while three get as
    // far as the length check for kind 2.
    const Case cases[] = {
        {{}, nullptr},
        {test::bytesOf({0xDE, 0x04}), nullptr},
        {buildPCarsTelemetry(build0), nullptr},
        {buildPCarsTelemetry(build1245),
         "Unexpected mBuildVersionNumber 1245, PCARS1 build should be between 1140 and 1246 (as of sept 2017)"},
        {buildPCarsTelemetry(kind3), "Process Unknown Type: 3"},
        {shortTelemetry, "PCARS interface - packet kind 0 of 1366 bytes is shorter than its layout, packet ignored"},
        {stringsAsTelemetry,
         "PCARS interface - packet kind 0 of 1028 bytes is shorter than its layout, packet ignored"},
        {shortStrings, "PCARS interface - packet kind 1 of 1346 bytes is shorter than its layout, packet ignored"},
        {test::bytesOf({0xDE, 0x04, 0x02}),
         "PCARS interface - packet kind 2 of 3 bytes is shorter than its layout, packet ignored"},
    };
    for (const Case& c : cases) {
        // Cleared per case, because the log must hold exactly the one expected line and not merely
        // contain it.
        log.lines.clear();
        EXPECT_EQ(host.pcars(c.datagram), DecodeResult::rejected()) << c.datagram.size();
        if (c.line) {
            EXPECT_EQ(log.lines, std::vector<std::string>{c.line});
        } else {
            // front() is evaluated only when the expectation fails, and then the list has at least
            // one line, so it is not called on an empty list.
            EXPECT_TRUE(log.lines.empty()) << log.lines.front();
        }
    }
    EXPECT_EQ(toJson(t).dump(), before);
    EXPECT_TRUE(host.alerts.empty());
}

TEST_F(PCarsTest, StringsPacketsAlwaysAskForAFreshStart)
{
    decodeTwice({});
    // The session is already open, so this is the contrast to the strings packets below, which ask
    // for a fresh start each time.
    EXPECT_FALSE(decode({}).isInit);
    EXPECT_EQ(host.pcars(test::buildPCarsStrings({})), (DecodeResult{true, true, false}));
    EXPECT_EQ(host.pcars(test::buildPCarsAdditionalStrings(16, {})), (DecodeResult{true, true, false}));
    EXPECT_EQ(host.pcars(test::buildButtonMessage(0, 200)), DecodeResult::single(true));
}

TEST_F(PCarsTest, NewSessionOnlyWhenRacingOrStartingInAnotherSession)
{
    PCarsTelemetryFields f;
    f.sessionState = SESSION_PRACTICE;
    f.raceState = RACESTATE_INVALID;
    decode(f);
    EXPECT_TRUE(host.events.empty()) << "not yet racing";
    f.raceState = RACESTATE_RACING;
    decode(f);
    EXPECT_TRUE(host.events.empty()) << "racing in the session already seen";
    f.sessionState = SESSION_QUALIFY;
    EXPECT_TRUE(decode(f).isInit);
    EXPECT_EQ(host.eventTypes(), (std::vector<std::string>{"SessionChangePending", "SessionChange"}));
    // Emptied so that the later checks see only events raised from here on.
    host.events.clear();
    f.raceState = RACESTATE_FINISHED;
    decode(f);
    EXPECT_TRUE(t.sessionEnded);
    f.sessionState = SESSION_INVALID;
    f.raceState = RACESTATE_STARTING;
    decode(f);
    EXPECT_TRUE(host.events.empty()) << "an invalid session is no new session";
    // The race state is still starting; the change from an invalid to a valid session is what
    // triggers the events and clears sessionEnded.
    f.sessionState = SESSION_RACE;
    decode(f);
    EXPECT_EQ(host.eventTypes(), (std::vector<std::string>{"SessionChangePending", "SessionChange"}));
    EXPECT_FALSE(t.sessionEnded);
}

TEST_F(PCarsTest, OnTheProjectCars2PortOnlyAFreshStartIsANewSession)
{
    PCarsTelemetryFields f;
    f.build = 1100;
    f.raceState = RACESTATE_RACING;
    host.pcars2(buildPCarsTelemetry(f));
    EXPECT_TRUE(host.events.empty()) << "the remembered -1 is neither invalid nor finished";
    f.sessionState = SESSION_QUALIFY;
    host.pcars2(buildPCarsTelemetry(f));
    EXPECT_TRUE(host.events.empty()) << "a change of session state alone";
    // The session state stays at qualifying throughout, so the events can come only from the step
    // from an invalid or finished race state to starting.
    for (const int before : {RACESTATE_INVALID, RACESTATE_DNF}) {
        f.raceState = static_cast<std::uint8_t>(before);
        host.pcars2(buildPCarsTelemetry(f));
        f.raceState = RACESTATE_STARTING;
        host.pcars2(buildPCarsTelemetry(f));
        EXPECT_EQ(host.eventTypes(), (std::vector<std::string>{"SessionChangePending", "SessionChange"})) << before;
        host.events.clear();
    }
}

TEST_F(PCarsTest, CarCountZeroOrNegative)
{
    decodeTwice({});
    const std::string before = toJson(t).dump();
    PCarsTelemetryFields f;
    f.numParticipants = 0;
    // A marker in slot 1: with a count of 0 this car must not be read.
    f.participants[0].x = 999;
    decode(f);
    EXPECT_TRUE(t.sessionRunning);
    EXPECT_EQ(t.sessionID, 1);
    for (int slot = 1; slot <= 4; ++slot) {
        EXPECT_EQ(t.player.get(slot)->rp, 4 - slot + 1) << "no slot changes";
        EXPECT_EQ(t.raceOrder.get(4 - slot + 1), slot);
    }
    f.numParticipants = -1;
    decode(f);
    // The negative count is passed on as it is, and unlike 0 it closes the session, while the car
    // records still keep their values.
    EXPECT_EQ(t.numPlayers, -1);
    EXPECT_FALSE(t.sessionRunning);
    EXPECT_EQ(t.sessionID, 0);
    EXPECT_EQ(t.player.get(1)->rp, 4);
    EXPECT_NE(toJson(t).dump(), before);
}

} // namespace
} // namespace velkor::decoders
