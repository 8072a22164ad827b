/*
 * Decodes Automobilista's messages with the tables and helpers shared under rfactor and adds what
 * differs: two rows, a phase map and its own update spec. Init messages go straight to the shared
 * decoder, while updates run through the common frame with kUpdate.
 */
#include "decoders/AutomobilistaDecoder.h"

#include "decoders/RFactorMessages.h"

namespace velkor::decoders {

namespace {

using T = Telemetry;

constexpr FieldRow kOwnRows[] = {
    field("inputs", 4, 1, &T::steering),
    fields("gforce", 1, 3, {&T::gForceLat, &T::gForceLong}, 2),
};

constexpr auto kUpdateRows = rfactor::withOwnRows(kOwnRows);
// The joined table is checked as a whole, shared and own rows together.
static_assert(rowsAreValid(kUpdateRows));

// Unlike rFactor 2, the end of a session is a finished race, and a phase outside the table is the menu.
constexpr StateRow kPhases[] = {
    {1, 3, kKeep, RACESTATE_STARTING, GAME_INGAME_PLAYING},
    {4, 6, kKeep, RACESTATE_RACING, GAME_INGAME_PLAYING, kGreenOnStart},
    {7, 8, kKeep, RACESTATE_FINISHED, GAME_INGAME_PLAYING, FLAG_COLOUR_CHEQUERED},
};

// A phase such as 0 or 9 invalidates the race state and shows the front end, but keeps the session
// state set by the session type.
constexpr StateMap kStateMaps[] = {
    {In::SessionType, rfactor::kSessionTypes, rfactor::kNoSession},
    {In::SessionPhase, kPhases, {0, 0, kKeep, RACESTATE_INVALID, GAME_FRONT_END}},
};

void afterUpdateFields(CompanionStep& step)
{
    rfactor::finishLapFields(step);
}

constexpr UpdateSpec kUpdate =
    rfactor::updateSpec("processUpdateAMS", kUpdateRows, kStateMaps, SessionFlags::Derived, afterUpdateFields);

} // namespace

CompanionResult processInitAMS(CompanionContext& ctx, const Json& message)
{
    return rfactor::decodeInitMessage(ctx, message, "processInitAMS");
}

CompanionResult processUpdateAMS(CompanionContext& ctx, const Json& message)
{
    return decodeUpdate(ctx, message, kUpdate);
}

} // namespace velkor::decoders
