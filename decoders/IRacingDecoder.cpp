/*
 * Describes iRacing's init and update messages as constant tables and a few hooks, and hands both
 * to the shared decodeInit and decodeUpdate. The rows say which message element goes to which
 * model field or named input; the hooks handle what a row cannot express, such as session
 * identity, lap restarts and checks on the input. The companion context keeps the last session id,
 * session number, lap and race state between messages, and the hooks compare against these to make
 * the following message open a new session.
 */
#include "decoders/IRacingDecoder.h"

#include "decoders/CompanionContext.h"

#include <cmath>
#include <string>

namespace velkor::decoders {

namespace {

using T = Telemetry;

// Inputs of iRacing's own hooks.
constexpr In kTrackId = In::Game0;
constexpr In kTrackLengthKm = In::Game1;
// These reuse slots from the init message: Game0 is the track identifier there and the session
// name here, and Game1 is likewise shared. A hook may therefore read only the names that belong to
// its own message.
constexpr In kSessionName = In::Game0;
constexpr In kSessionId = In::Game1;
constexpr In kSessionNumber = In::Game2;

// A row gives the message key, the element (0 for the value itself), the lowest message version
// that carries it, and the target.
constexpr FieldRow kInitRows[] = {
    field("playerName", 0, 2, &T::playerName, Conv::Text), input("track", 1, 1, kTrackId, 1, Conv::Text),
    field("track", 2, 1, &T::trackName, Conv::Text),       input("track", 3, 1, kTrackLengthKm),
    field("car", 1, 1, &T::carName, Conv::Text),
};

// Every row is stored after the state-change step.
constexpr FieldRow kUpdateRows[] = {
    input("session", 1, 1, In::SessionType),
    input("session", 2, 1, kSessionId, 2),
    input("session", 4, 1, kSessionName, 1, Conv::Text),
    optional(fields("temp", 1, 1, {&T::tempAmb, &T::tempTrk}, 2, Conv::Temp, {&T::vlTempAmbC, &T::vlTempTrkC})),
    field("pit", 1, 1, &T::pitMode),
    corners("inputs", 1, {&T::throttle, &T::brake, &T::clutch, &T::steering}),
    field("pos", 0, 1, &T::pos),
    field("flags", 0, 1, &T::flag),
    fields("lap", 1, 1, {&T::timeLeft, &T::numLaps, &T::lap, &T::curTime}),
    fields("lap", 5, 1, {&T::lastLap, &T::lapProgress, &T::sector, &T::curS1}),
    fields("lap", 9, 1, {&T::curS2, &T::curS3}, 2),
    field("lap", 11, 1, &T::invalid, Conv::NonZero),
    field("delta", 1, 1, &T::lapDelta),
    fields("delta", 2, 1, {&T::deltaAhead, &T::deltaBehind}, 2),
    input("delta", 4, 1, In::AheadName, 2, Conv::Text),
    input("aids", 1, 1, In::Aid1, 2),
    field("aids", 3, 1, &T::pitLimiter, Conv::Positive),
    input("trans", 1, 1, In::NumGears, 5),
    field("oil", 1, 1, &T::oilTemp, Conv::TempWhole, &T::vlOilTempC),
    field("oil", 2, 1, &T::oilKPA),
    field("water", 1, 1, &T::waterTemp, Conv::TempWhole, &T::vlWaterTempC),
    field("water", 2, 1, &T::waterKPA),
    fields("fuel", 1, 1, {&T::fuelCap, &T::fuelLevel, &T::fuelKPA}, 3),
    fields("gforce", 1, 3, {&T::gForceLat, &T::gForceLong}, 2),
    corners("tyreTemp", 1, {&T::flTemp, &T::frTemp, &T::rlTemp, &T::rrTemp}, Conv::Temp,
            {&T::vlFLTempC, &T::vlFRTempC, &T::vlRLTempC, &T::vlRRTempC}),
    corners("brakeTemp", 1, {&T::flBrakeTemp, &T::frBrakeTemp, &T::rlBrakeTemp, &T::rrBrakeTemp}, Conv::Temp,
            {&T::vlFLBrakeTempC, &T::vlFRBrakeTempC, &T::vlRLBrakeTempC, &T::vlRRBrakeTempC}),
    corners("dmgTyre", 1, {&T::flWear, &T::frWear, &T::rlWear, &T::rrWear}),
    fields("dmgCar", 1, 1, {&T::dmgAero, &T::dmgEngine, &T::dmgTransmission}, 3),
    input("carID", 0, 1, In::CarIndex),
};

static_assert(rowsAreValid(kInitRows) && rowsAreValid(kUpdateRows));

// Each row covers an inclusive range of codes, so 2 means starting and 6 finished. The session
// state is kept, because mapSession derives it from the session name.
constexpr StateRow kSessionCodes[] = {
    {1, 3, kKeep, RACESTATE_STARTING, GAME_INGAME_PLAYING},
    {4, 4, kKeep, RACESTATE_RACING, GAME_INGAME_PLAYING},
    {5, 6, kKeep, RACESTATE_FINISHED, GAME_INGAME_PLAYING},
};

constexpr StateMap kStateMaps[] = {
    {In::SessionType, kSessionCodes, {0, 0, kKeep, RACESTATE_INVALID, GAME_FRONT_END}},
};

/// The session type from the name, then the session identity: a new session id or number leaves
/// this message's states invalid, so the next message opens the session.
void mapSession(CompanionStep& step)
{
    Telemetry& t = step.telemetry;
    CompanionContext& ctx = step.ctx;
    t.sessionState = iRacingSessionType(step.in.text(kSessionName));
    const double id = step.in.number(kSessionId);
    const double number = step.in.number(kSessionNumber);
    // Either value changing is enough. Going from session number 1 to 2 under the same id stores 2
    // and invalidates the states; the next message matches what was stored and keeps its states.
    if (id != ctx.lastSessionID || number != ctx.lastSessionNumber) {
        ctx.lastSessionID = id;
        ctx.lastSessionNumber = number;
        t.sessionState = SESSION_INVALID;
        t.raceState = RACESTATE_INVALID;
    }
}

/// A lap counter that runs backwards (a restart) invalidates the race state, so that the next
/// update opens a new session.
void dropLapCounter(CompanionStep& step)
{
    Telemetry& t = step.telemetry;
    CompanionContext& ctx = step.ctx;
    // Going from lap 5 to lap 1 triggers this once: the lap is stored below in any case, so the
    // next message compares 1 with 1. Nothing is done while the last race state is already
    // invalid.
    if (ctx.lastRaceState != RACESTATE_INVALID && t.lap < ctx.lastLapNumber) {
        ctx.lastRaceState = RACESTATE_INVALID;
        t.raceState = RACESTATE_INVALID;
    }
    ctx.lastLapNumber = t.lap;
}

/// The temperatures may be left out, but not one of them alone.
bool temperaturesArePaired(const Json& message, const CompanionInputs&, int, std::string& error)
{
    const Json* temp = companionField(message, "temp", 0);
    // A missing or null temp passes, but [21] is refused because its second element is absent.
    if (temp != nullptr && !temp->is_null() &&
        (companionField(message, "temp", 1) == nullptr || companionField(message, "temp", 2) == nullptr)) {
        error = "temp is not [air, track]";
        return false;
    }
    return true;
}

// mapSession supplies states for the state-change step, whereas dropLapCounter needs the new lap,
// which is stored only after that step. That is why a falling lap takes effect with the next
// message.
constexpr UpdateSpec kUpdate{
    .name = "processUpdateIR",
    .rows = kUpdateRows,
    .check = temperaturesArePaired,
    .noSession = NoSession::ResetAndUpdate,
    .stateMaps = kStateMaps,
    .mapStates = mapSession,
    .newSessionTest = NewSessionTest::Standard,
    .sessionFlags = SessionFlags::Derived,
    .speedUnit = SpeedUnit::MetresPerSecond,
    .afterFields = dropLapCounter,
};

bool initIsReadable(const Json&, const CompanionInputs& in, int, std::string& error)
{
    // The product is tested, not the raw number: 1e306 is finite, but times 1000 it overflows to
    // infinity.
    if (!std::isfinite(in.number(kTrackLengthKm) * 1000)) {
        error = "track[3] is not a number in range";
        return false;
    }
    return true;
}

void applyInit(CompanionStep& step)
{
    Telemetry& t = step.telemetry;
    t.trackID = step.in.text(kTrackId);
    // Whole metres, rounded down.
    t.trackLen = std::floor(step.in.number(kTrackLengthKm) * 1000);
}

constexpr InitSpec kInit{
    .name = "processInitIR",
    .rows = kInitRows,
    .check = initIsReadable,
    .apply = applyInit,
};

} // namespace

int iRacingSessionType(std::string_view name)
{
    std::string lower(name);
    for (char& c : lower) {
        if (c >= 'A' && c <= 'Z') {
            c = static_cast<char>(c - 'A' + 'a');
        }
    }
    if (lower == "race") {
        return SESSION_RACE;
    }
    // Matches anywhere in the name, so "Open Qualify" counts too, while "race" has to be the whole
    // name.
    if (lower.find("quali") != std::string::npos) {
        return SESSION_QUALIFY;
    }
    if (lower == "practice") {
        return SESSION_PRACTICE;
    }
    // This has to come before the fallback below, which would turn a missing name into practice.
    if (lower.empty() || lower == "nil") {
        return SESSION_INVALID;
    }
    return SESSION_PRACTICE;
}

CompanionResult processInitIR(CompanionContext& ctx, const Json& message)
{
    return decodeInit(ctx, message, kInit);
}

CompanionResult processUpdateIR(CompanionContext& ctx, const Json& message)
{
    return decodeUpdate(ctx, message, kUpdate);
}

} // namespace velkor::decoders
