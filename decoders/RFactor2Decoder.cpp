#include "decoders/RFactor2Decoder.h"

#include "decoders/RFactorMessages.h"

namespace velkor::decoders {

namespace {

using T = Telemetry;

constexpr FieldRow kOwnRows[] = {
    field("brakeBias", 0, 1, &T::brakeBias),
    field("tyreName", 0, 1, &T::tyreName, Conv::Text),
};

constexpr auto kUpdateRows = rfactor::withOwnRows(kOwnRows);
static_assert(rowsAreValid(kUpdateRows));

// The game is in a session whatever its phase; the end of a session shows as the chequered flag
// while the race state stays racing.
constexpr StateRow kPhases[] = {
    {1, 3, kKeep, RACESTATE_STARTING, GAME_INGAME_PLAYING},
    {4, 6, kKeep, RACESTATE_RACING, GAME_INGAME_PLAYING, kGreenOnStart},
    {7, 8, kKeep, RACESTATE_RACING, GAME_INGAME_PLAYING, FLAG_COLOUR_CHEQUERED},
};

constexpr StateMap kStateMaps[] = {
    {In::SessionType, rfactor::kSessionTypes, rfactor::kNoSession},
    {In::SessionPhase, kPhases, {0, 0, kKeep, RACESTATE_INVALID, GAME_INGAME_PLAYING}},
};

/// The game sends a lap count and an end time far beyond any session for open-ended ones.
constexpr double kMaxLaps = 999;
constexpr double kMaxTimeLeft = 86400;

void afterUpdateFields(CompanionStep& step)
{
    rfactor::finishLapFields(step, kMaxLaps, kMaxTimeLeft);
}

constexpr UpdateSpec kUpdate =
    rfactor::updateSpec("processUpdateRF2", kUpdateRows, kStateMaps, SessionFlags::Latched, afterUpdateFields);

} // namespace

CompanionResult processInitRF2(CompanionContext& ctx, const Json& message)
{
    return rfactor::decodeInitMessage(ctx, message, "processInitRF2");
}

CompanionResult processUpdateRF2(CompanionContext& ctx, const Json& message)
{
    return decodeUpdate(ctx, message, kUpdate);
}

} // namespace velkor::decoders
