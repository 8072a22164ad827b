#pragma once

// The data that describes one companion game's messages: field rows (which key and position feeds
// which model field, from which protocol version), state-code maps and the switches of the update
// order. The frame in CompanionFrame reads a message through these tables; a game is mostly rows.
//
// A game adds: constexpr FieldRow tables built with field / fields / corners / input / optional
// (checked with static_assert(rowsAreValid(...))), its StateMaps, one UpdateSpec and one InitSpec
// with the few hooks it needs (mapStates, afterFields, check, apply), two entry points that call
// decodeUpdate and decodeInit, and its row in CompanionGames.cpp. RaceRoomDecoder.cpp is the model.

#include "decoders/CompanionInputs.h"
#include "decoders/CompanionValue.h"
#include "model/Telemetry.h"

#include <array>
#include <climits>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace velkor::decoders {

/// A model field that a row writes: a pointer to a member of the telemetry model.
struct Target
{
    enum class Type : std::uint8_t
    {
        None,
        Real,
        Whole,
        Bool,
        Text,
        MaybeReal, ///< a field that is absent until a game sends it (lapDelta)
    };

    constexpr Target() : real(nullptr) {}
    constexpr Target(double Telemetry::*m) : type(Type::Real), real(m) {}
    constexpr Target(int Telemetry::*m) : type(Type::Whole), whole(m) {}
    constexpr Target(bool Telemetry::*m) : type(Type::Bool), flag(m) {}
    constexpr Target(std::string Telemetry::*m) : type(Type::Text), text(m) {}
    constexpr Target(std::optional<double> Telemetry::*m) : type(Type::MaybeReal), maybe(m) {}

    Type type = Type::None;
    union {
        double Telemetry::*real;
        int Telemetry::*whole;
        bool Telemetry::*flag;
        std::string Telemetry::*text;
        std::optional<double> Telemetry::*maybe;
    };
};

/// How a row's value is read and turned into the model's unit.
enum class Conv : std::uint8_t
{
    AsSent,    ///< the number as sent; a whole-number field takes its floor
    Whole,     ///< a game input that must be a whole number
    NonZero,   ///< bool field: the value is not 0
    Positive,  ///< bool field: the value is above 0
    One,       ///< bool field: the value is exactly 1
    Text,      ///< a text; "nil" when absent
    Temp,      ///< temperature in the display unit; the fixed-unit copy gets the value as sent
    TempWhole, ///< oil and water: whole degrees, also in the fixed-unit copy
    Psi,       ///< a pressure sent in psi, stored in kPa
};

/// One field of a message: `count` consecutive positions of the key (pos 0: the key's own value),
/// read from messages of version `since` or later. A row either stores into its targets or feeds
/// the frame's inputs starting at `input`.
struct FieldRow
{
    std::string_view key;
    std::uint8_t pos = 0;
    std::uint8_t count = 1;
    std::uint8_t since = 1;
    bool optional = false;
    Conv conv = Conv::AsSent;
    In input = In::None;
    std::array<Target, 4> to{};
    std::array<Target, 4> copy{}; ///< fixed-unit copies of temperatures
};

/// The common part of the row builders below.
constexpr FieldRow rowOf(std::string_view key, int pos, int count, int since, Conv conv)
{
    FieldRow row;
    row.key = key;
    row.pos = static_cast<std::uint8_t>(pos);
    row.count = static_cast<std::uint8_t>(count);
    row.since = static_cast<std::uint8_t>(since);
    row.conv = conv;
    return row;
}

/// A row that stores one value (pos 0: a scalar key).
constexpr FieldRow field(std::string_view key, int pos, int since, Target to, Conv conv = Conv::AsSent,
                         Target copy = {})
{
    FieldRow row = rowOf(key, pos, 1, since, conv);
    row.to[0] = to;
    row.copy[0] = copy;
    return row;
}

/// A row of up to four consecutive positions stored into their fields.
constexpr FieldRow fields(std::string_view key, int pos, int since, std::array<Target, 4> to, int count = 4,
                          Conv conv = Conv::AsSent, std::array<Target, 4> copy = {})
{
    FieldRow row = rowOf(key, pos, count, since, conv);
    row.to = to;
    row.copy = copy;
    return row;
}

/// The four corners (front left, front right, rear left, rear right) of an array key.
constexpr FieldRow corners(std::string_view key, int since, std::array<Target, 4> to, Conv conv = Conv::AsSent,
                           std::array<Target, 4> copy = {})
{
    return fields(key, 1, since, to, 4, conv, copy);
}

