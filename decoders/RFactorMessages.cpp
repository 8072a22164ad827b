/*
 * Holds the init decoding and the lap clean-up shared by the rFactor-engine games. The init rows
 * fill the model and one text input, then applyInit copies that input into slot 1. The lap step
 * works on values the update rows have already stored, so it has to run after them.
 */
#include "decoders/RFactorMessages.h"

#include "base/Units.h"

#include <algorithm>

namespace velkor::decoders::rfactor {

namespace {

constexpr In kName = In::Game0;

constexpr FieldRow kInitRows[] = {
    field("playerName", 0, 2, &T::playerName, Conv::Text),
    input("names", 1, 1, kName, 1, Conv::Text),
    field("track", 1, 1, &T::trackName, Conv::Text),
    field("track", 2, 1, &T::trackLen),
    fields("car", 1, 1, {&T::carName, &T::carClass}, 2, Conv::Text),
    field("sbLapTime", 0, 1, &T::sbLapTime),
    field("pbLapTime", 0, 1, &T::pbLapTime),
    field("worldLapTime", 0, 1, &T::worldLapTime),
};

static_assert(rowsAreValid(kInitRows) && rowsAreValid(kUpdateRows));

void applyInit(CompanionStep& step)
{
    Telemetry& t = step.telemetry;
    const std::string& name = step.in.text(kName);
    t.player.get(1)->name = name;
    // playerName has a row of its own from version 2; before that the slot's name stands in.
    if (step.netVer < 2) {
        t.playerName = name;
    }
    t.trackVar.clear();
}

} // namespace

void finishLapFields(CompanionStep& step, double maxLaps, double maxTimeLeft)
{
    Telemetry& t = step.telemetry;
    // With the default infinite limit, std::min leaves the count as sent.
    t.numLaps = floorToInt(std::min(step.in.number(kNumLaps), maxLaps));
    t.timeLeft = std::min(t.timeLeft, maxTimeLeft);
    if (t.raceState == RACESTATE_INVALID && t.timeLeft > 0) {
        t.raceState = RACESTATE_STARTING;
    }
    t.deltaBehind = 0;
}

CompanionResult decodeInitMessage(CompanionContext& ctx, const Json& message, std::string_view decoder)
{
    const InitSpec spec{.name = decoder, .rows = kInitRows, .apply = applyInit};
    return decodeInit(ctx, message, spec);
}

} // namespace velkor::decoders::rfactor
