/*
 * Turns one companion message into telemetry by walking a game's table of field rows, so that a
 * bad value is found before any row reaches the model. Values travel from the JSON through
 * readRows, which parks them in StagedRows or in CompanionInputs; storeRows later converts and
 * writes the first kind, while the rules called by decodeUpdate consume the second. The context
 * carries what outlives a message: its version, the last refusal and the last seen states. Updates
 * and inits share stageRows, storeRows and refuse, and a decoded message ends with its model
 * event.
 */
#include "decoders/CompanionFrame.h"

#include "base/Log.h"
#include "base/Units.h"
#include "decoders/CompanionContext.h"
#include "decoders/CompanionRules.h"
#include "decoders/NumberText.h"
#include "decoders/SingleCarTiming.h"
#include "decoders/WholeField.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace velkor::decoders {

namespace {

constexpr double kPsiToKpa = 6.89476;

/// True when a row is read from a message of this version. Version-1 fields are read from every
/// message, also one whose envelope carries no usable version.
bool readFrom(int since, int netVer)
{
    return since <= 1 || netVer >= since;
}

std::string place(const FieldRow& row, int k)
{
    std::string name(row.key);
    // Positions count from 1 and 0 means the key's own value, so position 2 with k = 1 is reported
    // as key[3].
    if (row.pos != 0) {
        name.append(1, '[').append(std::to_string(row.pos + k)).append(1, ']');
    }
    return name;
}

/// The number a field stores in its display unit, before a whole-number field takes its floor.
double converted(Conv conv, double v, bool useDegF)
{
    switch (conv) {
    case Conv::Temp:
        return displayTemp(v, useDegF);
    case Conv::TempWhole:
        // Without Fahrenheit the floor is taken here, so 85.7 gives 85; the Fahrenheit value is
        // whatever displayTemp returns.
        return useDegF ? displayTemp(v, true) : std::floor(v);
    case Conv::Psi:
        return v * kPsiToKpa;
    default:
        return v;
    }
}

/// Checks a number against what its conversions need: finite in both display units and, for a
/// whole-number destination, a floor that fits.
bool fits(const FieldRow& row, int k, double v)
{
    // Reading does not know the display unit, which is looked up when the row is stored, so both
    // are tried. A number that overflows in one unit is refused even if the other could hold it.
    if (!std::isfinite(converted(row.conv, v, true)) || !std::isfinite(converted(row.conv, v, false))) {
        return false;
    }
    bool whole = false;
    if (row.input != In::None) {
        const In in = row.input + k;
        whole = row.conv == Conv::Whole || inputIsWhole(in);
        // applyEngine later scales a speed and floors it to an int, so the scaled value must fit
        // too: 100 is tested as 360. The row does not tell the game's speed unit, so the test is
        // made for either one.
        if (in == In::Speed && !wholeField(v * 3.6)) {
            return false;
        }
    } else {
        whole = row.to[static_cast<std::size_t>(k)].type == Target::Type::Whole;
    }
    // store fills whole targets through floorToInt, so a number whose floor has no int value is
    // turned away here, while the message can still be refused as a unit.
    return !whole || wholeField(converted(row.conv, v, false)).has_value();
}

/// Element k of a row, given the row's key already looked up (nullptr when the key is missing).
const Json* element(const Json* node, const FieldRow& row, int k)
{
    // Position 0 hands the node itself to the caller. Otherwise position 2 with k = 1 reads array
    // index 2, and a short array or a node that is no array gives nullptr, which readValue treats
    // like a missing key.
    if (node == nullptr || row.pos == 0) {
        return node;
    }
    const std::size_t index = static_cast<std::size_t>(row.pos + k - 1);
    return node->is_array() && index < node->size() ? &(*node)[index] : nullptr;
}

bool readValue(const Json* value, const FieldRow& row, int k, CompanionInputs::Value& out, std::string& error)
{
    // Text rows leave the verdict on a missing value to companionText; the row's optional mark is
    // not consulted for them.
    if (row.conv == Conv::Text) {
        auto text = companionText(value);
        if (!text) {
            error = place(row, k) + " is not a text";
            return false;
        }
        out.present = true;
        out.text = std::move(*text);
        return true;
    }
    if (value == nullptr || value->is_null()) {
        // An absent optional value succeeds without marking the slot present, so storeRows leaves
        // the model field as it was. An optional value that is there but malformed still refuses
        // the message.
        if (row.optional) {
            return true;
        }
        error = place(row, k) + " is missing";
        return false;
    }
    const auto number = companionNumber(value);
    if (!number || !fits(row, k, *number)) {
        error = place(row, k) + " is not a number in range";
        return false;
    }
    out.present = true;
    out.number = *number;
    return true;
}

// Writes one staged value to its field and, if the row names one, to a second field that keeps the
// number in the unit of the message. The caller must have checked that the value is present.
void store(Telemetry& t, const HubState& units, const FieldRow& row, int k, const CompanionInputs::Value& value)
{
    const Target& to = row.to[static_cast<std::size_t>(k)];
    const Target& copy = row.copy[static_cast<std::size_t>(k)];
    const double v = converted(row.conv, value.number, units.useDegF);
    switch (to.type) {
    case Target::Type::Real:
        t.*to.real = v;
        break;
    case Target::Type::Whole:
        t.*to.whole = floorToInt(v);
        break;
    case Target::Type::Bool:
        // The conversion decides what counts as true: 2 is true for Positive and for the plain
        // non-zero test but false for One, and -1 is true for the non-zero test alone.
        t.*to.flag = row.conv == Conv::Positive ? v > 0 : row.conv == Conv::One ? v == 1 : v != 0;
        break;
    case Target::Type::Text:
        t.*to.text = row.conv == Conv::Text ? value.text : numberText(v);
        break;
    case Target::Type::MaybeReal:
        t.*to.maybe = v;
        break;
    case Target::Type::None:
        break;
    }
    // The copy skips the unit conversion: a Psi row of 20 stores 137.8952 in its target and 20 in
    // the copy. TempWhole copies are floored, whichever display unit is set.
    if (copy.type == Target::Type::Real) {
        t.*copy.real = row.conv == Conv::TempWhole ? std::floor(value.number) : value.number;
    }
}

CompanionResult refuse(CompanionContext& ctx, std::string_view decoder, const std::string& reason)
{
    // A game may send the same bad message many times a second, so a repeated reason is passed to
    // the log once. stageRows clears the memory after a good message, which lets the same reason
    // be logged again.
    if (reason != ctx.lastRefusal) {
        ctx.refusalLog.log(std::string(decoder) + reason,
                           [&] { return std::string(decoder) + ": message refused, " + logText(reason, 160); });
        ctx.lastRefusal = reason;
    }
    return CompanionResult::Refused;
}

/// The car count, capped at 64; counts below -1 read as -2.
std::optional<int> readCarCount(const Json& message)
{
    const auto count = companionNumber(companionField(message, "numCars", 0));
    if (!count) {
        return std::nullopt;
    }
    // Clamping before the conversion keeps huge counts from failing the int test: 200 becomes 64.
    // The lower bound is -2 rather than -1 so that a count of -7 is not mistaken for the
    // no-session mark.
    return wholeField(std::clamp(*count, -2.0, double(MAX_PLAYERS)));
}

/// The no-session handling of a car count of -1; true when the decoder stops there.
bool handleNoSession(CompanionContext& ctx, NoSession mode)
{
    Telemetry& t = ctx.telemetry();
    switch (mode) {
    case NoSession::Stop:
        t.numPlayers = 0;
        return true;
    case NoSession::StopNotRunning:
        t.sessionRunning = false;
        t.numPlayers = 0;
        return true;
    case NoSession::ResetAndUpdate:
        // The reset comes before the event, so listeners are told about the cleared model. The two
        // Stop modes fire no event here.
        ctx.hub.initTelemetry();
        ctx.hub.triggerModelEvent(EVENT_DATA_UPDATE);
        t.numPlayers = 0;
        return true;
    case NoSession::Continue:
        return false;
    }
    return false;
}

} // namespace

