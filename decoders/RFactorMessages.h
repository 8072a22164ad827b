#pragma once

// What rFactor 2 and Automobilista, both on the rFactor engine, share in their messages: the same
// init message, the same session type codes, and an update that differs only in a few rows, its
// phase table and its session flags. RFactor2Decoder.cpp and AutomobilistaDecoder.cpp add those.

#include "decoders/CompanionFields.h"
#include "decoders/CompanionFrame.h"

#include <array>
#include <cstddef>
#include <limits>

namespace velkor::decoders {

struct CompanionContext;

namespace rfactor {

using T = Telemetry;

/// The lap count of the race, which the game sends as a large number for timed sessions; stored by
/// finishLapFields, never refused for its size.
inline constexpr In kNumLaps = In::Game0;

/// The update rows both games send, in their order; each game adds its own rows after them.
inline constexpr FieldRow kUpdateRows[] = {
    input("session", 1, 1, In::SessionType, 3), // type, phase, iteration
    input("flags", 0, 1, In::Flags),
    fields("temp", 1, 1, {&T::tempAmb, &T::tempTrk}, 2, Conv::Temp, {&T::vlTempAmbC, &T::vlTempTrkC}),
    field("pit", 1, 1, &T::pitMode),
    fields("inputs", 1, 1, {&T::throttle, &T::brake, &T::clutch}, 3),
    field("pos", 0, 1, &T::pos),
    field("lap", 1, 1, &T::timeLeft),
    input("lap", 2, 1, kNumLaps),
    fields("lap", 3, 1, {&T::lap, &T::curTime, &T::lastLap, &T::lapProgress}),
    fields("lap", 7, 1, {&T::sector, &T::curS1, &T::curS2, &T::curS3}),
    field("lap", 11, 1, &T::invalid, Conv::NonZero),
    field("delta", 1, 1, &T::deltaAhead),
    input("delta", 2, 1, In::AheadName, 1, Conv::Text), // the car behind is not named
    input("aids", 1, 1, In::Aid1, 13),
    input("trans", 1, 1, In::NumGears, 5),
    field("oil", 1, 1, &T::oilTemp, Conv::TempWhole, &T::vlOilTempC),
    field("oil", 2, 1, &T::oilKPA),
    field("water", 1, 1, &T::waterTemp, Conv::TempWhole, &T::vlWaterTempC),
    field("water", 2, 1, &T::waterKPA),
    fields("fuel", 1, 1, {&T::fuelCap, &T::fuelLevel, &T::fuelKPA}, 3),
    corners("lock", 1, {&T::FLLock, &T::FRLock, &T::RLLock, &T::RRLock}),
    corners("spin", 1, {&T::flSlip, &T::frSlip, &T::rlSlip, &T::rrSlip}),
    corners("tyreTemp", 1, {&T::flTemp, &T::frTemp, &T::rlTemp, &T::rrTemp}, Conv::Temp,
            {&T::vlFLTempC, &T::vlFRTempC, &T::vlRLTempC, &T::vlRRTempC}),
    corners("brakeTemp", 1, {&T::flBrakeTemp, &T::frBrakeTemp, &T::rlBrakeTemp, &T::rrBrakeTemp}, Conv::Temp,
            {&T::vlFLBrakeTempC, &T::vlFRBrakeTempC, &T::vlRLBrakeTempC, &T::vlRRBrakeTempC}),
    corners("tyrePres", 1, {&T::flKPA, &T::frKPA, &T::rlKPA, &T::rrKPA}),
    corners("dmgTyre", 1, {&T::flWear, &T::frWear, &T::rlWear, &T::rrWear}),
    fields("dmgCar", 1, 1, {&T::dmgAero, &T::dmgEngine, &T::dmgTransmission}, 3),
    input("carID", 0, 1, In::CarIndex),
    optional(input("x", 0, 1, In::X)),
    optional(input("z", 0, 1, In::Z)),
};

/// The shared rows followed by a game's own.
template <std::size_t N>
constexpr std::array<FieldRow, std::size(kUpdateRows) + N> withOwnRows(const FieldRow (&own)[N])
{
    std::array<FieldRow, std::size(kUpdateRows) + N> rows{};
    std::size_t i = 0;
    for (const FieldRow& row : kUpdateRows) {
        rows[i++] = row;
    }
    for (const FieldRow& row : own) {
        rows[i++] = row;
    }
    return rows;
}

/// Session type codes, by range: practice, qualifying, race; anything else is no session.
inline constexpr StateRow kSessionTypes[] = {
    {0, 4, SESSION_PRACTICE},
    {5, 8, SESSION_QUALIFY},
    {9, 13, SESSION_RACE},
};
inline constexpr StateRow kNoSession{0, 0, SESSION_INVALID};

inline constexpr double kNoLimit = std::numeric_limits<double>::infinity();

/// The update of an rFactor-engine game: the car count -1 resets the model, the session iteration
/// takes part in the state-change step, speeds in m/s, the standard aids array with headlights and
/// handbrake; `afterFields` calls finishLapFields.
constexpr UpdateSpec updateSpec(std::string_view name, std::span<const FieldRow> rows, std::span<const StateMap> maps,
                                SessionFlags flags, StepHook afterFields)
{
    return UpdateSpec{
        .name = name,
        .rows = rows,
        .noSession = NoSession::ResetAndUpdate,
        .stateMaps = maps,
        .newSessionTest = NewSessionTest::Standard,
        .sessionIteration = true,
        .sessionFlags = flags,
        .speedUnit = SpeedUnit::MetresPerSecond,
        .standardAidsSince = 1,
        .afterFields = afterFields,
    };
}

/// After the rows: numLaps and timeLeft within the game's limits; a session not yet started that
/// has time on its clock shows as starting (the state-change step has already seen it invalid);
/// no gap behind is sent.
void finishLapFields(CompanionStep& step, double maxLaps = kNoLimit, double maxTimeLeft = kNoLimit);

/// The init message of both games, logged under `decoder`: the player's and slot 1's name, track
/// and length, car and class, best laps; the track has no layout name. Ends with "DataInit".
CompanionResult decodeInitMessage(CompanionContext& ctx, const Json& message, std::string_view decoder);

} // namespace rfactor
} // namespace velkor::decoders
