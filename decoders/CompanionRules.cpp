/*
 * Applies the rules that several fields or several messages decide together: signals, session
 * states, engine, driver aids and the player's place. The functions work on the telemetry and on
 * the last seen values in the context, and their order matters. raceStatePreStep and applyStateMap
 * propose new states, stateChangeStep compares them with the remembered ones and announces a new
 * session, and applySessionFlags then reads what that step has remembered. The other functions
 * take checked inputs and mostly leave a field alone when its input is absent.
 */
#include "decoders/CompanionRules.h"

#include "base/Log.h"
#include "base/Units.h"
#include "decoders/CompanionContext.h"
#include "decoders/NumberText.h"
#include "decoders/WholeField.h"

#include <algorithm>
#include <string>

namespace velkor::decoders {

std::optional<SignalTriple> readSignalTriple(const Json& message)
{
    const Json* group = companionField(message, "signal", 1);
    const auto function = companionNumber(companionField(message, "signal", 2));
    const auto sequence = companionNumber(companionField(message, "signal", 3));
    // Function and sequence are required, while a missing or null group keeps the default of
    // SignalTriple. A group that is present but not a whole-fitting number rejects the triple.
    if (!function || !sequence) {
        return std::nullopt;
    }
    SignalTriple triple;
    triple.sequence = *sequence;
    const auto func = wholeField(*function);
    if (!func) {
        return std::nullopt;
    }
    triple.function = *func;
    if (group != nullptr && !group->is_null()) {
        const auto grp = companionNumber(group);
        const auto whole = grp ? wholeField(*grp) : std::nullopt;
        if (!whole) {
            return std::nullopt;
        }
        triple.group = *whole;
    }
    return triple;
}

void handleSignalTriple(CompanionContext& ctx, std::string_view decoder, const SignalTriple& signal)
{
    if (signal.sequence == ctx.lastFuncSeq) {
        return;
    }
    // The sequence is remembered before the group is compared, so a signal for another group is
    // used up and does not fire later if the device group changes. Any different number counts as
    // new, also a lower one.
    ctx.lastFuncSeq = signal.sequence;
    if (ctx.hub.signalCallbacks().size() > 0 && signal.group == ctx.state().deviceGroup) {
        logLine(std::string(decoder) + " signalFunc = " + std::to_string(signal.function));
        ctx.hub.triggerSignalCallbacks(signal.function);
    }
}

void raceStatePreStep(Telemetry& t)
{
    // Over successive updates an invalid state becomes starting and then racing, unless a state
    // map overrides it. Other states, such as finished, go straight to racing.
    if (t.raceState == RACESTATE_INVALID) {
        t.raceState = RACESTATE_STARTING;
    } else if (t.raceState != RACESTATE_RACING) {
        t.raceState = RACESTATE_RACING;
    }
}

int applyStateMap(CompanionContext& ctx, const StateMap& map, int code, int flag)
{
    // Bounds are inclusive and the first matching row wins, so overlapping rows depend on their
    // order; a code outside them all takes the map's other row.
    const StateRow* row = &map.other;
    for (const StateRow& r : map.rows) {
        if (code >= r.lo && code <= r.hi) {
            row = &r;
            break;
        }
    }
    Telemetry& t = ctx.telemetry();
    if (row->session != kKeep) {
        t.sessionState = row->session;
    }
    if (row->race != kKeep) {
        t.raceState = row->race;
    }
    if (row->game != kKeep) {
        t.gameState = row->game;
    }
    if (row->flag == kGreenOnStart) {
        // The remembered race state is still that of the previous update, since stateChangeStep
        // has not run yet. Green is therefore given on the update that enters the race, and later
        // ones keep the flag passed in.
        return ctx.lastRaceState != RACESTATE_RACING ? FLAG_COLOUR_GREEN : flag;
    }
    return row->flag != kKeep ? row->flag : flag;
}

void stateChangeStep(CompanionContext& ctx, NewSessionTest test, SessionFlags flags, std::optional<double> iteration)
{
    Telemetry& t = ctx.telemetry();
    const int r = t.raceState;
    const int s = t.sessionState;
    const int g = t.gameState;
    const bool newIteration = iteration && *iteration != ctx.lastSessionIteration;
    if (r == ctx.lastRaceState && s == ctx.lastSessionState && g == ctx.lastGameState && !newIteration) {
        return;
    }
    logLine("******* NEW RACE STATE: " + raceStateText(r));
    logLine("******* NEW SESS STATE: " + sessionStateText(s));
    logLine("******* NEW GAME STATE: " + gameStateText(g));

    // Going from starting to racing is the same race and does not count; jumping from invalid to
    // racing does, as the start was not seen.
    const bool raceStarts =
        r != ctx.lastRaceState &&
        (r == RACESTATE_STARTING || (r == RACESTATE_RACING && ctx.lastRaceState == RACESTATE_INVALID));
    // The standard test wants the session to come out of invalid. The other one accepts any change
    // to a valid session, such as practice to qualifying.
    const bool sessionStarts =
        s != ctx.lastSessionState &&
        (test == NewSessionTest::Standard ? ctx.lastSessionState == SESSION_INVALID : s != SESSION_INVALID);
    if (raceStarts || sessionStarts || newIteration) {
        // The pending event fires while the old session ID is still in place, and the second event
        // after it has moved on. Several reasons in one update raise the ID by one.
        ctx.hub.triggerModelEvent(EVENT_SESSION_CHANGE_PENDING);
        // A timed race's lap count belongs to the session that just ended.
        t.numLapsTimedRace = 0;
        t.sessionID += 1;
        if (flags == SessionFlags::Latched) {
            t.sessionEnded = false;
        }
        logLine("DataProcessor - incremeting session ID to " + std::to_string(t.sessionID));
        ctx.hub.triggerModelEvent(EVENT_SESSION_CHANGE);
    }
    if (flags == SessionFlags::Latched && r == RACESTATE_FINISHED) {
        t.sessionEnded = true;
    }
    // The remembered states are updated after the events, so a listener that looks at the context
    // still finds the previous ones.
    ctx.lastGameState = g;
    ctx.lastRaceState = r;
    ctx.lastSessionState = s;
    if (iteration) {
        ctx.lastSessionIteration = *iteration;
    }
}

void applySessionFlags(CompanionContext& ctx, SessionFlags flags, int carCount)
{
    Telemetry& t = ctx.telemetry();
    // In latched mode a count of 0 means running and -1 not running, and sessionEnded is left to
    // stateChangeStep, which holds it until the next new session. Otherwise both flags are derived
    // afresh on each update.
    if (flags == SessionFlags::Latched) {
        t.sessionRunning = carCount > -1;
        return;
    }
    t.sessionRunning = ctx.lastRaceState != RACESTATE_INVALID && ctx.lastSessionState != SESSION_INVALID &&
                       ctx.lastGameState == GAME_INGAME_PLAYING;
    t.sessionEnded = ctx.lastRaceState == RACESTATE_FINISHED;
}

void applyEngine(CompanionContext& ctx, const CompanionInputs& in, SpeedUnit unit)
{
    Telemetry& t = ctx.telemetry();
    if (in.has(In::Gear)) {
        t.gear = in.whole(In::Gear);
    }
    if (in.has(In::Rpm)) {
        t.rpm = in.number(In::Rpm);
    }
    const double maxRpm = in.number(In::MaxRpm);
    // A zero or absent maximum keeps the known one, and the comparison limits the log line to real
    // changes. The gear count below works the same way.
    if (maxRpm > 0 && maxRpm != t.maxRPM) {
        t.maxRPM = maxRpm;
        logLine("Vehicle Max RPM = " + numberText(maxRpm));
    }
    const int gears = in.whole(In::NumGears);
    if (gears > 0 && gears != t.numGears) {
        t.numGears = gears;
        logLine("Vehicle Num Gears = " + std::to_string(gears));
    }
    if (!in.has(In::Speed)) {
        return;
    }
    const double v = in.number(In::Speed);
    if (unit == SpeedUnit::KilometresPerHour) {
        t.vlSpeedKPH = floorToInt(v);
        // The miles value is floored after scaling, so 100 km/h shows as 62.
        t.speed = ctx.state().useKph ? floorToInt(v) : floorToInt(v * 0.62137);
    } else {
        t.vlSpeedKPH = speedKph(v);
        t.speed = displaySpeed(v, ctx.state().useKph);
    }
}

void applyAids(CompanionContext& ctx, const CompanionInputs& in, bool standard, bool legacy)
{
    Telemetry& t = ctx.telemetry();
    if (in.has(In::Aid1)) {
        t.abs = in.whole(In::Aid1);
    }
    if (in.has(In::Aid2)) {
        t.tractionControl = in.number(In::Aid2) > 0;
    }
    if (standard) {
        // Aid5 tells whether the car has the system at all. When it is 0 or absent the dependent
        // fields are reset, so nothing remains from a previous car; Aid7 does the same for boost.
        if (in.number(In::Aid5) > 0) {
            t.drsEquipped = true;
            t.drsUsesLeft = in.whole(In::Aid6);
            t.drsAllowed = in.number(In::Aid4) > 0;
            t.drsEngaged = in.number(In::Aid3) > 0;
        } else {
            t.drsEquipped = t.drsAllowed = t.drsEngaged = false;
            t.drsUsesLeft = 0;
        }
        if (in.number(In::Aid7) > 0) {
            t.boostEquipped = true;
            t.boostActive = in.number(In::Aid8) > 0;
            t.boostAmount = in.number(In::Aid9);
            t.boostWaitTime = in.number(In::Aid10);
        } else {
            t.boostEquipped = t.boostActive = false;
            t.boostAmount = t.boostWaitTime = 0;
        }
        t.pitLimiter = in.number(In::Aid11) > 0;
        // Headlights and handbrake keep their last value when the message lacks them, unlike the
        // pit limiter, which falls to false.
        if (in.has(In::Aid12)) {
            t.headlights = in.number(In::Aid12) > 0;
        }
        if (in.has(In::Aid13)) {
            t.handbrake = in.number(In::Aid13) > 0;
        }
    } else if (legacy) {
        t.drsEngaged = in.number(In::Aid3) > 0;
        t.pitLimiter = t.drsEquipped = t.drsAllowed = false;
        t.drsUsesLeft = 0;
        t.boostEquipped = false;
    }
}

void placeNeighbourNames(Telemetry& t, const CompanionInputs& in)
{
    if (!in.has(In::AheadName)) {
        return;
    }
    const int p = t.pos;
    // Positions start at 1, so position 5 writes slots 4 and 6. The leader has no slot ahead and
    // the last position none behind; a missing name behind clears that slot.
    if (p > 1 && p <= MAX_PLAYERS) {
        t.player.get(p - 1)->name = in.text(In::AheadName);
    }
    if (p >= 1 && p < MAX_PLAYERS) {
        t.player.get(p + 1)->name = in.has(In::BehindName) ? in.text(In::BehindName) : std::string();
    }
}

bool applyCarIndex(Telemetry& t, int index, CarIndexTarget target)
{
    int& field = target == CarIndexTarget::GameIndex ? t.gameCarIndex : t.carID;
    // A game index may be 0 while a car ID starts at 1. Out-of-range and unchanged values return
    // false and leave the model alone, so true means that the player's car has changed.
    const int lowest = target == CarIndexTarget::GameIndex ? 0 : 1;
    if (index == field || index < lowest || index > MAX_PLAYERS) {
        return false;
    }
    t.playerCarUpdated = true;
    field = index;
    logLine("Player is car id " + std::to_string(index));
    return true;
}

} // namespace velkor::decoders
