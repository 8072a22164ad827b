/*
 * Checks the F1 2018 packets that hold data per car: motion, set-ups, telemetry and status. The
 * fixture first sends Participants, Session and Lap Data, because the decoder has to know the
 * player's slot before it can copy that car's values into the model-level fields. Tests then build
 * one packet from defaults, change what matters and read host.telemetry. Some results combine
 * packets: wheel lock needs pedals from an earlier packet, DRS permission needs the telemetry
 * packet, and tyre names need the era of the Session packet.
 */
#include "FakeHost.h"
#include "support/F12018Datagram.h"
#include "support/LogCapture.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace velkor::decoders {
namespace {

using namespace velkor::test;

/// A race whose player is slot 1, marked so by a Lap Data packet.
class F12018Cars : public ::testing::Test
{
protected:
    F12018Cars()
    {
        // The first packet opens the session and has the car records replaced, so Lap Data comes
        // last: a player mark set earlier would be lost.
        host.f12018(buildF12018Participants(defaultF12018Participants()));
        host.f12018(buildF12018Session({}));
        host.f12018(buildF12018LapData(defaultF12018Laps()));
    }

    // Returned as writable because some tests plant values in the model that would otherwise come
    // from another packet.
    Telemetry& t() { return host.telemetry; }
    // Takes a slot counted from 1, not the car index of the packet.
    const PlayerRecord& car(int slot) { return *host.telemetry.player.get(slot); }

