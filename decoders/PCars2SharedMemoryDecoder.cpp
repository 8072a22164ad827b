#include "decoders/PCars2SharedMemoryDecoder.h"

#include "decoders/CompanionContext.h"
#include "decoders/CompanionRules.h"
#include "decoders/SingleCarTiming.h"
#include "decoders/TrackIdentification.h"
#include "decoders/WholeField.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace velkor::decoders {

namespace {

using T = Telemetry;

constexpr std::string_view kInitName = "processInitPCARS2";
constexpr std::string_view kUpdateName = "processUpdatePCARS2";

// Inputs of this game's own steps.
constexpr In kTrackLength = In::Game0;
constexpr In kInitCarCount = In::Game1;
constexpr In kCarId = In::Game0;

constexpr FieldRow kInitRows[] = {
    fields("state", 1, 1, {&T::gameState, &T::sessionState, &T::raceState}, 3),
    fields("car", 1, 1, {&T::carName, &T::carClass}, 2, Conv::Text),
    input("track", 3, 1, kTrackLength),
    fields("temp", 1, 1, {&T::tempAmb, &T::tempTrk}, 2, Conv::Temp, {&T::vlTempAmbC, &T::vlTempTrkC}),
    fields("sbLap", 1, 1, {&T::sbLapTime, &T::sbS1Time, &T::sbS2Time, &T::sbS3Time}),
    fields("pbLap", 1, 1, {&T::pbLapTime, &T::pbS1Time, &T::pbS2Time, &T::pbS3Time}),
    fields("wrLap", 1, 1, {&T::worldLapTime, &T::worldS1Time, &T::worldS2Time, &T::worldS3Time}),
    input("numCars", 0, 1, kInitCarCount),
};

// In the order of the update: the rows before kRowsBeforeStep are stored before the state-change
// step, so its session listeners see them; the others after it.
constexpr FieldRow kUpdateRows[] = {
    field("pit", 1, 1, &T::pitMode),
    corners("inputs", 1, {&T::throttle, &T::brake, &T::clutch, &T::steering}),
    field("pos", 0, 1, &T::pos),
    field("flag", 0, 1, &T::flag),
    fields("lap", 1, 1, {&T::timeLeft, &T::numLaps, &T::lap, &T::sector}),
    field("lap", 5, 1, &T::lapProgress),
    field("lap", 6, 1, &T::invalid, Conv::NonZero),
    fields("lap", 7, 1, {&T::curTime, &T::curS1, &T::curS2, &T::curS3}),
    fields("lap", 11, 1, {&T::lastLap, &T::lapDist}, 2),
    fields("delta", 1, 1, {&T::curSplit, &T::deltaAhead, &T::deltaBehind}, 3),
    input("delta", 4, 1, In::AheadName, 2, Conv::Text),
    field("aids", 1, 1, &T::abs),
    fields("aids", 2, 1, {&T::tractionControl, &T::drsEngaged, &T::stabilityControl, &T::headlights}, 4, Conv::One),
    field("aids", 6, 1, &T::handbrake, Conv::One),
    corners("lock", 1, {&T::FLLock, &T::FRLock, &T::RLLock, &T::RRLock}),
    corners("grip", 1, {&T::flGrip, &T::frGrip, &T::rlGrip, &T::rrGrip}),
    input("trans", 1, 1, In::NumGears, 5),
    field("oil", 1, 1, &T::oilTemp, Conv::TempWhole, &T::vlOilTempC),
    field("oil", 2, 1, &T::oilKPA),
    field("water", 1, 1, &T::waterTemp, Conv::TempWhole, &T::vlWaterTempC),
    field("water", 2, 1, &T::waterKPA),
    fields("fuel", 1, 1, {&T::fuelCap, &T::fuelLevel, &T::fuelKPA}, 3),
    fields("state", 1, 1, {&T::gameState, &T::sessionState, &T::raceState}, 3),
    corners("dmgBrake", 1, {&T::dmgBrakeFL, &T::dmgBrakeFR, &T::dmgBrakeRL, &T::dmgBrakeRR}),
    corners("dmgSusp", 1, {&T::dmgSuspensionFL, &T::dmgSuspensionFR, &T::dmgSuspensionRL, &T::dmgSuspensionRR}),
    fields("dmgCar", 1, 1, {&T::dmgAero, &T::dmgEngine}, 2),
    corners("tyreTemp", 1, {&T::flTemp, &T::frTemp, &T::rlTemp, &T::rrTemp}, Conv::Temp,
            {&T::vlFLTempC, &T::vlFRTempC, &T::vlRLTempC, &T::vlRRTempC}),
    // Brake temperatures are whole degrees in the display unit; the fixed-unit copies keep the fraction.
    corners("brakeTemp", 1, {&T::flBrakeTemp, &T::frBrakeTemp, &T::rlBrakeTemp, &T::rrBrakeTemp}, Conv::TempWhole),
    corners("brakeTemp", 1, {&T::vlFLBrakeTempC, &T::vlFRBrakeTempC, &T::vlRLBrakeTempC, &T::vlRRBrakeTempC}),
    corners("tyrePres", 1, {&T::flKPA, &T::frKPA, &T::rlKPA, &T::rrKPA}),
    corners("tyreWear", 1, {&T::flWear, &T::frWear, &T::rlWear, &T::rrWear}),
    input("carID", 0, 1, kCarId, 1, Conv::Whole),
};

constexpr std::size_t kRowsBeforeStep = 23;

static_assert(rowsAreValid(kInitRows) && rowsAreValid(kUpdateRows));
static_assert(kUpdateRows[kRowsBeforeStep - 1].key == "state" && kUpdateRows[kRowsBeforeStep].key == "dmgBrake");

/// A received car count as a bound of the per-car arrays: 0 to 64, whatever was sent.
int carsToRead(double count)
{
    return wholeField(std::clamp(count, 0.0, double(MAX_PLAYERS))).value_or(0);
}

bool initIsReadable(const Json& message, const CompanionInputs& in, int, std::string& error)
{
    if (!std::isfinite(roundTrackLength(in.number(kTrackLength)))) {
        error = "track[3] is not a number in range";
        return false;
    }
    const int names = carsToRead(in.number(kInitCarCount));
    for (int i = 1; i <= names; ++i) {
        const Json* name = companionField(message, "names", i);
        if (name == nullptr || !companionText(name)) {
            error = "names[" + std::to_string(i) + "] is not a text";
            return false;
        }
    }
    return true;
}

void applyInit(CompanionStep& step)
{
    Telemetry& t = step.telemetry;
    t.trackLen = roundTrackLength(step.in.number(kTrackLength));
    if (takeTrackLenChange(t, step.ctx.state())) {
        resolveTrackFromLengthPCARS2(t);
    }
    // The count is capped at the 64 car slots; below, -1 (no session) is as low as it reads.
    const double count = step.in.number(kInitCarCount);
    t.numPlayers = wholeField(std::clamp(count, -1.0, double(MAX_PLAYERS))).value_or(0);
    const int names = carsToRead(count);
    for (int i = 1; i <= names; ++i) {
        t.player.get(i)->name = companionText(companionField(step.message, "names", i)).value_or(std::string());
    }
    if (t.playerCarUpdated && t.playerName.empty() && t.carID <= names) {
        if (const PlayerRecord* car = t.player.get(t.carID)) {
            t.playerName = car->name;
        }
    }
}

constexpr InitSpec kInit{
    .name = kInitName,
    .rows = kInitRows,
    .check = initIsReadable,
    .apply = applyInit,
};

/// One car's entries of an update.
struct CarEntry
{
    bool present = false; ///< the car has an x entry; without one it is skipped whole
    double x = 0;
    double z = 0;
    int rp = 0;
};

/// Reads car i; false, with the reason, when it has an x entry without a usable z and rp.
bool readCar(const Json& message, int i, CarEntry& car, std::string& error)
{
    const Json* x = companionField(message, "x", i);
    car.present = x != nullptr && !x->is_null();
    if (!car.present) {
        return true;
    }
    const auto xv = companionNumber(x);
    const auto zv = companionNumber(companionField(message, "z", i));
    const auto rp = companionNumber(companionField(message, "rp", i));
    const auto rpWhole = rp ? wholeField(*rp) : std::nullopt;
    if (!xv || !zv || !rpWhole) {
        error = "car " + std::to_string(i) + " needs numbers for x, z and rp";
        return false;
    }
    car.x = *xv;
    car.z = *zv;
    car.rp = *rpWhole;
    return true;
}

bool carsAreReadable(const Json& message, const CompanionInputs&, int, std::string& error)
{
    const int cars = carsToRead(companionNumber(companionField(message, "numCars", 0)).value_or(0));
    const Json* xs = companionField(message, "x", 0);
    if (cars > 0 && (xs == nullptr || !xs->is_array())) {
        error = "x is not an array";
        return false;
    }
    CarEntry car;
    for (int i = 1; i <= cars; ++i) {
        if (!readCar(message, i, car, error)) {
            return false;
        }
    }
    return true;
}

/// The car index rule on the player's slot: a new slot takes the model's lap distance and, while the
/// player has no name, gives the player its name.
void applyPlayerSlot(Telemetry& t, int carId)
{
    if (!applyCarIndex(t, carId, CarIndexTarget::Slot)) {
        return;
    }
    PlayerRecord& car = *t.player.get(t.carID);
    car.lapDist = t.lapDist;
    if (t.playerName.empty()) {
        t.playerName = car.name;
    }
}

/// Every car reported in the message, from the last down to the first, so a race position that two
/// cars claim names the lower slot. The player's car (the message's carID; 0 names none) gets the
/// single-car timing on its own slot; raceOrder follows the race positions alone.
void placeCars(Telemetry& t, const Json& message, int cars, int playerSlot)
{
    if (cars > 0) {
        t.timingCount = cars;
    }
    CarEntry entry;
    std::string unused;
    for (int i = cars; i >= 1; --i) {
        readCar(message, i, entry, unused);
        if (!entry.present) {
            continue;
        }
        PlayerRecord& car = *t.player.get(i);
        car.playerID = i;
        car.x = entry.x;
        car.z = entry.z;
        car.rp = entry.rp;
        car.isPlayer = i == playerSlot;
        if (entry.rp > 0) {
            t.raceOrder.set(entry.rp, i);
        }
        if (i == playerSlot) {
            if (t.playerName.empty()) {
                // The message names this slot the player's, so its name is the player's.
                t.playerName = car.name;
            }
            updatePlayerInSlot(t, i, entry.x, 0, entry.z);
        }
    }
}

/// The names of the cars ahead and behind go to the cars in those race positions, and only to a car
/// that no init message has named yet (as after a new session): the init names every car.
void placeNeighbourNamesByOrder(Telemetry& t, const CompanionInputs& in)
{
    const auto place = [&t](int position, const std::string& name) {
        PlayerRecord* car = t.player.get(t.raceOrder.get(position));
        if (car != nullptr && !car->isPlayer && car->name.empty() && name != "nil") {
            car->name = name;
        }
    };
    const int p = t.pos;
    if (p > 1 && p <= MAX_PLAYERS) {
        place(p - 1, in.text(In::AheadName));
    }
    if (p >= 1 && p < MAX_PLAYERS) {
        place(p + 1, in.text(In::BehindName));
    }
}

} // namespace

