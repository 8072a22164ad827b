/*
 * Turns Assetto Corsa's init and update messages into the telemetry model. The row tables say
 * which key and position feeds which field or input, the state maps translate the game's codes,
 * and the two specs hand both to the shared frame together with a few hooks. The hooks do what
 * rows cannot express: they notice a restart, sort out the aids, derive wheel locks and tidy the
 * names. Values a hook needs are read from the inputs, not from the raw message.
 */
#include "decoders/AssettoCorsaDecoder.h"

#include "decoders/CompanionContext.h"

#include <algorithm>

namespace velkor::decoders {

namespace {

using T = Telemetry;

// Inputs of Assetto Corsa's own hooks.
constexpr In kTimeLeft = In::Game0;
constexpr In kAids4 = In::Game1; ///< aids 4 to 12 feed Game1 to Game9
// Game0 and Game1 also carry the time left and the first of the later aids. The names belong to
// init messages and those two to updates, so a hook may read only the inputs of its own message.
constexpr In kName = In::Game0;
constexpr In kTrack = In::Game1;
constexpr In kCar = In::Game2;
constexpr In kLayout = In::Game3;

// The third argument of input and field is the protocol version a row starts from: a version 2
// message brings track and car, but not the layout (4) or playerName (6).
constexpr FieldRow kInitRows[] = {
    input("names", 1, 1, kName, 1, Conv::Text),    field("playerName", 0, 6, &T::playerName, Conv::Text),
    input("track", 1, 2, kTrack, 1, Conv::Text),   input("car", 1, 2, kCar, 1, Conv::Text),
    input("track", 2, 4, kLayout, 1, Conv::Text),  field("track", 3, 4, &T::trackLen),
    field("sbLapTime", 0, 1, &T::sbLapTime),       field("pbLapTime", 0, 1, &T::pbLapTime),
    field("worldLapTime", 0, 1, &T::worldLapTime),
};

// Position 0 is the key's own value and array positions count from 1. The lap array grew with the
// protocol: positions 1 to 6 are read from version 1, 7 to 9 from version 3 and 10 to 12 from
// version 7.
constexpr FieldRow kUpdateRows[] = {
    input("session", 1, 1, In::SessionType, 2),
    input("lap", 1, 1, kTimeLeft),
    field("pit", 1, 1, &T::pitMode),
    fields("lap", 2, 1, {&T::numLaps, &T::lap, &T::sector, &T::curTime}),
    field("lap", 6, 1, &T::lastLap),
    fields("lap", 7, 3, {&T::curS1, &T::curS2, &T::curS3}, 3),
    fields("lap", 10, 7, {&T::lapProgress, &T::sbLapTime, &T::lapDelta}, 3),
    fields("inputs", 1, 1, {&T::throttle, &T::brake, &T::clutch, &T::steering}),
    field("pos", 0, 1, &T::pos),
    field("tyreTypeName", 0, 1, &T::tyreName, Conv::Text),
    optional(input("flag", 0, 1, In::Flags)),
    fields("temp", 1, 4, {&T::tempAmb, &T::tempTrk}, 2, Conv::Temp, {&T::vlTempAmbC, &T::vlTempTrkC}),
    input("aids", 1, 1, In::Aid1, 3),
    input("aids", 4, 5, kAids4, 9),
    input("trans", 1, 1, In::NumGears, 5),
    field("oil", 1, 1, &T::oilTemp, Conv::TempWhole, &T::vlOilTempC),
    field("oil", 2, 1, &T::oilKPA),
    field("water", 1, 1, &T::waterTemp, Conv::TempWhole, &T::vlWaterTempC),
    field("water", 2, 1, &T::waterKPA),
    fields("fuel", 1, 1, {&T::fuelCap, &T::fuelLevel, &T::fuelKPA}, 3),
    fields("gforce", 1, 7, {&T::gForceLat, &T::gForceLong}, 2),
    corners("tyreTemp", 1, {&T::flTemp, &T::frTemp, &T::rlTemp, &T::rrTemp}, Conv::Temp,
            {&T::vlFLTempC, &T::vlFRTempC, &T::vlRLTempC, &T::vlRRTempC}),
    corners("brakeTemp", 4, {&T::flBrakeTemp, &T::frBrakeTemp, &T::rlBrakeTemp, &T::rrBrakeTemp}, Conv::Temp,
            {&T::vlFLBrakeTempC, &T::vlFRBrakeTempC, &T::vlRLBrakeTempC, &T::vlRRBrakeTempC}),
    corners("tyreWear", 1, {&T::flWear, &T::frWear, &T::rlWear, &T::rrWear}),
    corners("tyrePres", 1, {&T::flKPA, &T::frKPA, &T::rlKPA, &T::rrKPA}, Conv::Psi),
    corners("tyreSlip", 2, {&T::flSlip, &T::frSlip, &T::rlSlip, &T::rrSlip}),
    field("dmgCar", 5, 1, &T::dmgAero),
    input("carID", 0, 1, In::CarIndex),
    optional(input("x", 0, 1, In::X)),
    optional(input("z", 0, 1, In::Z)),
};

static_assert(rowsAreValid(kInitRows) && rowsAreValid(kUpdateRows));

// A code without a row, such as 7, falls to the empty default in kStateMaps, which keeps the
// session state the model already has.
constexpr StateRow kSessionTypes[] = {
    {-1, -1, SESSION_INVALID}, {0, 0, SESSION_PRACTICE},    {1, 1, SESSION_QUALIFY},
    {2, 2, SESSION_RACE},      {3, 4, SESSION_TIME_ATTACK}, // hot lap, time attack
    {5, 6, SESSION_RACE},                                   // drift, drag
};

// Live and paused; anything else is the menu, without a session.
constexpr StateRow kStatus[] = {
    {2, 2, kKeep, kKeep, GAME_INGAME_PLAYING},
    {3, 3, kKeep, kKeep, GAME_INGAME_PAUSED},
};

// Only the flag column is set, so a flag never changes the session, race or game state. Code 0 has
// no row and gives FLAG_COLOUR_NONE through the default in kStateMaps.
constexpr StateRow kFlags[] = {
    {1, 1, kKeep, kKeep, kKeep, FLAG_COLOUR_BLUE},      {2, 2, kKeep, kKeep, kKeep, FLAG_COLOUR_YELLOW},
    {3, 3, kKeep, kKeep, kKeep, FLAG_COLOUR_BLACK},     {4, 4, kKeep, kKeep, kKeep, FLAG_COLOUR_WHITE},
    {5, 5, kKeep, kKeep, kKeep, FLAG_COLOUR_CHEQUERED}, {6, 6, kKeep, kKeep, kKeep, FLAG_COLOUR_BLACK},
};

constexpr StateMap kStateMaps[] = {
    {In::SessionType, kSessionTypes, {}},
    {In::SessionPhase, kStatus, {0, 0, SESSION_INVALID, RACESTATE_INVALID, GAME_FRONT_END}},
    {In::Flags, kFlags, {0, 0, kKeep, kKeep, kKeep, FLAG_COLOUR_NONE}},
};

/// The game reports no restart: a time left that went up means the session began again, so this
/// update's states read invalid and the next one opens a new session.
void restartRule(CompanionStep& step)
{
    HubState& hub = step.ctx.state();
    const double timeLeft = step.in.number(kTimeLeft);
    // A time left of 12 followed by 1800 is a restart; 1800 followed by 1799 is not. This runs
    // after the state maps, which would otherwise overwrite the invalid states, and before the
    // state-change step that acts on them.
    if (hub.acLastTimeLeft < timeLeft) {
        step.telemetry.raceState = RACESTATE_INVALID;
        step.telemetry.sessionState = SESSION_INVALID;
    }
    // Stored after a restart too, so the next, lower value compares as normal and its mapped
    // states stand.
    hub.acLastTimeLeft = timeLeft;
}

double aid(const CompanionInputs& in, int position)
{
    // position is the game's own number and must lie in 4 to 12: position 6 reads Game3, two after
    // Game1.
    return in.number(kAids4 + (position - 4));
}

/// Assetto Corsa's aids from position 4 on: its own order, DRS without a count, boost in joules.
void applyAids(Telemetry& t, const CompanionInputs& in)
{
    // Position 6 decides whether 7 and 8 count at all; without DRS every field is cleared, so
    // nothing lingers from an earlier car.
    if (aid(in, 6) > 0) {
        t.drsEquipped = true;
        t.drsUsesLeft = -1;
        t.drsAllowed = aid(in, 7) > 0;
        t.drsEngaged = aid(in, 8) > 0;
    } else {
        t.drsEquipped = t.drsAllowed = t.drsEngaged = false;
        t.drsUsesLeft = 0;
    }
    if (aid(in, 9) > 0) {
        t.boostEquipped = true;
        t.boostActive = aid(in, 4) > 0;
        const double capacity = aid(in, 10);
        // With a capacity, position 11 is subtracted from it: capacity 4000 and 1000 give 3000.
        // Without one, position 11 is the amount itself.
        t.boostAmount = capacity > 0 ? capacity - aid(in, 11) : aid(in, 11);
        t.boostWaitTime = 0;
    } else {
        t.boostEquipped = t.boostActive = false;
        t.boostAmount = t.boostWaitTime = 0;
    }
    t.pitLimiter = aid(in, 12) > 0;
}

/// The game sends slip but no lock: a slipping wheel under braking at speed counts as locked.
void applyLocks(Telemetry& t)
{
    // Both limits are strict: throttle 10 and brake 60 count as braking, brake 40 does not. The
    // rows are stored before this hook runs, so pedals and slip come from the same message.
    const bool braking = t.speed > 0 && t.throttle < 40 && t.brake > 40;
    t.FLLock = braking && t.flSlip > 0;
    t.FRLock = braking && t.frSlip > 0;
    t.RLLock = braking && t.rlSlip > 0;
    t.RRLock = braking && t.rrSlip > 0;
}

void afterUpdateFields(CompanionStep& step)
{
    Telemetry& t = step.telemetry;
    // A lap race has no time left, whatever the game counts.
    t.timeLeft = t.numLaps > 0 ? -1 : step.in.number(kTimeLeft);
    // This version must equal legacyAidsBefore in kUpdate; otherwise some version would get both
    // treatments of the aids, or neither.
    if (step.netVer >= 5) {
        applyAids(t, step.in);
    }
    // The slip row also starts at version 2, so older messages leave the lock fields alone.
    if (step.netVer >= 2) {
        applyLocks(t);
    }
}

// The new-session test accepts a change from invalid to a valid state, which is what lets the
// update after a restart open a session.
constexpr UpdateSpec kUpdate{
    .name = "processUpdateAC",
    .rows = kUpdateRows,
    .noSession = NoSession::StopNotRunning,
    .raceStatePreStep = true,
    .stateMaps = kStateMaps,
    .mapStates = restartRule,
    .newSessionTest = NewSessionTest::AssettoCorsa,
    .sessionFlags = SessionFlags::Derived,
    .speedUnit = SpeedUnit::KilometresPerHour,
    .legacyAidsBefore = 5,
    .afterFields = afterUpdateFields,
};

/// Folder-style names: underscores become blanks.
std::string blanks(std::string text)
{
    // Must run before titleCase, for which an underscore continues a word: "my_track" becomes "My
    // Track" this way, but "My_track" without it.
    std::replace(text.begin(), text.end(), '_', ' ');
    return text;
}

void applyInit(CompanionStep& step)
{
    Telemetry& t = step.telemetry;
    const std::string& name = step.in.text(kName);
    t.player.get(1)->name = name;
    // From version 6 the playerName row has already stored the name, and the first entry of names
    // must not replace it.
    if (step.netVer < 6) {
        t.playerName = name;
    }
    if (step.netVer >= 2) {
        t.trackName = blanks(step.in.text(kTrack));
        t.carName = blanks(step.in.text(kCar));
    }
    if (step.netVer >= 4) {
        t.trackVar = blanks(step.in.text(kLayout));
    }
    // Also in older messages, where the names are those already in the model.
    t.carName = titleCase(t.carName);
    // Repeating this on a name already in the model changes nothing, as title case maps to itself.
    t.trackName = titleCase(t.trackName);
    t.trackVar = titleCase(t.trackVar);
}

constexpr InitSpec kInit{
    .name = "processInitAC",
    .rows = kInitRows,
    .apply = applyInit,
};

bool isLetter(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

bool continuesWord(char c)
{
    return isLetter(c) || (c >= '0' && c <= '9') || c == '_' || c == '\'';
}

} // namespace

std::string titleCase(std::string_view text)
{
    std::string out(text);
    bool inWord = false;
    // One pass with a single flag: "o'NEILL gp" becomes "O'neill Gp", since the apostrophe keeps
    // the word open and the blank closes it.
    for (char& c : out) {
        if (!inWord) {
            inWord = isLetter(c);
            if (inWord && c >= 'a') {
                c = static_cast<char>(c - 'a' + 'A');
            }
        } else if (!continuesWord(c)) {
            inWord = false;
        } else if (c >= 'A' && c <= 'Z') {
            c = static_cast<char>(c - 'A' + 'a');
        }
    }
    return out;
}

CompanionResult processInitAC(CompanionContext& ctx, const Json& message)
{
    return decodeInit(ctx, message, kInit);
}

CompanionResult processUpdateAC(CompanionContext& ctx, const Json& message)
{
    return decodeUpdate(ctx, message, kUpdate);
}

} // namespace velkor::decoders