    FakeHost host;
};

TEST(F12018Motion, BeforeAnyTimingItWritesPositionsButNoGForces)
{
    FakeHost host;
    // The first packet of the run opens the session, and the host then replaces the car records.
    host.f12018(buildF12018Motion(defaultF12018Motion()));
    // This second packet fills the new records.
    host.f12018(buildF12018Motion(defaultF12018Motion()));
    for (int slot = 1; slot <= 20; ++slot) {
        EXPECT_EQ(host.telemetry.player.get(slot)->x, 10.0 * (slot - 1));
        EXPECT_EQ(host.telemetry.player.get(slot)->y, 1);
        EXPECT_EQ(host.telemetry.player.get(slot)->z, -5.0 * (slot - 1));
    }
    // Positions belong to the cars, but g-forces are the player's alone, and without Lap Data no
    // slot is marked as the player.
    EXPECT_EQ(host.telemetry.gForceLat, 0);
    EXPECT_EQ(host.telemetry.gForceLong, 0);
}

TEST_F(F12018Cars, MotionGivesThePlayersGForces)
{
    // Index 4 moves the player to slot 5, so the g-forces must come from the fifth record. The
    // later packets have to carry the same index in their header.
    host.f12018(buildF12018LapData(defaultF12018Laps(), {.playerIndex = 4}));
    host.f12018(buildF12018LapData(defaultF12018Laps(), {.playerIndex = 4}));
    host.f12018(buildF12018Motion(defaultF12018Motion(), {.playerIndex = 4}));
    EXPECT_DOUBLE_EQ(t().gForceLat, 0.4f);
    EXPECT_DOUBLE_EQ(t().gForceLong, -0.4f);
}

TEST_F(F12018Cars, MotionLockAndSpinFollowTheLatestPedals)
{
    struct Case
    {
        const char* name;
        std::array<float, 4> wheels; ///< RL, RR, FL, FR
        double brake, throttle;
        int speed;
        std::array<int, 4> lock; ///< RL, RR, FL, FR
        double rlSlip, rrSlip;
    };
    // Lock needs a brake above 10 and a moving car: 11 at speed 2 locks, 10 does not, nor does 50
    // at speed 1. Spin needs a throttle above 25 and a rear wheel clearly faster than the front
    // one: 52.5 against 50.5, or 51.5 against 50. Car speed is not the yardstick, since at 100
    // km/h (27.8 m/s) a wheel at 50 does not spin.
    const Case cases[] = {
        {"front left locks", {50, 50, 0.5f, 50}, 11, 0, 2, {0, 0, 1, 0}, 0, 0},
        {"brake at 10 is no lock", {50, 50, 0.5f, 50}, 10, 0, 2, {0, 0, 0, 0}, 0, 0},
        {"standing still is no lock", {0, 0, 0, 0}, 50, 0, 1, {0, 0, 0, 0}, 0, 0},
        {"rear left spins", {52.5f, 50, 50.5f, 50}, 0, 26, 100, {0, 0, 0, 0}, 1, 0},
        {"throttle at 25 is no spin", {52.5f, 50, 50.5f, 50}, 0, 25, 100, {0, 0, 0, 0}, 0, 0},
        {"rear right spins", {50, 51.5f, 50, 50}, 0, 80, 100, {0, 0, 0, 0}, 0, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A Motion packet has no pedals or speed, so the decoder uses what the model last held;
        // they are planted here, before the packet is sent.
        t().brake = c.brake;
        t().throttle = c.throttle;
        t().speed = c.speed;
        F12018Motion m = defaultF12018Motion();
        m.wheelSpeed = c.wheels;
        host.f12018(buildF12018Motion(m));
        EXPECT_EQ(t().RLLock, c.lock[0]);
        EXPECT_EQ(t().RRLock, c.lock[1]);
        EXPECT_EQ(t().FLLock, c.lock[2]);
        EXPECT_EQ(t().FRLock, c.lock[3]);
        EXPECT_EQ(t().rlSlip, c.rlSlip);
        EXPECT_EQ(t().rrSlip, c.rrSlip);
        EXPECT_EQ(t().flSlip, 0);
        EXPECT_EQ(t().frSlip, 0);
    }
}

TEST_F(F12018Cars, SetupsGiveThePlayersWings)
{
    host.f12018(buildF12018CarSetups(1, 7, 9));
    EXPECT_EQ(t().fWing, 7);
    EXPECT_EQ(t().rWing, 9);
    // The values 3 and 4 belong to slot 2. The player's own record in this packet holds 1 and 1,
    // and these replace the 7 and 9 from before.
    host.f12018(buildF12018CarSetups(2, 3, 4)); // another car's set-up
    EXPECT_EQ(t().fWing, 1);
    EXPECT_EQ(t().rWing, 1);
}

TEST_F(F12018Cars, TelemetryOfThePlayersCar)
{
    host.f12018(buildF12018CarTelemetry(1, {}, 0x00004001));
    EXPECT_EQ(t().vlSpeedKPH, 300);
    EXPECT_EQ(t().speed, 300);
    EXPECT_EQ(t().throttle, 100);
    EXPECT_EQ(t().steering, -20);
    EXPECT_EQ(t().brake, 0);
    EXPECT_EQ(t().gear, 7);
    EXPECT_EQ(t().rpm, 11500);
    EXPECT_TRUE(t().drsEquipped);
    EXPECT_EQ(t().drsUsesLeft, -1);
    EXPECT_FALSE(t().drsEngaged);
    EXPECT_EQ(t().shiftIndicator, 80);
    EXPECT_EQ(t().vlRLBrakeTempC, 500);
    EXPECT_EQ(t().frBrakeTemp, 530);
    EXPECT_EQ(t().vlRLTempC, 95) << "the inner temperatures, not the surface ones";
    EXPECT_EQ(t().frTemp, 98);
    EXPECT_EQ(t().vlWaterTempC, 110);
    EXPECT_EQ(t().waterTemp, 110);
    EXPECT_DOUBLE_EQ(t().rlKPA, 21 * 6.89476);
    EXPECT_DOUBLE_EQ(t().frKPA, 23.5 * 6.89476);
    // The gauges are derived from 11500 rpm: 11500 / 25 = 460 and 11500 / 50 = 230. Water pressure
    // fits 0.033 per rpm, 379.5 cut to 379.
    EXPECT_EQ(t().oilKPA, 460);
    EXPECT_EQ(t().waterKPA, 379);
    EXPECT_EQ(t().fuelKPA, 230);
    EXPECT_EQ(t().vlOilTempC, 143);
    EXPECT_EQ(t().JoyPad, 0x00004001u);
}

TEST_F(F12018Cars, TelemetryInDisplayUnits)
{
    // Speed in mph and temperatures in Fahrenheit; the vl fields must keep km/h and Celsius.
    host.decoder.setOptions(false, true, {});
    F12018CarTelemetry c;
    c.speed = 100;
    c.drs = 1;
    host.f12018(buildF12018CarTelemetry(1, c));
    // 100 km/h is 62.1 mph.
    EXPECT_EQ(t().speed, 62);
    EXPECT_EQ(t().vlSpeedKPH, 100);
    EXPECT_EQ(t().rlBrakeTemp, 932);
    EXPECT_EQ(t().vlRLBrakeTempC, 500);
    EXPECT_EQ(t().rlTemp, 203);
    EXPECT_EQ(t().waterTemp, 230);
    // 143 C is 289.4 F, shown as a whole number.
    EXPECT_EQ(t().oilTemp, 289);
    EXPECT_TRUE(t().drsEngaged);
}

TEST_F(F12018Cars, ThePlayersRecordOutsideThe20LeavesThePlayersFields)
{
    // Index 21 is slot 22, a slot the model accepts although the packets have records for 20 cars.
    // Reading the player's record would run past the last one.
    host.f12018(buildF12018LapData(defaultF12018Laps(), {.playerIndex = 21}));
    ASSERT_EQ(t().carID, 22);
    host.f12018(buildF12018CarTelemetry(1, {}, 0x10, {.playerIndex = 21}));
    host.f12018(buildF12018CarStatus(1, {}, {}, {.playerIndex = 21}));
    host.f12018(buildF12018CarSetups(1, 7, 9, {.playerIndex = 21}));
    // These are the starting values of the model, so none of the three packets wrote a player
    // field.
    EXPECT_EQ(t().speed, 0);
    EXPECT_EQ(t().rpm, 2000);
    EXPECT_EQ(t().maxRPM, 8000);
    EXPECT_EQ(t().fWing, 0);
    EXPECT_EQ(t().JoyPad, 0x10u) << "the button word is not the player's record";
    EXPECT_EQ(car(3).tyreName, "Hyper Soft") << "every car's tyre still counts";
}

TEST_F(F12018Cars, StatusOfThePlayersCar)
{
    LogCapture log;
    F12018CarStatus c;
    c.engine = 100;
    c.exhaust = 100;
    host.f12018(buildF12018CarStatus(1, c, {}));
    EXPECT_TRUE(t().tractionControl);
    EXPECT_EQ(t().abs, 1);
    EXPECT_EQ(t().fuelMix, 1);
    EXPECT_DOUBLE_EQ(t().brakeBias, 0.56);
    EXPECT_FALSE(t().pitLimiter);
    EXPECT_DOUBLE_EQ(t().fuelLevel, 40.5);
    EXPECT_EQ(t().fuelCap, 110);
    EXPECT_EQ(t().maxRPM, 12000);
    EXPECT_EQ(t().numGears, 8);
    EXPECT_FALSE(t().drsAllowed);
    EXPECT_EQ(t().rlWear, 10);
    EXPECT_EQ(t().frWear, 13);
    EXPECT_EQ(t().tyreName, "Hyper Soft");
    EXPECT_EQ(t().dmgAero, 10);
    EXPECT_EQ(t().dmgEngine, 50);
    EXPECT_EQ(t().dmgTransmission, 5);
    EXPECT_EQ(t().flag, FLAG_COLOUR_GREEN);
    EXPECT_TRUE(t().boostEquipped);
    EXPECT_FALSE(t().boostActive);
    EXPECT_EQ(t().boostAmount, 50);
    // The log line is written when the value changes, hence exactly once after the first packet.
    EXPECT_EQ(std::count(log.lines.begin(), log.lines.end(), "Vehicle Max RPM = 12000"), 1);
    EXPECT_EQ(std::count(log.lines.begin(), log.lines.end(), "Vehicle Num Gears = 8"), 1);

    host.f12018(buildF12018CarStatus(1, c, {})); // the same values again
    // A limit of 0 must neither replace the known value nor log a change, so the count of lines
    // stays at two.
    c.maxRpm = 0;
    c.maxGears = 0;
    host.f12018(buildF12018CarStatus(1, c, {}));
    EXPECT_EQ(t().maxRPM, 12000);
    EXPECT_EQ(t().numGears, 8);
    EXPECT_EQ(std::count_if(log.lines.begin(), log.lines.end(),
                            [](const std::string& l) { return l.starts_with("Vehicle "); }),
              2);
}

TEST_F(F12018Cars, StatusConversions)
{
    struct Case
    {
        const char* name;
        void (*set)(F12018CarStatus&);
        void (*check)(const Telemetry&);
    };
    // The ERS amount is a whole percentage of 4 MJ: 20000 J is 0.5 percent and rounds up to 1,
    // while 19999 J stays just below and gives 0. Flag 255 is -1 read as a signed byte.
    const Case cases[] = {
        {"ERS just under 20 kJ", [](F12018CarStatus& c) { c.ersStore = 19999; },
         [](const Telemetry& t) { EXPECT_EQ(t.boostAmount, 0); }},
        {"ERS of 20 kJ", [](F12018CarStatus& c) { c.ersStore = 20000; },
         [](const Telemetry& t) { EXPECT_EQ(t.boostAmount, 1); }},
        {"ERS of 4 MJ", [](F12018CarStatus& c) { c.ersStore = 4e6f; },
         [](const Telemetry& t) { EXPECT_EQ(t.boostAmount, 100); }},
        {"flag blue", [](F12018CarStatus& c) { c.flag = 2; },
         [](const Telemetry& t) { EXPECT_EQ(t.flag, FLAG_COLOUR_BLUE); }},
        {"flag yellow", [](F12018CarStatus& c) { c.flag = 3; },
         [](const Telemetry& t) { EXPECT_EQ(t.flag, FLAG_COLOUR_YELLOW); }},
        {"flag red", [](F12018CarStatus& c) { c.flag = 4; },
         [](const Telemetry& t) { EXPECT_EQ(t.flag, FLAG_COLOUR_RED); }},
        {"no flag (-1)", [](F12018CarStatus& c) { c.flag = 255; },
         [](const Telemetry& t) { EXPECT_EQ(t.flag, FLAG_COLOUR_NONE); }},
        {"DRS allowed", [](F12018CarStatus& c) { c.drsAllowed = 1; },
         [](const Telemetry& t) { EXPECT_TRUE(t.drsAllowed); }},
        {"pit limiter and traction control off",
         [](F12018CarStatus& c) {
             c.pitLimiter = 1;
             c.tractionControl = 0;
         },
         [](const Telemetry& t) {
             EXPECT_TRUE(t.pitLimiter);
             EXPECT_FALSE(t.tractionControl);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The host is shared by the cases, so each status starts from the defaults again and
        // overwrites what the case before it left.
        F12018CarStatus status;
        c.set(status);
        host.f12018(buildF12018CarStatus(1, status, {}));
        c.check(t());
    }
}

TEST_F(F12018Cars, DrsAllowedWhileEngaged)
{
    F12018CarTelemetry telemetry;
    telemetry.drs = 1;
    host.f12018(buildF12018CarTelemetry(1, telemetry));
    // The default status does not allow DRS. The telemetry packet must come first, because the
    // open DRS it left in the model is what makes the answer true.
    host.f12018(buildF12018CarStatus(1, {}, {}));
    EXPECT_TRUE(t().drsAllowed);
}

TEST_F(F12018Cars, EveryCarsTyreByEra)
{
    std::array<std::uint8_t, 20> compounds{};
    for (std::size_t i = 0; i < compounds.size(); ++i) {
        // Slots 1 to 10 get compounds 0 to 9 and slots 11 to 20 repeat them, so slot 10 holds the
        // one without a name.
        compounds[i] = std::uint8_t(i % 10);
    }
    host.f12018(buildF12018CarStatus(1, {}, compounds));
    EXPECT_EQ(car(1).tyreName, "Hyper Soft");
    EXPECT_EQ(car(1).tyreSymbol, "H");
    EXPECT_DOUBLE_EQ(car(1).tyreSymbolB, 0.76);
    EXPECT_EQ(car(6).tyreName, "Hard");
    EXPECT_DOUBLE_EQ(car(6).tyreSymbolG, 0.63);
    EXPECT_EQ(car(9).tyreName, "Wet");
    EXPECT_EQ(car(10).tyreName, "") << "compound 9 has no name";
    EXPECT_EQ(car(10).tyreSymbol, "");
    EXPECT_DOUBLE_EQ(car(10).tyreSymbolR, 0) << "the colour stays as it was";

    // Status packets do not carry the era; it is remembered from the Session packet, which
    // therefore has to arrive first. The same compound numbers then give other names.
    host.f12018(buildF12018Session({.era = 1}));
    host.f12018(buildF12018CarStatus(1, {}, compounds));
    EXPECT_EQ(t().tyreName, "Dry");
    EXPECT_EQ(car(1).tyreName, "Dry");
    EXPECT_EQ(car(1).tyreSymbol, "D");
    EXPECT_DOUBLE_EQ(car(1).tyreSymbolR, 0.8);
    EXPECT_DOUBLE_EQ(car(3).tyreSymbolR, 0.9);
    EXPECT_EQ(car(8).tyreName, "Intermediate");
    // Slot 1 was Dry a moment ago, so this shows that an unnamed compound clears the old name and
    // symbol but leaves the colour.
    compounds[0] = 9;
    host.f12018(buildF12018CarStatus(1, {}, compounds));
    EXPECT_EQ(car(1).tyreName, "");
    EXPECT_EQ(car(1).tyreSymbol, "");
    EXPECT_DOUBLE_EQ(car(1).tyreSymbolR, 0.8) << "the colour stays as it was";
    EXPECT_EQ(t().tyreName, "") << "the player's own compound has no name either";
}

} // namespace
} // namespace velkor::decoders