CompanionResult processInitPCARS2(CompanionContext& ctx, const Json& message)
{
    return decodeInit(ctx, message, kInit);
}

CompanionResult processUpdatePCARS2(CompanionContext& ctx, const Json& message)
{
    // A count of -1 (no session) does not end the update: it only stops the running flag and the cars.
    const auto carCount = openUpdate(ctx, message, kUpdateName);
    if (!carCount) {
        return CompanionResult::Refused;
    }
    StagedRows staged;
    CompanionInputs in;
    if (!stageRows(ctx, message, kUpdateRows, carsAreReadable, kUpdateName, staged, in)) {
        return CompanionResult::Refused;
    }
    Telemetry& t = ctx.telemetry();
    storeRows(t, ctx.state(), kUpdateRows, staged, 0, kRowsBeforeStep);
    applyEngine(ctx, in, SpeedUnit::MetresPerSecond);
    stateChangeStep(ctx, NewSessionTest::Standard, SessionFlags::Latched);
    applySessionFlags(ctx, SessionFlags::Latched, *carCount);
    storeRows(t, ctx.state(), kUpdateRows, staged, kRowsBeforeStep, std::size(kUpdateRows));
    const int carId = in.whole(kCarId);
    applyPlayerSlot(t, carId);
    placeCars(t, message, std::max(*carCount, 0), carId);
    placeNeighbourNamesByOrder(t, in);
    ctx.hub.triggerModelEvent(EVENT_DATA_UPDATE);
    return CompanionResult::Decoded;
}

} // namespace velkor::decoders
