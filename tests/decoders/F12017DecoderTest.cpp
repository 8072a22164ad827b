/*
 * Checks how F1 2017 datagrams become the telemetry model, from telling packet lengths apart to
 * derived values such as gaps and sector times. A test fills an F12017Fields, buildF12017 lays it
 * out as bytes, and a FakeHost decodes them into host.telemetry, where the results are read. The
 * first datagram of a session is used up by opening it, so tests that look at car records send at
 * least two to the same host. The host also carries state from one datagram to the next, which the
 * spectating, sector, lap timing and restart tests depend on. Car indexes in the datagram count
 * from 0, slots in the model from 1.
 */
#include "FakeHost.h"
#include "model/TelemetryJson.h"
#include "support/F12016Datagram.h"
#include "support/F12017Datagram.h"
#include "support/LogCapture.h"

#include <gtest/gtest.h>

#include <functional>
#include <limits>

namespace velkor::decoders {
namespace {

using test::buildF12017;
using test::F12017Fields;

/// Decodes a datagram twice: the first opens the session (the host then replaces the car
/// records), the second fills them.
DecodeResult decodeTwice(test::FakeHost& host, const std::vector<std::byte>& datagram)
{
    // The result of the opening datagram is dropped; callers see what the second one returned.
    host.f12017(datagram);
    return host.f12017(datagram);
}

TEST(F12017Decoder, ThreeVersionsAreToldApartByLength)
{
    struct Case
    {
        int version;
        std::size_t size;
        double shiftIndicator; ///< version 1 leaves it as initTelemetry set it
        double timeLeft;       ///< a practice session
        int penalties;         ///< slot 6 sends 5 s from version 2 on
    };
    // The sizes agree with the record starts named below: (1210 - 330) / 20 gives 44 bytes a car
    // in version 1, and (1237 - 337) / 20 gives 45 in version 2. Version 3 is 52 bytes longer than
    // version 2 but must give the same values.
    const Case cases[] = {{1, 1210, -1, -1, 0}, {2, 1237, 65, 1800, 5}, {3, 1289, 65, 1800, 5}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.version);
        test::FakeHost host;
        F12017Fields f;
        // The time left reaches the model outside a race only, so the default race session would
        // hide the difference between the versions.
        f.sessionType = 1;
        const auto datagram = buildF12017(f, c.version);
        // The decoder picks the version by length, so a wrong length from the builder would make
        // the checks below meaningless; hence ASSERT rather than EXPECT.
        ASSERT_EQ(datagram.size(), c.size);
        const DecodeResult result = decodeTwice(host, datagram);
        EXPECT_EQ(result.isUpdate, true);
        const Telemetry& t = host.telemetry;
        EXPECT_EQ(t.shiftIndicator, c.shiftIndicator);
        EXPECT_EQ(t.timeLeft, c.timeLeft);
        EXPECT_FALSE(t.isSpectating);
        // The car records start at byte 330 (version 1) or 337: a shifted start would garble them.
        const PlayerRecord& second = *t.player.get(2);
        // The escapes spell the accented letters, so the expected text does not depend on the
        // encoding of this source file.
        EXPECT_EQ(second.name, "Kimi R\u00e4ikk\u00f6nen");
        EXPECT_EQ(second.x, 10);
        EXPECT_EQ(second.z, -5);
        EXPECT_EQ(second.lastLapTime, 85.25);
        EXPECT_EQ(second.rp, 2);
        EXPECT_EQ(second.lap, 3);
        EXPECT_EQ(t.player.get(6)->penaltySeconds, c.penalties);
        // The last slot is checked too, because an error in the record size adds up from car to
        // car and is largest here.
        EXPECT_EQ(t.player.get(20)->name, "Pascal Wehrlein");
    }
}

TEST(F12017Decoder, OtherLengthsAreRefusedWithTheModelUnchanged)
{
    test::FakeHost host;
    test::LogCapture log;
    host.decoder.setDevelopmentSimulator(true);
    // The whole model is compared as JSON text, so a stray write to any field that toJson emits
    // shows up without naming the field.
    const std::string before = toJson(host.telemetry).dump();
    // The list holds the neighbours on both sides of the three valid lengths 1210, 1237 and 1289,
    // plus an empty packet. Length 8 is missing on purpose: it is the button message and has its
    // own test.
    for (std::size_t size : {0u, 9u, 1209u, 1211u, 1236u, 1238u, 1288u, 1290u, 1341u}) {
        const std::vector<std::byte> datagram(size);
        EXPECT_EQ(host.f12017(datagram), DecodeResult::rejected()) << size;
    }
    EXPECT_EQ(toJson(host.telemetry).dump(), before);
    EXPECT_TRUE(log.contains("Unexpected packet size detected, 1211, possibly newer packet version!"));
}

struct FieldGroupCase
{
    // Shown through SCOPED_TRACE when a check fails, so it should tell the cases apart.
    const char* group;
    // Changes the default fields before encoding. An empty function means that the defaults
    // already hold the values to check.
    std::function<void(F12017Fields&)> set;
    std::function<void(const Telemetry&)> check;
    // These two go to setOptions before the first datagram. The vl fields stay in km/h and Celsius
    // whatever the choice, while their plain counterparts follow it.
    bool useKph = true;
    bool useDegF = false;
};

// Every header field group, laid out at the game's offsets, lands in its model field.
TEST(F12017Decoder, EveryHeaderFieldGroupLandsInItsModelField)
{
    // The default fields describe a race, which matters for cases on time left and lap count. A
    // time left of 86401 s is one second over a day and reads as -1. So does -0.5 s, which would
    // pass as 0 if it were first cut to a whole number.
    const FieldGroupCase cases[] = {
        {"speed", [](F12017Fields&) {},
         [](const Telemetry& t) {
             EXPECT_EQ(t.speed, 180);
             EXPECT_EQ(t.vlSpeedKPH, 180);
         }},
        {"speed in mph", [](F12017Fields&) {},
         [](const Telemetry& t) {
             // 180 km/h is 111.85 mph, rounded to 112.
             EXPECT_EQ(t.speed, 112);
             EXPECT_EQ(t.vlSpeedKPH, 180);
         },
         false},
        {"elapsed time and heading", [](F12017Fields& f) { f.headingX = 1, f.headingZ = 0; },
         [](const Telemetry& t) {
             EXPECT_EQ(t.elapsedTime, 200.5);
             EXPECT_DOUBLE_EQ(t.orientation, -90);
         }},
        {"ride heights, pedals, gear and g-forces", [](F12017Fields& f) { f.brake = 0.5f, f.clutch = 0.25f; },
         [](const Telemetry& t) {
             EXPECT_EQ(t.rlRideHeight, 11);
             EXPECT_EQ(t.frRideHeight, 14);
             // Pedals and steering arrive as fractions and are kept as percentages: a brake of 0.5
             // becomes 50, a clutch of 0.25 becomes 25.
             EXPECT_EQ(t.throttle, 80);
             EXPECT_EQ(t.steering, -38);
             EXPECT_EQ(t.brake, 50);
             EXPECT_EQ(t.clutch, 25);
             EXPECT_EQ(t.gear, 5);
             EXPECT_EQ(t.gForceLat, 1.5);
             EXPECT_EQ(t.gForceLong, -0.5);
         }},
        {"wheel lock and spin",
         [](F12017Fields& f) { f.wheelSpeedFL = 0.5f, f.brake = 0.2f, f.wheelSpeedRL = 51.5f, f.wheelSpeedRR = 51; },
         [](const Telemetry& t) {
             // The front left wheel is almost still at 0.5 while the car does 180 km/h, or 50 m/s,
             // with the brake at 20 percent: a lock. The rear left at 51.5 is more than 1 m/s too
             // fast and spins; the rear right at 51 sits exactly on the limit.
             EXPECT_EQ(t.FLLock, 1);
             EXPECT_EQ(t.FRLock, 0);
             EXPECT_EQ(t.rlSlip, 1);
             EXPECT_EQ(t.rrSlip, 0) << "exactly 1 m/s faster is no spin";
             EXPECT_EQ(t.flSlip, 0);
         }},
        {"lap, rpm and position", [](F12017Fields& f) { f.position = 4; },
         [](const Telemetry& t) {
             EXPECT_EQ(t.lap, 3);
             EXPECT_EQ(t.rpm, 10000);
             EXPECT_EQ(t.pos, 4) << "no 1 is added";
         }},
        {"stored energy", [](F12017Fields&) {},
         [](const Telemetry& t) {
             EXPECT_FALSE(t.boostEquipped);
             EXPECT_TRUE(t.boostActive);
             EXPECT_DOUBLE_EQ(t.boostAmount, 50);
         }},
        {"stored energy with a zero maximum", [](F12017Fields& f) { f.ersMax = 0; },
         [](const Telemetry& t) {
             EXPECT_TRUE(t.boostActive);
             // There is no ratio to form with a maximum of 0, so the amount has to come out as a
             // plain 0 and not as infinity or NaN.
             EXPECT_EQ(t.boostAmount, 0);
         }},
        {"DRS open while not allowed", [](F12017Fields& f) { f.drsOpen = 1, f.drsAllowed = 0; },
         [](const Telemetry& t) {
             EXPECT_TRUE(t.drsEquipped);
             EXPECT_TRUE(t.drsEngaged);
             // The datagram says not allowed, but an open DRS counts as allowed in the model.
             EXPECT_TRUE(t.drsAllowed);
             EXPECT_EQ(t.drsUsesLeft, -1);
         }},
        {"aids, fuel, pits and sector", [](F12017Fields& f) { f.antiLockBrakes = 2.7f, f.inPits = 2, f.sector = 1; },
         [](const Telemetry& t) {
             EXPECT_TRUE(t.tractionControl);
             // Whole-number settings travel as reals and lose their fraction: 2.7 becomes 2, it is
             // not rounded to 3.
             EXPECT_EQ(t.abs, 2);
             EXPECT_EQ(t.fuelLevel, 42.5);
             EXPECT_EQ(t.fuelCap, 105);
             EXPECT_EQ(t.pitMode, 2);
             // Sectors count from 0 in the datagram and from 1 in the model.
             EXPECT_EQ(t.sector, 2);
         }},
        {"temperatures in C", [](F12017Fields&) {},
         [](const Telemetry& t) {
             EXPECT_EQ(t.vlRLBrakeTempC, 400);
             EXPECT_EQ(t.frBrakeTemp, 430);
             EXPECT_EQ(t.vlWaterTempC, 105);
             EXPECT_EQ(t.waterTemp, 105);
             EXPECT_EQ(t.vlRLTempC, 90);
             EXPECT_EQ(t.vlFRTempC, 93);
             EXPECT_EQ(t.frTemp, 93);
         }},
        {"temperatures in F", [](F12017Fields&) {},
         [](const Telemetry& t) {
             // 400 C * 9 / 5 + 32 = 752 F. The vl field on the next line must still hold the
             // Celsius value.
             EXPECT_EQ(t.rlBrakeTemp, 752);
             EXPECT_EQ(t.vlRLBrakeTempC, 400);
             EXPECT_EQ(t.waterTemp, 221);
             EXPECT_EQ(t.rlTemp, 194);
             EXPECT_EQ(t.oilTemp, 284); // 140 C
         },
         true, true},
        {"tyre pressures, wear, compound and brake bias", [](F12017Fields&) {},
         [](const Telemetry& t) {
             // Pressures arrive in psi; one psi is 6.89476 kPa.
             EXPECT_DOUBLE_EQ(t.rlKPA, 21 * 6.89476);
             EXPECT_DOUBLE_EQ(t.frKPA, 22.5 * 6.89476);
             EXPECT_EQ(t.rlWear, 10);
             EXPECT_EQ(t.frWear, 13);
             EXPECT_EQ(t.tyreName, "Super Soft");
             EXPECT_DOUBLE_EQ(t.brakeBias, 0.56);
             EXPECT_EQ(t.fuelMix, 2);
         }},
        {"damage, invalid lap and pit limiter",
         [](F12017Fields& f) { f.engineDamage = 100, f.exhaustDamage = 100, f.lapInvalid = 1, f.pitLimiter = 1; },
         [](const Telemetry& t) {
             EXPECT_EQ(t.dmgAero, 10);
             // Two engine parts at 100 give 50, so the figure is neither the worst part nor the
             // mean of these two alone.
             EXPECT_EQ(t.dmgEngine, 50);
             EXPECT_EQ(t.dmgTransmission, 5);
             EXPECT_TRUE(t.invalid);
             EXPECT_TRUE(t.pitLimiter);
         }},
        {"team, track and lengths", [](F12017Fields& f) { f.trackLength = 5793.1232f; },
         [](const Telemetry& t) {
             EXPECT_EQ(t.carName, "2017 Ferrari");
             EXPECT_EQ(t.trackName, "Monza (Italy)");
             EXPECT_EQ(t.numLaps, 10);
             // The length sent, 5793.1232, is rounded to three decimals, and the lap progress
             // below divides by the rounded length.
             EXPECT_DOUBLE_EQ(t.trackLen, 5793.123);
             EXPECT_DOUBLE_EQ(t.lapProgress, 480.25 / 5793.123);
         }},
        {"no track length", [](F12017Fields& f) { f.trackLength = 0; },
         [](const Telemetry& t) { EXPECT_EQ(t.lapProgress, 0); }},
        {"rev limit and gears", [](F12017Fields&) {},
         [](const Telemetry& t) {
             EXPECT_EQ(t.maxRPM, 12000);
             EXPECT_EQ(t.numGears, 8);
         }},
        {"rev limit and gears of 0 keep the previous values", [](F12017Fields& f) { f.maxRpm = 0, f.numGears = 0; },
         [](const Telemetry& t) {
             // 8000 and 6 are what a fresh model holds. A 0 in the datagram means no value here
             // and must not overwrite them.
             EXPECT_EQ(t.maxRPM, 8000);
             EXPECT_EQ(t.numGears, 6);
         }},
        {"session types", [](F12017Fields& f) { f.sessionType = 2.5f; },
         [](const Telemetry& t) {
             // 2.5 is cut to 2, the qualifying session; rounding up would select another type.
             EXPECT_EQ(t.sessionState, SESSION_QUALIFY);
             EXPECT_EQ(t.gameState, GAME_INGAME_PLAYING);
         }},
        {"session type 0 is a time attack", [](F12017Fields& f) { f.sessionType = 0; },
         [](const Telemetry& t) { EXPECT_EQ(t.sessionState, SESSION_TIME_ATTACK); }},
        {"flags", [](F12017Fields& f) { f.flag = 4; }, [](const Telemetry& t) { EXPECT_EQ(t.flag, FLAG_COLOUR_RED); }},
        {"flag outside the list", [](F12017Fields& f) { f.flag = 5; },
         [](const Telemetry& t) { EXPECT_EQ(t.flag, FLAG_COLOUR_NONE); }},
        {"time left and rev lights outside a race", [](F12017Fields& f) { f.sessionType = 1; },
         [](const Telemetry& t) {
             EXPECT_EQ(t.timeLeft, 1800);
             EXPECT_EQ(t.shiftIndicator, 65);
             EXPECT_EQ(t.numLaps, 0) << "no lap count outside a race";
         }},
        {"time left of more than a day", [](F12017Fields& f) { f.sessionType = 1, f.timeLeft = 86401; },
         [](const Telemetry& t) { EXPECT_EQ(t.timeLeft, -1); }},
        {"negative time left", [](F12017Fields& f) { f.sessionType = 1, f.timeLeft = -0.5f; },
         [](const Telemetry& t) { EXPECT_EQ(t.timeLeft, -1); }},
        {"time left in a race", [](F12017Fields&) {}, [](const Telemetry& t) { EXPECT_EQ(t.timeLeft, -1); }},
        {"gauges follow the engine speed", [](F12017Fields&) {},
         [](const Telemetry& t) {
             // Oil and fuel pressure fit 10000 rpm divided by 25 and by 50, and water pressure
             // fits 0.033 per rpm.
             EXPECT_EQ(t.oilKPA, 400);
             EXPECT_EQ(t.waterKPA, 330);
             EXPECT_EQ(t.fuelKPA, 200);
             EXPECT_EQ(t.vlOilTempC, 140);
         }},
        {"fixed values", [](F12017Fields&) {},
         [](const Telemetry& t) {
             EXPECT_TRUE(t.sessionRunning);
             EXPECT_EQ(t.raceState, RACESTATE_RACING);
             EXPECT_TRUE(t.vlUpdateLapChart);
             EXPECT_EQ(t.carID, 1);
             EXPECT_EQ(t.numPlayers, 20);
             EXPECT_EQ(t.timingCount, 20);
             // The distance into the lap is kept in the player's car record instead, as the slot
             // test below shows.
             EXPECT_EQ(t.lapDist, 0) << "the model-level lap distance is not this format's";
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.group);
        // A new host for each case keeps the values of one case from satisfying the checks of the
        // next.
        test::FakeHost host;
        host.decoder.setOptions(c.useKph, c.useDegF, {});
        F12017Fields fields;
        c.set(fields);
        decodeTwice(host, buildF12017(fields));
        c.check(host.telemetry);
    }
}

TEST(F12017Decoder, PlayerSlotAndCarCountAreClamped)
{
    struct Case
    {
        std::uint8_t playerIndex;
        std::uint8_t numCars;
        int slot;
        int numPlayers;
    };
    // Index 25 or 255 ends in slot 20, and a count of 0 becomes 1 while 30 becomes 20. With 255,
    // adding 1 in eight bits would wrap to 0, a slot that does not exist.
    for (const Case& c : {Case{0, 20, 1, 20}, Case{19, 20, 20, 20}, Case{25, 0, 20, 1}, Case{255, 30, 20, 20}}) {
        SCOPED_TRACE(int(c.playerIndex));
        test::FakeHost host;
        F12017Fields f;
        f.playerIndex = c.playerIndex;
        f.numCars = c.numCars;
        decodeTwice(host, buildF12017(f));
        const Telemetry& t = host.telemetry;
        EXPECT_EQ(t.carID, c.slot);
        EXPECT_EQ(t.numPlayers, c.numPlayers);
        const PlayerRecord& player = *t.player.get(c.slot);
        EXPECT_TRUE(player.isPlayer);
        EXPECT_EQ(player.lapDist, 480.25) << "the header's values replace the record's";
        // The record itself carries 85.25, so this value can only come from the header. It is
        // compared with the float as sent, without rounding to milliseconds.
        EXPECT_EQ(player.lastLapTime, 85.4321f);
    }
}

TEST(F12017Decoder, WhileSpectatingTheHeaderDescribesThePreviouslyViewedCar)
{
    test::FakeHost host;
    F12017Fields f;
    f.playerIndex = 4;
    decodeTwice(host, buildF12017(f));
    // The rest of the test relies on slot 5 being the car viewed before spectating starts.
    ASSERT_EQ(host.telemetry.carID, 5);

    f.spectating = 1;
    // Index 9 would be slot 10, but while spectating it must not move carID.
    f.playerIndex = 9;
    f.lapDistance = 123.5f;
    host.f12017(buildF12017(f));
    const Telemetry& t = host.telemetry;
    EXPECT_TRUE(t.isSpectating);
    EXPECT_EQ(t.carID, 5);
    EXPECT_EQ(t.player.get(5)->lapDist, 123.5);
    // Slot 10 keeps the distance of its own record, 480 - 9 * 20 = 300, which shows that the
    // header's 123.5 went to slot 5 alone.
    EXPECT_EQ(t.player.get(10)->lapDist, 480 - 9 * 20);

    // The slot is planted in the model because the decoder reads it back from there while
    // spectating. One it cannot view falls back to slot 1.
    host.telemetry.carID = 60; // beyond the 56 viewable slots
    host.f12017(buildF12017(f));
    EXPECT_EQ(t.carID, 1);
    EXPECT_EQ(t.player.get(1)->lapDist, 123.5);
}

TEST(F12017Decoder, NamesComeFromTheEraTables)
{
    test::FakeHost host;
    host.decoder.setDefaultPlayerName("Ayrton");
    F12017Fields f;
    f.team = 12; // no modern row
    f.trackNumber = 25;
    f.cars[1].driver = 4; // no modern row
    // Cars 0 and 1 get the same driver number, so the different names below come from the slot:
    // the player's car takes the default name, the other a text made from the number.
    f.cars[0].driver = 4; // the player's own car
    f.cars[2].tyre = 7;   // no compound
    decodeTwice(host, buildF12017(f));
    const Telemetry& t = host.telemetry;
    EXPECT_EQ(t.carName, "Classic Team 12");
    EXPECT_EQ(t.trackName, "Unknown Track 25");
    EXPECT_EQ(t.player.get(1)->name, "Ayrton");
    EXPECT_EQ(t.player.get(2)->name, "Driver ID 4");
    EXPECT_EQ(t.player.get(4)->name, "Valtteri Bottas");
    EXPECT_EQ(t.player.get(2)->tyreName, "Super Soft");
    EXPECT_EQ(t.player.get(2)->tyreSymbol, "S");
    EXPECT_DOUBLE_EQ(t.player.get(2)->tyreSymbolG, 0.2);
    // An unknown compound clears both name and symbol; unlike a driver or a team it gets no
    // substitute text.
    EXPECT_EQ(t.player.get(3)->tyreName, "");
    EXPECT_EQ(t.player.get(3)->tyreSymbol, "");

    // One datagram is enough from here on, since the session is already open. The car records are
    // unchanged, so the new driver and tyre names come from the era alone.
    f.era = 1992; // a classic car: the classic tables
    f.team = 9;
    f.tyreCompound = 1;
    host.f12017(buildF12017(f));
    EXPECT_EQ(t.carName, "Classic Team 9");
    EXPECT_EQ(t.tyreName, "Dry");
    EXPECT_EQ(t.player.get(2)->name, "Alain Forest");
    EXPECT_EQ(t.player.get(4)->name, "Benjamin Coppens");
    EXPECT_EQ(t.player.get(2)->tyreName, "Dry");
    EXPECT_EQ(t.player.get(2)->tyreSymbol, "D");
    EXPECT_DOUBLE_EQ(t.player.get(2)->tyreSymbolG, 0.8);
    f.team = 0;
    host.f12017(buildF12017(f));
    EXPECT_EQ(t.carName, "1992 Williams FW14B");
}

// The player's sector display, driven by the header's running times over a practice session.
class F12017SectorDisplay : public ::testing::Test
{
protected:
    // Opens the session on lap 3, so that the datagrams sent by a test fall into a running
    // session.
    F12017SectorDisplay() { drive(2, 0, 5, 0, 0, 80); }

    // Takes the values as the datagram carries them: lap and sector count from 0, and a sector
    // time of 0 means that the sector is not finished. It sends one datagram per call because the
    // display depends on what the one before it held.
    void drive(float lap, float sector, float lapTime, float s1, float s2, float lastLap)
    {
        F12017Fields f;
        f.sessionType = 1;
        f.lap = lap;
        f.sector = sector;
        f.lapTime = lapTime;
        f.sector1Time = s1;
        f.sector2Time = s2;
        f.lastLapTime = lastLap;
        host.f12017(buildF12017(f));
    }

    test::FakeHost host;
};

TEST_F(F12017SectorDisplay, SectorsOfTheRunningLap)
{
    const Telemetry& t = host.telemetry;
    drive(2, 1, 30.1234f, 28.5f, 0, 80);
    EXPECT_DOUBLE_EQ(t.curS1, 28.5);
    // 30.1234 - 28.5 = 1.6234, rounded to milliseconds.
    EXPECT_DOUBLE_EQ(t.curS2, 1.623);
    EXPECT_EQ(t.curS3, 0);
    drive(2, 2, 60, 28.5f, 30.25f, 80);
    EXPECT_DOUBLE_EQ(t.curS1, 28.5);
    EXPECT_DOUBLE_EQ(t.curS2, 30.25);
    // 60 - 28.5 - 30.25 = 1.25: the running third sector is what is left of the lap time.
    EXPECT_DOUBLE_EQ(t.curS3, 1.25);
    EXPECT_DOUBLE_EQ(t.curTime, 60);
    EXPECT_DOUBLE_EQ(t.lastLap, 80);
}

TEST_F(F12017SectorDisplay, ThirdSectorOfTheLapJustCompleted)
{
    drive(2, 2, 60, 28.5f, 30.25f, 80); // the last datagram of lap 3
    drive(3, 0, 0.5f, 0, 0, 91.5f);     // the first datagram of lap 4
    const Telemetry& t = host.telemetry;
    EXPECT_EQ(t.lap, 4);
    // 91.5 - 28.5 - 30.25 = 32.75. The new datagram already has both sector times at 0, so they
    // must be remembered from the last datagram of lap 3.
    EXPECT_DOUBLE_EQ(t.curS3, 32.75);
    EXPECT_DOUBLE_EQ(t.curS1, 0.5);
    EXPECT_EQ(t.curS2, 0);
    drive(3, 0, 1.5f, 0, 0, 91.5f); // still lap 4: the third sector stays
    EXPECT_DOUBLE_EQ(t.curS3, 32.75);
}

TEST_F(F12017SectorDisplay, LastSectorWithoutSectorTimesShowsTheFirstSector)
{
    // Sector 1 has no time here. Subtracting what is known would show 70.25 - 29.75 = 40.5 s as a
    // third sector, so the display falls back to the first sector with zeros, while the car record
    // keeps sector 3.
    drive(2, 2, 70.25f, 0, 29.75f, 80);
    const Telemetry& t = host.telemetry;
    EXPECT_EQ(t.sector, 1);
    EXPECT_EQ(t.player.get(1)->sector, 3);
    EXPECT_EQ(t.curS1, 0);
    EXPECT_EQ(t.curS2, 0);
    EXPECT_EQ(t.curS3, 0);
}

TEST(F12017Decoder, CarRecordsKeepLapTimingAndBests)
{
    test::FakeHost host;
    F12017Fields f;
    f.sessionType = 1; // no race statistics: the flags they clear stay visible
    decodeTwice(host, buildF12017(f));
    // A reference into the fields: changes add up, and each build below sends the record as it
    // then stands.
    auto& slot2 = f.cars[1];
    slot2.sector = 1;
    slot2.sector1 = 28;
    host.f12017(buildF12017(f));
    slot2.sector = 2;
    slot2.sector2 = 30;
    host.f12017(buildF12017(f));
    // The record's lap number is taken as it is, whereas the header's lap counts from 0. The
    // sector times go back to 0 in the same datagram, as at a real start of a lap.
    slot2.lap = 4;
    slot2.sector = 0;
    slot2.sector1 = 0;
    slot2.sector2 = 0;
    slot2.lastLap = 90;
    slot2.bestLap = 84;
    host.f12017(buildF12017(f));

    const PlayerRecord& car = *host.telemetry.player.get(2);
    const LapTiming& lap3 = car.timing.at(3);
    EXPECT_EQ(lap3.curS1, 28);
    EXPECT_EQ(lap3.curS2, 30);
    // 90 - 28 - 30 = 32, worked out when lap 4 begins and stored under lap 3.
    EXPECT_EQ(lap3.curS3, 32);
    EXPECT_EQ(lap3.curLapTime, 90);
    EXPECT_EQ(lap3.rp, 2);
    EXPECT_EQ(car.bestS1Time, 28);
    EXPECT_EQ(car.bestS2Time, 30);
    EXPECT_EQ(car.bestS3Time, 32);
    EXPECT_TRUE(car.bUpdateGapToLeader);
    // The best lap time is taken as sent, although lap 3 itself took 90 s.
    EXPECT_EQ(car.bestLapTime, 84);
    EXPECT_EQ(car.bestLap, 3);
    EXPECT_EQ(car.bestLapS3Time, 32);
    EXPECT_EQ(car.midSessionPos, -1);
    EXPECT_EQ(car.lastLapTime, 90);
    // The 85.25 was sent several times but counts once; adding it per datagram would inflate the
    // sum.
    EXPECT_EQ(car.raceTime, 85.25 + 90) << "each new last lap adds to the race time";
    EXPECT_EQ(car.maxLap, 4);
    EXPECT_EQ(car.playerID, 6) << "the driver number";
}

TEST(F12017Decoder, RunningOrderTakesOnlyPositionsItCanHold)
{
    test::FakeHost host;
    F12017Fields f;
    for (auto& car : f.cars) {
        car.position = std::uint8_t(21 - car.position); // reversed order
    }
    // The header's position has to agree with the reversed record of slot 1, because the header
    // has the last word for the player's car.
    f.position = 20;
    f.cars[3].position = 0;   // no position
    f.cars[4].position = 200; // beyond the running order
    decodeTwice(host, buildF12017(f));
    const Telemetry& t = host.telemetry;
    EXPECT_EQ(t.raceOrder.get(20), 1);
    EXPECT_EQ(t.raceOrder.get(1), 20);
    // By the reversal slot 4 would have been 17th. The entry still holds its starting value, in
    // which position and slot are equal.
    EXPECT_EQ(t.raceOrder.get(17), 17) << "slot 4 had no position: the entry stays";
    // The record keeps the position as sent; it is the running order that leaves it out.
    EXPECT_EQ(t.player.get(5)->rp, 200);

    test::FakeHost single;
    f = {};
    f.numCars = 1;
    f.playerIndex = 4;
    decodeTwice(single, buildF12017(f));
    // The player is in slot 5 although the count says one car, so the order is written for that
    // slot and not for slot 1.
    EXPECT_EQ(single.telemetry.raceOrder.get(1), 5);
    EXPECT_EQ(single.telemetry.raceOrder.get(2), 2) << "only the player's slot writes the order";
}

TEST(F12017Decoder, GapsComeFromTheCarsAtAndBehindThePlayersPosition)
{
    test::FakeHost host;
    F12017Fields f;
    f.position = 3;
    f.cars[2].position = 1; // slot 3 leads, the player (slot 1) is third
    decodeTwice(host, buildF12017(f));
    Telemetry& t = host.telemetry;
    // The gaps are planted by hand. The player's own gap ahead becomes the model's deltaAhead.
    // Slot 4 is fourth, right behind the player, so its gap ahead is the player's gap behind.
    t.player.get(1)->deltaAhead = 1.5;
    t.player.get(4)->deltaAhead = 2.25;
    host.f12017(buildF12017(f)); // without split stamps to compare, the race statistics keep these
    EXPECT_EQ(t.deltaAhead, 1.5);
    EXPECT_EQ(t.deltaBehind, 2.25);

    f.sessionType = 1;
    host.f12017(buildF12017(f));
    // Outside a race there are no gaps, and the values of the race must not linger.
    EXPECT_EQ(t.deltaAhead, -1);
    EXPECT_EQ(t.deltaBehind, -1);
}

TEST(F12017Decoder, LapBeyondTheLapCountFinishesAPracticeAndTheCountReadsZero)
{
    test::FakeHost host;
    F12017Fields f;
    f.sessionType = 1;
    f.totalLaps = 2;
    // The header's 2 is lap 3, one more than the 2 laps of the session.
    f.lap = 2; // lap 3
    decodeTwice(host, buildF12017(f));
    EXPECT_EQ(host.telemetry.raceState, RACESTATE_FINISHED);
    EXPECT_EQ(host.telemetry.flag, FLAG_COLOUR_CHEQUERED);
    EXPECT_EQ(host.telemetry.numLaps, 0);
}

TEST(F12017Decoder, RestartRunsTheSessionChangeTwice)
{
    test::FakeHost host;
    F12017Fields f;
    f.raceTime = 300;
    decodeTwice(host, buildF12017(f));
    ASSERT_EQ(host.telemetry.sessionID, 1);
    // Drops the events of the first session start, so that the lists below hold those of the
    // restart alone.
    host.events.clear();

    // The race time falls from 300 to 5 s, which is how a restart is recognised.
    f.raceTime = 5;
    DecodeResult result = host.f12017(buildF12017(f));
    EXPECT_FALSE(result.isInit);
    // The first datagram after the fall closes the old session and leaves no session open; the
    // next one opens the new session.
    EXPECT_EQ(host.telemetry.sessionID, 0);
    EXPECT_EQ(host.telemetry.sessionState, SESSION_INVALID);
    EXPECT_EQ(host.eventTypes(), (std::vector<std::string>{"SessionChangePending", "SessionChange"}));

    f.raceTime = 5.1f;
    result = host.f12017(buildF12017(f));
    EXPECT_TRUE(result.isInit);
    EXPECT_EQ(host.telemetry.raceState, RACESTATE_STARTING);
    EXPECT_EQ(host.telemetry.sessionID, 1);
    // Two events per pass: the pair checked above and a second pair from the datagram that opens
    // the session.
    EXPECT_EQ(host.events.size(), 4u);
}

TEST(F12017Decoder, EightBytesAreTheButtonMessage)
{
    test::FakeHost host;
    // The button message goes through the same entry point as telemetry and is recognised by its
    // length of 8 bytes.
    EXPECT_EQ(host.f12017(test::buildButtonMessage(0, 202)), DecodeResult::single(true));
    EXPECT_EQ(host.signals, (std::vector<std::pair<int, int>>{{0, 202}}));
}

TEST(F12017Decoder, WholeNumberFieldsThatCannotBeWholeRefuseTheDatagram)
{
    test::FakeHost host;
    test::LogCapture log;
    host.decoder.setDevelopmentSimulator(true);
    const std::string before = toJson(host.telemetry).dump();
    F12017Fields f;
    f.lap = std::numeric_limits<float>::quiet_NaN(); // reads as a huge real
    EXPECT_EQ(host.f12017(buildF12017(f)), DecodeResult::rejected());
    // The other fields were valid, so an unchanged model shows that the check comes before the
    // first write.
    EXPECT_EQ(toJson(host.telemetry).dump(), before);
    EXPECT_TRUE(log.contains("at offset 144 is out of range, packet ignored"));
}

} // namespace
} // namespace velkor::decoders