/// A row that feeds `count` consecutive inputs from `first`.
constexpr FieldRow input(std::string_view key, int pos, int since, In first, int count = 1, Conv conv = Conv::AsSent)
{
    FieldRow row = rowOf(key, pos, count, since, conv);
    row.input = first;
    return row;
}

/// The same row, allowed to be absent.
constexpr FieldRow optional(FieldRow row)
{
    row.optional = true;
    return row;
}

/// Marks a state-map entry that leaves the model's value alone.
inline constexpr int kKeep = INT_MIN;
/// Flag entry: FLAG_COLOUR_GREEN when the remembered race state is not racing, else the message's flag.
inline constexpr int kGreenOnStart = INT_MIN + 1;

/// One line of a code map: codes lo..hi (both included) set the listed states and flag.
struct StateRow
{
    int lo = 0;
    int hi = 0;
    int session = kKeep;
    int race = kKeep;
    int game = kKeep;
    int flag = kKeep; ///< kKeep: the message's own flag
};

/// A game's code map over one input, which must be read as a whole number; `other` applies to
/// every code no row lists.
struct StateMap
{
    In input = In::None;
    std::span<const StateRow> rows;
    StateRow other;
};

struct CompanionContext;

/// What a game hook may touch while a message is applied.
struct CompanionStep
{
    CompanionContext& ctx;
    Telemetry& telemetry;
    const CompanionInputs& in;
    const Json& message; ///< for arrays that no row describes (one entry per car); checked by the game's CheckHook
    int netVer;
    int carCount; ///< the message's car count, capped at 64 (-1: no session); 0 for init messages
};

using StepHook = void (*)(CompanionStep& step);

/// A game's own checks beyond its rows (arrays as long as the car count, say), run after the rows
/// are read and before anything is written; false, with the reason in `error`, refuses the message.
using CheckHook = bool (*)(const Json& message, const CompanionInputs& in, int netVer, std::string& error);

/// What an update does with the car count -1 (the companion has no session in the game).
enum class NoSession : std::uint8_t
{
    Stop,           ///< numPlayers 0, nothing else, no event (R3E)
    StopNotRunning, ///< likewise, and sessionRunning false (AC)
    ResetAndUpdate, ///< initTelemetry, "DataUpdate", numPlayers 0 (RF2, iRacing, Automobilista)
    Continue,       ///< decode the rest as usual (Project CARS 2 shared memory)
};

/// Second clause of the new-session test.
enum class NewSessionTest : std::uint8_t
{
    Standard,     ///< S changed away from SESSION_INVALID
    AssettoCorsa, ///< S changed to anything but SESSION_INVALID
};

/// How sessionRunning and sessionEnded follow the states.
enum class SessionFlags : std::uint8_t
{
    Derived, ///< from the remembered states after every update
    Latched, ///< sessionEnded set and cleared inside the state-change step; running while cars are reported
};

/// Unit of the speed in trans[5].
enum class SpeedUnit : std::uint8_t
{
    MetresPerSecond,
    KilometresPerHour,
};

/// Everything the frame needs to decode one game's update message.
struct UpdateSpec
{
    std::string_view name; ///< the decoder's name, used in its log lines ("processUpdateR3E")
    std::span<const FieldRow> rows;
    CheckHook check = nullptr;
    NoSession noSession = NoSession::Stop;
    bool storeCarCount = true; ///< the car count goes to numPlayers
    bool raceStatePreStep = false;
    std::span<const StateMap> stateMaps;
    /// After the maps, before the state-change step: a game's own state rules (restart, session ids).
    StepHook mapStates = nullptr;
    NewSessionTest newSessionTest = NewSessionTest::Standard;
    bool sessionIteration = false; ///< In::SessionIteration takes part in the state-change step
    SessionFlags sessionFlags = SessionFlags::Derived;
    SpeedUnit speedUnit = SpeedUnit::MetresPerSecond;
    int standardAidsSince = 0; ///< version from which aids 3.. form the standard aids array (0: never)
    int legacyAidsBefore = 0;  ///< before this version aids[3] is DRS engaged alone (0: never)
    /// Leading rows stored before the state mapping and the state-change step (a game whose session
    /// listeners must see them); the others are stored after the step.
    std::size_t rowsBeforeStates = 0;
    /// After the rows and the frame's field rules, before the car index rule.
    StepHook afterFields = nullptr;
    bool singleCarTiming = true; ///< run updatePlayerSimple with the message's x and z
};

/// Everything the frame needs to decode one game's init message.
struct InitSpec
{
    std::string_view name;
    std::span<const FieldRow> rows;
    CheckHook check = nullptr;
    /// After the rows are stored, before "DataInit".
    StepHook apply = nullptr;
};

} // namespace velkor::decoders
