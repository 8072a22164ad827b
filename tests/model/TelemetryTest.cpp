/*
 * Checks the telemetry model's defaults, resets, bounds and JSON dump, along with the unit
 * conversions for display. The reset tests first overwrite the fields with values that are not
 * defaults, run the reset and then compare JSON dumps, so a field left out of the reset shows up
 * by name or as a difference. Others hold pointers to records across growth or a reset, to pin
 * down which addresses stay valid and who owns a record.
 */
#include "model/Telemetry.h"
#include "base/Units.h"
#include "model/TelemetryJson.h"
#include "support/LogCapture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <map>

namespace velkor {
namespace {

using nlohmann::json;

// Gives every field a value that is no field's default, so a reset that misses a field shows.
void dirty(bool& v)
{
    // A boolean has no third value, so flipping is the only way to leave the default. Calling this
    // twice on the same field would restore it.
    v = !v;
}
void dirty(int& v)
{
    v = 77;
}
void dirty(std::uint32_t& v)
{
    v = 77;
}
void dirty(double& v)
{
    v = 77.5;
}
void dirty(std::string& v)
{
    v = "dirty";
}
void dirty(std::optional<double>& v)
{
    // Gives the optional a value, so a reset has to empty it again.
    v = 77.5;
}
void dirty(std::optional<int>& v)
{
    v = 77;
}
void dirty(TrackId& v)
{
    // Puts text into the track id, whose reset value is the number 0, so the reset must change the
    // kind of value as well.
    v = std::string("dirty");
}

// The fields come from the model's own lists, so a field added to either list is covered here
// without an edit.
void dirtyAll(Telemetry& t)
{
#define VELKOR_DIRTY(type, name, def) dirty(t.name);
    VELKOR_TELEMETRY_RESET_FIELDS(VELKOR_DIRTY)
    VELKOR_TELEMETRY_KEPT_FIELDS(VELKOR_DIRTY)
#undef VELKOR_DIRTY
}

// The zero of a dumped value's type: what every field without a listed default must read.
json zeroLike(const json& v)
{
    // Numbers fall through to the integer 0, which also equals 0.0 in a JSON comparison, so one
    // return serves both kinds.
    if (v.is_boolean()) {
        return false;
    }
    if (v.is_string()) {
        return "";
    }
    return 0;
}

TEST(InitTelemetry, SetsEveryDefaultAndKeepsTheSessionFields)
{
    // Every field whose default is not zero, false or "".
    const std::map<std::string, json> nonZero = {
        {"gameState", 1},     {"sessionState", 1}, {"carID", 1},           {"timeLeft", -1},
        {"elapsedTime", -1},  {"pos", 1},          {"lapProgress", -1},    {"numGears", 6},
        {"rpm", 2000},        {"maxRPM", 8000},    {"shiftIndicator", -1}, {"fuelCap", 60},
        {"fuelMix", -1},      {"brakeBias", -1},   {"pitStatus", -1},      {"pitOpens", -1},
        {"pitCloses", -1},    {"drsUsesLeft", -1}, {"tempAmb", 24},        {"tempTrk", 24},
        {"gameCarIndex", -1}, {"carModelID", -1},
    };
    Telemetry t;
    HubState hub;
    dirtyAll(t);
    hub.lastTrackLen = 5000;
    hub.acLastTimeLeft = 30;
    t.raceOrder.set(1, 9);
    t.player.get(3)->name = "Old";

    // The capture has to exist before the reset runs, or the two lines checked below would be
    // missed.
    test::LogCapture log;
    initTelemetry(t, hub);
    EXPECT_TRUE(log.contains("[DP] ------------------ Init Telemetry ------------------"));
    EXPECT_TRUE(log.contains("TELEMETRY - resetPlayerTelemetry()"));

    json dump = toJson(t);
    // Kept across every reset.
    EXPECT_EQ(dump["sessionID"], 77);
    EXPECT_EQ(dump["carClassID"], 77);
    EXPECT_EQ(dump["pitSchedule"], 77);
    // An empty optional is left out of the dump. dirtyAll had set it to 77.5, so its absence
    // proves the reset emptied it.
    EXPECT_FALSE(dump.contains("lapDelta"));
    EXPECT_EQ(dump["trackID"], 0);
    for (const char* name : {"sessionID", "carClassID", "pitSchedule", "trackID", "player", "raceOrder"}) {
        // Removes what is checked separately, so the loop over the remaining entries can demand a
        // zero from each one not in nonZero.
        dump.erase(name);
    }
    for (const auto& [name, expected] : nonZero) {
        // Indexing a missing name yields null, so a field absent from the dump fails this
        // comparison.
        EXPECT_EQ(dump[name], expected) << name;
    }
    for (const auto& [name, value] : dump.items()) {
        if (!nonZero.count(name)) {
            EXPECT_EQ(value, zeroLike(value)) << name;
        }
    }
    for (int pos = 1; pos <= MAX_PLAYERS; ++pos) {
        // Position 1 was set to slot 9 above; a full initialisation puts each position back to its
        // own slot.
        EXPECT_EQ(t.raceOrder.get(pos), pos);
    }
    EXPECT_EQ(t.player.get(3)->name, "");
    EXPECT_EQ(hub.lastTrackLen, 0);
    EXPECT_EQ(hub.acLastTimeLeft, -1);
}

TEST(InitTelemetry, FreshModelAlreadyHoldsTheDefaults)
{
    Telemetry fresh;
    Telemetry reset;
    HubState hub;
    dirtyAll(reset);
    initTelemetry(reset, hub);
    // The kept fields still hold 77 after the reset, so they are cleared by hand before the two
    // dumps can match.
    reset.sessionID = 0;
    reset.carClassID.reset();
    reset.pitSchedule.reset();
    EXPECT_EQ(toJson(fresh), toJson(reset));
}

TEST(CarRecord, FreshRecordValues)
{
    const auto car = newEmptyPlayer();
    const json j = toJson(*car);
    EXPECT_EQ(j["sameClass"], true);
    EXPECT_EQ(j["finishOnLastLapDist"], -1);
    EXPECT_EQ(j["midSessionPos"], 0);
    EXPECT_TRUE(j["timing"].empty());
    EXPECT_TRUE(j["split"].empty());
    EXPECT_TRUE(j["raw"].empty());
    EXPECT_EQ(j["recentX"].size(), 10u);
}

TEST(GetPlayerTiming, CreatesZeroedOnFirstUseAndKeepsAddresses)
{
    auto car = newEmptyPlayer();
    EXPECT_EQ(getPlayerTiming(nullptr, 1), nullptr);

    LapTiming* lap0 = getPlayerTiming(car.get(), 0);
    ASSERT_NE(lap0, nullptr);
    // Comparing dumps covers the fields of the record that are written to JSON without naming them
    // here.
    EXPECT_EQ(toJson(*lap0), toJson(LapTiming{}));
    lap0->curS1 = 31.5;
    lap0->invalid = true;

    // Many later laps must not move the first record.
    for (int lap = 1; lap <= 200; ++lap) {
        ASSERT_NE(getPlayerTiming(car.get(), lap), nullptr);
    }
    EXPECT_EQ(getPlayerTiming(car.get(), 0), lap0);
    EXPECT_EQ(lap0->curS1, 31.5);
    // Laps 0 to 200 make 201 entries; asking for lap 0 again added none.
    EXPECT_EQ(car->timing.size(), 201u);
    EXPECT_NE(getPlayerTiming(car.get(), -1), nullptr); // the lap before lap 0 is a key like any other
}

TEST(GetPlayerTiming, BoundsWhatBogusLapNumbersCanAllocate)
{
    auto car = newEmptyPlayer();
    for (int lap = 0; lap < static_cast<int>(MAX_TIMING_LAPS); ++lap) {
        // The spaced lap numbers 0, 1000, 2000 and so on fill the map to its limit. The new key -5
        // is then refused with null, while 5000 is found because it was already created.
        getPlayerTiming(car.get(), lap * 1000);
    }
    EXPECT_EQ(getPlayerTiming(car.get(), -5), nullptr);
    EXPECT_EQ(car->timing.size(), MAX_TIMING_LAPS);
    EXPECT_NE(getPlayerTiming(car.get(), 5000), nullptr); // existing laps stay reachable
}

TEST(PlayerSlots, ResetOrphansHeldRecordsAndKeepsRaceOrder)
{
    Telemetry t;
    t.timingCount = 20;
    t.raceOrder.set(1, 7);
    // Shares ownership, so the record outlives its removal from the slot. A plain pointer from get
    // would dangle after the reset.
    std::shared_ptr<PlayerRecord> held = t.player.share(7);
    held->name = "Held";
    getPlayerTiming(held.get(), 3)->curLapTime = 90.1;

    t.resetPlayerTelemetry();

    EXPECT_NE(t.player.get(7), held.get());
    EXPECT_EQ(t.player.get(7)->name, "");
    EXPECT_TRUE(t.player.get(7)->timing.empty());
    // The old record must not turn up in another slot either.
    for (int slot = 1; slot <= MAX_PLAYERS; ++slot) {
        EXPECT_NE(t.player.get(slot), held.get());
    }
    EXPECT_EQ(held->name, "Held"); // the orphan is still whole
    EXPECT_EQ(held->timing.at(3).curLapTime, 90.1);
    EXPECT_EQ(t.timingCount, 0);
    // This reset leaves the race order alone, unlike initTelemetry, which restores it.
    EXPECT_EQ(t.raceOrder.get(1), 7);
}

TEST(PlayerSlots, AccessorsRefuseSlotsOutsideOneToSixtyFour)
{
    Telemetry t;
    for (int bad : {0, -1, 65, std::numeric_limits<int>::max(), std::numeric_limits<int>::min()}) {
        EXPECT_EQ(t.player.get(bad), nullptr) << bad;
        EXPECT_EQ(t.player.share(bad), nullptr) << bad;
        EXPECT_FALSE(t.player.replace(bad, newEmptyPlayer())) << bad;
        EXPECT_EQ(t.raceOrder.get(bad), 0) << bad;
        EXPECT_FALSE(t.raceOrder.set(bad, 1)) << bad;
    }
    EXPECT_NE(t.player.get(1), nullptr);
    EXPECT_NE(t.player.get(64), nullptr);
    // A null record is refused and the old one stays, so a valid slot does not become empty.
    EXPECT_FALSE(t.player.replace(5, nullptr));
    EXPECT_NE(t.player.get(5), nullptr);

    auto fresh = newEmptyPlayer();
    EXPECT_TRUE(t.player.replace(5, fresh));
    EXPECT_EQ(t.player.get(5), fresh.get());
}

TEST(Telemetry, CarAtPositionFollowsRaceOrderAndFallsBackOnEmptyEntries)
{
    Telemetry t;
    t.raceOrder.set(1, 12);
    t.raceOrder.set(2, 0);   // an empty position reads as its own slot
    t.raceOrder.set(3, 200); // a bogus slot from the wire names no car
    // The position is first turned into a slot: 1 leads to slot 12, not to slot 1.
    EXPECT_EQ(t.carAtPosition(1), t.player.get(12));
    EXPECT_EQ(t.carAtPosition(2), t.player.get(2));
    EXPECT_EQ(t.carAtPosition(3), nullptr);
    EXPECT_EQ(t.carAtPosition(65), nullptr);
}

TEST(Units, DisplayRules)
{
    struct Case
    {
        double mps;
        int kph;
        int mph;
    };
    // Km/h are floored, not rounded: 27.7 m/s is 99.72 and shows 99, while -1 m/s is -3.6 and
    // shows -4.
    for (const Case& c : {Case{50, 180, 112}, Case{0, 0, 0}, Case{27.7, 99, 62}, Case{-1, -4, -3}}) {
        EXPECT_EQ(speedKph(c.mps), c.kph) << c.mps;
        EXPECT_EQ(speedMph(c.mps), c.mph) << c.mps;
        EXPECT_EQ(displaySpeed(c.mps, true), c.kph) << c.mps;
        EXPECT_EQ(displaySpeed(c.mps, false), c.mph) << c.mps;
    }
    struct Temp
    {
        double c;
        double f;
    };
    // Fahrenheit is floored too: 37.2 °C is 98.96 and shows 98. The flag works differently from
    // the one for speed: true selects Fahrenheit here but km/h there. Celsius passes through with
    // its fraction.
    for (const Temp& t : {Temp{24, 75}, Temp{100, 212}, Temp{0, 32}, Temp{-40, -40}, Temp{37.2, 98}}) {
        EXPECT_EQ(displayTemp(t.c, true), t.f) << t.c;
        EXPECT_EQ(displayTemp(t.c, false), t.c) << t.c;
    }
}

TEST(Units, CheckedFloorRefusesWhatDoesNotFit)
{
    EXPECT_EQ(checkedFloor(-37.2), -38);
    // The limit applies after flooring, so this value still fits an int, while the next one is
    // already one too large.
    EXPECT_EQ(checkedFloor(2147483647.9), 2147483647);
    EXPECT_EQ(checkedFloor(2147483648.0), std::nullopt);
    EXPECT_EQ(checkedFloor(-2147483649.0), std::nullopt);
    EXPECT_EQ(checkedFloor(std::nan("")), std::nullopt);
    EXPECT_EQ(checkedFloor(std::numeric_limits<double>::infinity()), std::nullopt);
    // A speed that cannot be floored into an int shows as 0.
    EXPECT_EQ(speedKph(std::numeric_limits<double>::quiet_NaN()), 0);
    EXPECT_EQ(speedMph(1e300), 0);
}

TEST(TelemetryJson, DumpsRecordsTimingAndOptionalFields)
{
    Telemetry t;
    t.lapDelta = -0.25;
    t.trackID = std::string("spa up");
    PlayerRecord* car = t.player.get(2);
    car->name = "Two";
    car->split.set(12, 3456);
    car->raw.lastRacePos = 4;
    getPlayerTiming(car, 5)->curLapTime = 101.5;

    const json j = toJson(t);
    EXPECT_EQ(j["lapDelta"], -0.25);
    EXPECT_EQ(j["trackID"], "spa up");
    ASSERT_EQ(j["player"].size(), 64u);
    ASSERT_EQ(j["raceOrder"].size(), 64u);
    // The JSON arrays count from 0 and the slots from 1, so slot 2 is at index 1 and position 64
    // at index 63.
    const json& two = j["player"][1];
    EXPECT_EQ(two["name"], "Two");
    // Splits and timings are objects keyed by the metre or lap written as text, not arrays.
    EXPECT_EQ(two["split"]["12"], 3456);
    EXPECT_EQ(two["raw"]["lastRacePos"], 4);
    EXPECT_FALSE(two["raw"].contains("lastProcessedSector"));
    EXPECT_EQ(two["timing"]["5"]["curLapTime"], 101.5);
    EXPECT_EQ(j["raceOrder"][63], 64);
}

} // namespace
} // namespace velkor