bool readRows(const Json& message, std::span<const FieldRow> rows, int netVer, StagedRows& staged, CompanionInputs& in,
              std::string& error)
{
    // Only the inputs are cleared here. The caller must pass a fresh StagedRows, since a present
    // mark left from an earlier message would be stored again.
    in.clear();
    // The loops below index 64 rows of 4 slots without further tests, so a table that breaks these
    // bounds must be stopped first.
    if (!rowsAreValid(rows)) {
        error = "the game's field table is malformed";
        return false;
    }
    for (std::size_t r = 0; r < rows.size(); ++r) {
        const FieldRow& row = rows[r];
        if (!readFrom(row.since, netVer)) {
            continue;
        }
        const Json* node = companionField(message, row.key, 0);
        for (int k = 0; k < row.count; ++k) {
            // Input rows may have more than 4 positions, as the 13 aids do, because they spread
            // over consecutive inputs instead of the row's slots. A failure leaves earlier slots
            // filled, so the caller must drop both containers.
            CompanionInputs::Value& slot = row.input != In::None ? in.at(row.input + k) : staged.values[r][k];
            if (!readValue(element(node, row, k), row, k, slot, error)) {
                return false;
            }
        }
    }
    return true;
}

void storeRows(Telemetry& t, const HubState& units, std::span<const FieldRow> rows, const StagedRows& staged,
               std::size_t first, std::size_t last)
{
    // Clamping lets a split point beyond the table mean all rows: the first call then stores
    // everything, and a second call starting at that point does nothing.
    last = std::min(last, rows.size());
    for (std::size_t r = first; r < last; ++r) {
        const FieldRow& row = rows[r];
        if (row.input != In::None) {
            continue;
        }
        for (int k = 0; k < row.count; ++k) {
            if (staged.values[r][k].present) {
                store(t, units, row, k, staged.values[r][k]);
            }
        }
    }
}

