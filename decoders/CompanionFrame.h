#pragma once

// The staged decode of a companion message. An update is read in three stages: the signal triple
// and the car count first (the triple is handled at once, also for a message that is refused
// later), then every field the message's version requires is read and checked, and only then is
// the model written and are events fired. A refused message changes nothing else and fires nothing.

#include "decoders/CompanionFields.h"
#include "decoders/CompanionValue.h"

namespace velkor::decoders {

struct CompanionContext;

/// What a companion decoder made of one message.
enum class CompanionResult
{
    Decoded,   ///< stored and its event fired
    NoSession, ///< the car count -1: the game's no-session handling ran
    Refused,   ///< not decodable: nothing stored (but a signal triple), no event
};

/// Decodes one update message by the game's spec; ends with "DataUpdate".
CompanionResult decodeUpdate(CompanionContext& ctx, const Json& message, const UpdateSpec& spec);

/// Decodes one init message by the game's spec; ends with "DataInit".
CompanionResult decodeInit(CompanionContext& ctx, const Json& message, const InitSpec& spec);

/// The values of the rows that store into the model, in row order, four slots a row.
struct StagedRows
{
    static constexpr std::size_t kMaxRows = 64;
    std::array<std::array<CompanionInputs::Value, 4>, kMaxRows> values;
};

/// A table the frame can read: at most kMaxRows rows, stored rows of 1 to 4 positions with a
/// field for each, input rows within the inputs. Games check their tables with static_assert.
constexpr bool rowsAreValid(std::span<const FieldRow> rows)
{
    if (rows.size() > StagedRows::kMaxRows) {
        return false;
    }
    for (const FieldRow& row : rows) {
        if (row.count < 1 || row.key.empty()) {
            return false;
        }
        if (row.input != In::None) {
            if (static_cast<int>(row.input) + row.count > static_cast<int>(In::Count)) {
                return false;
            }
            continue;
        }
        if (row.count > 4) {
            return false;
        }
        for (int k = 0; k < row.count; ++k) {
            if (row.to[static_cast<std::size_t>(k)].type == Target::Type::None) {
                return false;
            }
        }
    }
    return true;
}

/// Reads and checks every row that the version requires: rows that store go to `staged`, rows that
/// feed inputs go to `in`. False, with the reason in `error`, when a value is missing or malformed.
bool readRows(const Json& message, std::span<const FieldRow> rows, int netVer, StagedRows& staged, CompanionInputs& in,
              std::string& error);

/// For a game whose update runs in an order of its own: the first stage of an update (the signal
/// triple, handled at once, then the car count, capped at 64, below -1 read as -2). Nothing when the
/// message is refused; the refusal is logged.
std::optional<int> openUpdate(CompanionContext& ctx, const Json& message, std::string_view decoder);

/// readRows and the game's check, for a game whose update runs in an order of its own. False when the
/// message is refused; a refusal is logged once per reason.
bool stageRows(CompanionContext& ctx, const Json& message, std::span<const FieldRow> rows, CheckHook check,
               std::string_view decoder, StagedRows& staged, CompanionInputs& in);

/// Stores the rows [first, last) that readRows staged, converting units.
void storeRows(Telemetry& t, const HubState& units, std::span<const FieldRow> rows, const StagedRows& staged,
               std::size_t first, std::size_t last);

} // namespace velkor::decoders
