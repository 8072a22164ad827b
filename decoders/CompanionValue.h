#pragma once

#include <nlohmann/json.hpp>

#include <optional>
#include <string>
#include <string_view>

namespace velkor::decoders {

using Json = nlohmann::json;

/// The value at `pos` (counted from 1) of the array under `key`, or the key's own value for pos 0.
/// Nothing when the key is missing, the key does not hold an array, or the array is shorter.
const Json* companionField(const Json& message, std::string_view key, int pos);

/// A companion number: a JSON number, or a JSON text holding a decimal number. Nothing for any other
/// value (true, null, arrays, "inf", "0x10") and for a result that is not finite.
std::optional<double> companionNumber(const Json* value);

/// A companion text: a JSON text as sent, a number as its "%.14g" text, true and false as words,
/// "nil" for an absent value or null. Nothing for arrays and objects.
std::optional<std::string> companionText(const Json* value);

/// The envelope of a companion message: `net` = [type, protocol version, ...].
struct CompanionEnvelope
{
    std::string type;
    int version = 0; ///< 0 when element 2 is not a whole number
};

/// Reads the envelope; nothing when the message is not an object with a `net` array.
std::optional<CompanionEnvelope> readEnvelope(const Json& message);

} // namespace velkor::decoders