bool stageRows(CompanionContext& ctx, const Json& message, std::span<const FieldRow> rows, CheckHook check,
               std::string_view decoder, StagedRows& staged, CompanionInputs& in)
{
    std::string error;
    // The game's check runs after readRows has succeeded, so it can rely on required inputs being
    // present and in range for this version.
    if (!readRows(message, rows, ctx.netVer, staged, in, error) ||
        (check != nullptr && !check(message, in, ctx.netVer, error))) {
        refuse(ctx, decoder, error);
        return false;
    }
    ctx.lastRefusal.clear();
    return true;
}

std::optional<int> openUpdate(CompanionContext& ctx, const Json& message, std::string_view decoder)
{
    if (!message.is_object()) {
        refuse(ctx, decoder, "not an object");
        return std::nullopt;
    }
    const auto signal = readSignalTriple(message);
    if (!signal) {
        refuse(ctx, decoder, "signal is not [group, function, sequence]");
        return std::nullopt;
    }
    // The signal is handled before the car count is judged, so a device signal still works when
    // the rest of the message is refused. Its sequence number is remembered, and a resend does not
    // run it twice.
    handleSignalTriple(ctx, decoder, *signal);

    const auto carCount = readCarCount(message);
    if (!carCount) {
        refuse(ctx, decoder, "numCars is not a number");
    }
    return carCount;
}

