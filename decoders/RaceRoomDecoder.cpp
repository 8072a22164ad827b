/*
 * Decodes RaceRoom's init and update messages by handing tables of rows and state ranges to the
 * shared companion decoder, with one hook each for what the tables cannot express. The init hook
 * turns numeric ids into display names through a lookup kept in the context, and rewrites the
 * track or car fields only when their ids, or the track length, change. The update hook settles
 * the invalid mark for older transmitters and the tyre name; it does not consult the lookup.
 */
#include "decoders/RaceRoomDecoder.h"

#include "base/Log.h"
#include "decoders/CompanionContext.h"

#include <string>

namespace velkor::decoders {

namespace {

using T = Telemetry;

// Inputs of RaceRoom's own hooks.
constexpr In kTyreType = In::Game0;
// Game0 also serves kTyreType; the two do not meet, because one belongs to the init rows and the
// other to the update rows.
constexpr In kTrackId = In::Game0;
// The track row stores two elements from kTrackId onwards, so this has to be the input right after
// it; kClassId follows kCarId for the same reason.
constexpr In kLayoutId = In::Game1;
constexpr In kTrackLength = In::Game2;
constexpr In kCarId = In::Game3;
constexpr In kClassId = In::Game4;

constexpr FieldRow kInitRows[] = {
    field("playerName", 0, 5, &T::playerName, Conv::Text),
    input("track", 1, 2, kTrackId, 2, Conv::Whole),
    input("track", 3, 2, kTrackLength),
    input("car", 1, 2, kCarId, 2, Conv::Whole),
    field("sbLapTime", 0, 1, &T::sbLapTime),
    field("pbLapTime", 0, 1, &T::pbLapTime),
    field("worldLapTime", 0, 1, &T::worldLapTime),
};

// The third number is the transmitter version from which an element is read, which is why one
// array is spread over several rows: lap 1 to 5 apply from version 1, lap 6 to 11 from version 2.
constexpr FieldRow kUpdateRows[] = {
    input("session", 1, 1, In::SessionType, 2),
    input("flags", 0, 1, In::Flags),
    fields("pit", 1, 1, {&T::pitStatus, &T::pitOpens, &T::pitCloses}, 3),
    field("pit", 4, 4, &T::pitMode),
    fields("inputs", 1, 1, {&T::throttle, &T::brake, &T::clutch}, 3),
    field("brakeBias", 0, 1, &T::brakeBias),
    field("pos", 0, 1, &T::pos),
    fields("lap", 1, 1, {&T::timeLeft, &T::numLaps, &T::lap, &T::curTime}),
    field("lap", 5, 1, &T::lastLap),
    fields("lap", 6, 2, {&T::lapProgress, &T::sector, &T::curS1, &T::curS2}),
    field("lap", 10, 2, &T::curS3),
    field("lap", 11, 2, &T::invalid, Conv::NonZero),
    field("delta", 1, 1, &T::lapDelta),
    fields("delta", 2, 2, {&T::deltaAhead, &T::deltaBehind}, 2),
    input("delta", 4, 4, In::AheadName, 2, Conv::Text),
    input("aids", 1, 1, In::Aid1, 3),
    input("aids", 4, 4, In::Aid4, 8),
    input("trans", 1, 1, In::NumGears, 5),
    input("tyreType", 0, 1, kTyreType),
    field("oil", 1, 1, &T::oilTemp, Conv::TempWhole, &T::vlOilTempC),
    field("oil", 2, 1, &T::oilKPA),
    field("water", 1, 1, &T::waterTemp, Conv::TempWhole, &T::vlWaterTempC),
    field("water", 2, 1, &T::waterKPA),
    fields("fuel", 1, 1, {&T::fuelCap, &T::fuelLevel, &T::fuelKPA}, 3),
    fields("gforce", 1, 6, {&T::gForceLat, &T::gForceLong}, 2),
    corners("lock", 3, {&T::FLLock, &T::FRLock, &T::RLLock, &T::RRLock}),
    corners("spin", 3, {&T::flSlip, &T::frSlip, &T::rlSlip, &T::rrSlip}),
    corners("tyreTemp", 1, {&T::flTemp, &T::frTemp, &T::rlTemp, &T::rrTemp}, Conv::Temp,
            {&T::vlFLTempC, &T::vlFRTempC, &T::vlRLTempC, &T::vlRRTempC}),
    corners("tyreTempI", 1, {&T::flTempInner, &T::frTempInner, &T::rlTempInner, &T::rrTempInner}, Conv::Temp),
    corners("tyreTempO", 1, {&T::flTempOuter, &T::frTempOuter, &T::rlTempOuter, &T::rrTempOuter}, Conv::Temp),
    corners("brakeTemp", 1, {&T::flBrakeTemp, &T::frBrakeTemp, &T::rlBrakeTemp, &T::rrBrakeTemp}, Conv::Temp,
            {&T::vlFLBrakeTempC, &T::vlFRBrakeTempC, &T::vlRLBrakeTempC, &T::vlRRBrakeTempC}),
    corners("tyrePres", 1, {&T::flKPA, &T::frKPA, &T::rlKPA, &T::rrKPA}),
    corners("dmgTyre", 1, {&T::flWear, &T::frWear, &T::rlWear, &T::rrWear}),
    fields("dmgCar", 1, 1, {&T::dmgAero, &T::dmgEngine, &T::dmgTransmission}, 3),
    input("carID", 0, 1, In::CarIndex),
    optional(input("x", 0, 1, In::X)),
    optional(input("z", 0, 1, In::Z)),
};

// Checked while compiling, so a malformed row stops the build rather than a running session.
static_assert(rowsAreValid(kInitRows) && rowsAreValid(kUpdateRows));

constexpr StateRow kSessionTypes[] = {
    {-1, -1, SESSION_INVALID, kKeep, GAME_FRONT_END},
    {0, 0, SESSION_PRACTICE},
    {1, 1, SESSION_QUALIFY},
    {2, 2, SESSION_RACE},
};

// Applied after the session type, so its game state wins. Codes above 6 leave the race state as
// the pre-step set it and the game state alone.
constexpr StateRow kPhases[] = {
    {-1, -1, kKeep, RACESTATE_INVALID, GAME_FRONT_END},
    {INT_MIN, 4, kKeep, RACESTATE_STARTING, GAME_INGAME_PLAYING},
    {5, 5, kKeep, RACESTATE_RACING, GAME_INGAME_PLAYING, kGreenOnStart},
    {6, 6, kKeep, RACESTATE_FINISHED, GAME_INGAME_PLAYING, FLAG_COLOUR_CHEQUERED},
};

// Phase -1 falls into both the first and the second range of kPhases, so the order of those rows
// matters.
constexpr StateMap kStateMaps[] = {
    {In::SessionType, kSessionTypes, {}},
    {In::SessionPhase, kPhases, {}},
};

void afterUpdateFields(CompanionStep& step)
{
    Telemetry& t = step.telemetry;
    if (step.netVer < 2) {
        // Older transmitters send no invalid mark: a lap without a running time counts as invalid.
        t.invalid = t.sessionRunning && t.curTime == -1 && t.lap > 0;
    }
    // The speed unit also picks the spelling: with km/h, 0 gives "OPTION TYRE" and 1 gives "PRIME
    // TYRE"; other numbers clear the name.
    const std::string word = step.ctx.state().useKph ? "TYRE" : "TIRE";
    const double tyre = step.in.number(kTyreType);
    t.tyreName = tyre == 0 ? "OPTION " + word : tyre == 1 ? "PRIME " + word : std::string();
}

// The two aids limits are both 4, so no version falls between the old and the standard handling;
// the aids rows grow at the same version.
constexpr UpdateSpec kUpdate{
    .name = "processUpdateR3E",
    .rows = kUpdateRows,
    .noSession = NoSession::Stop,
    .raceStatePreStep = true,
    .stateMaps = kStateMaps,
    .newSessionTest = NewSessionTest::Standard,
    .sessionFlags = SessionFlags::Derived,
    .speedUnit = SpeedUnit::MetresPerSecond,
    .standardAidsSince = 4,
    .legacyAidsBefore = 4,
    .afterFields = afterUpdateFields,
};

/// Reads the lookup file once it can; a file that cannot be read or decoded is tried again next time.
void loadLookup(CompanionContext& ctx)
{
    if (ctx.r3eData.loaded()) {
        return;
    }
    // An unset reader counts as a failed read.
    const auto text = ctx.readResource ? ctx.readResource(kR3eDataFile) : std::nullopt;
    if (!text) {
        logLine("Failed to read R3E json string data");
    } else if (ctx.r3eData.load(*text)) {
        logLine("R3E String Data json decoded");
    } else {
        logLine("Failed to decode R3E json string data");
    }
}

std::string lookupName(const CompanionContext& ctx, R3eLookup::Kind kind, int id, const char* fallback)
{
    // An unlisted id still gets a usable name: track 262 becomes "Track_262".
    return ctx.r3eData.name(kind, id).value_or(fallback + std::to_string(id));
}

void applyInit(CompanionStep& step)
{
    CompanionContext& ctx = step.ctx;
    Telemetry& t = step.telemetry;
    loadLookup(ctx);
    // The id rows start at version 2, so for older transmitters the hook ends after the attempt to
    // load the file.
    if (step.netVer < 2) {
        return;
    }
    const int trackId = step.in.whole(kTrackId);
    const int layoutId = step.in.whole(kLayoutId);
    const double length = step.in.number(kTrackLength);
    // An id of -1 leaves the previous track in place. A change of layout or length alone is enough
    // to refresh all five fields, as one track can have several layouts.
    if (trackId > -1 && (t.trackID != TrackId{trackId} || t.trackVarID != layoutId || t.trackLen != length)) {
        t.trackID = trackId;
        t.trackVarID = layoutId;
        t.trackLen = length;
        t.trackName = lookupName(ctx, R3eLookup::Kind::Track, trackId, "Track_");
        t.trackVar = lookupName(ctx, R3eLookup::Kind::Layout, layoutId, "Layout_");
        // Without the file the names are just the id fallbacks, so nothing is logged.
        if (ctx.r3eData.loaded()) {
            logLine("Track: " + t.trackName + ", " + t.trackVar);
        }
    }
    // The car id has a field of its own, so the update's car index cannot make the same car look new.
    const int carId = step.in.whole(kCarId);
    // The class is refreshed together with the car; a repeated car id skips both lookups.
    if (carId > -1 && carId != t.carModelID) {
        const int classId = step.in.whole(kClassId);
        t.carModelID = carId;
        t.carClassID = classId;
        t.carName = lookupName(ctx, R3eLookup::Kind::Car, carId, "Car_");
        t.carClass = lookupName(ctx, R3eLookup::Kind::Class, classId, "Class_");
        if (ctx.r3eData.loaded()) {
            logLine("Car: " + t.carName + ", Class: " + t.carClass);
        }
    }
    // Either id being -1 is enough, and the blocks above have then left that track or car as it
    // was.
    if (trackId == -1 || carId == -1) {
        // The next update compares its states with those of a fresh start.
        ctx.lastGameState = GAME_FRONT_END;
        ctx.lastRaceState = RACESTATE_INVALID;
        ctx.lastSessionState = SESSION_INVALID;
    }
}

constexpr InitSpec kInit{
    .name = "processInitR3E",
    .rows = kInitRows,
    .apply = applyInit,
};

} // namespace

CompanionResult processInitR3E(CompanionContext& ctx, const Json& message)
{
    return decodeInit(ctx, message, kInit);
}

CompanionResult processUpdateR3E(CompanionContext& ctx, const Json& message)
{
    return decodeUpdate(ctx, message, kUpdate);
}

} // namespace velkor::decoders