CompanionResult decodeUpdate(CompanionContext& ctx, const Json& message, const UpdateSpec& spec)
{
    const auto carCount = openUpdate(ctx, message, spec.name);
    if (!carCount) {
        return CompanionResult::Refused;
    }
    // With NoSession::Continue the decode goes on with a count of -1, which is stored as 0 players
    // but still reaches applySessionFlags as -1.
    if (*carCount == -1 && handleNoSession(ctx, spec.noSession)) {
        return CompanionResult::NoSession;
    }

    StagedRows staged;
    CompanionInputs in;
    if (!stageRows(ctx, message, spec.rows, spec.check, spec.name, staged, in)) {
        return CompanionResult::Refused;
    }

    // Everything is read; from here on the model is written and events fire.
    Telemetry& t = ctx.telemetry();
    const HubState& units = ctx.state();
    CompanionStep step{ctx, t, in, message, ctx.netVer, *carCount};
    if (spec.storeCarCount) {
        t.numPlayers = std::max(*carCount, 0);
    }
    storeRows(t, units, spec.rows, staged, 0, spec.rowsBeforeStates);
    if (spec.raceStatePreStep) {
        raceStatePreStep(t);
    }
    // The flag is threaded through the maps: each one gets the result of the one before and may
    // keep or replace it, so the last map with an opinion wins. Without a Flags input the previous
    // update's flag is the start.
    int flag = in.has(In::Flags) ? in.whole(In::Flags) : t.flag;
    for (const StateMap& map : spec.stateMaps) {
        if (in.has(map.input)) {
            flag = applyStateMap(ctx, map, in.whole(map.input), flag);
        }
    }
    t.flag = flag;
    if (spec.mapStates != nullptr) {
        spec.mapStates(step);
    }
    const auto iteration =
        spec.sessionIteration ? std::optional<double>(in.number(In::SessionIteration)) : std::nullopt;
    // This compares the model's states with those of the previous update, so the maps and the hook
    // above must have set them. A missing iteration input counts as iteration 0 when the game uses
    // iterations.
    stateChangeStep(ctx, spec.newSessionTest, spec.sessionFlags, iteration);
    applySessionFlags(ctx, spec.sessionFlags, *carCount);

    // The remaining rows follow the session change, so its listeners run before these values are
    // written. With 10 rows and a split of 4, rows 0 to 3 are stored above and 4 to 9 here.
    storeRows(t, units, spec.rows, staged, spec.rowsBeforeStates, spec.rows.size());
    applyEngine(ctx, in, spec.speedUnit);
    const bool standardAids = spec.standardAidsSince > 0 && readFrom(spec.standardAidsSince, ctx.netVer);
    const bool legacyAids = spec.legacyAidsBefore > 0 && ctx.netVer < spec.legacyAidsBefore;
    applyAids(ctx, in, standardAids, legacyAids);
    // This places names around the player's position, so the position row must have been stored by
    // now.
    placeNeighbourNames(t, in);
    if (spec.afterFields != nullptr) {
        spec.afterFields(step);
    }
    if (in.has(In::CarIndex)) {
        applyCarIndex(t, in.whole(In::CarIndex));
    }
    if (spec.singleCarTiming) {
        updatePlayerSimple(t, in.number(In::X), 0, in.number(In::Z));
    }
    ctx.hub.triggerModelEvent(EVENT_DATA_UPDATE);
    return CompanionResult::Decoded;
}

CompanionResult decodeInit(CompanionContext& ctx, const Json& message, const InitSpec& spec)
{
    if (!message.is_object()) {
        return refuse(ctx, spec.name, "not an object");
    }
    StagedRows staged;
    CompanionInputs in;
    if (!stageRows(ctx, message, spec.rows, spec.check, spec.name, staged, in)) {
        return CompanionResult::Refused;
    }
    Telemetry& t = ctx.telemetry();
    storeRows(t, ctx.state(), spec.rows, staged, 0, spec.rows.size());
    if (spec.apply != nullptr) {
        // An init carries no car count, so the hook sees 0. It runs after the rows are stored and
        // can build on them or overwrite them.
        CompanionStep step{ctx, t, in, message, ctx.netVer, 0};
        spec.apply(step);
    }
    ctx.hub.triggerModelEvent(EVENT_DATA_INIT);
    return CompanionResult::Decoded;
}

} // namespace velkor::decoders
