#pragma once

#include <nlohmann/json.hpp>

#include <cstddef>
#include <span>
#include <string_view>

namespace velkor {

/// How deeply a companion message may nest its arrays and objects. The companion's messages nest two levels (the
/// message object and its arrays); anything deeper than this is not one of them.
constexpr int MaxDatagramJsonDepth = 16;

/// Why a datagram did not decode as JSON.
enum class DatagramJsonRefusal
{
    None,
    TooDeep, ///< nested deeper than MaxDatagramJsonDepth; refused before it was parsed
    Invalid, ///< not valid JSON
};

struct DecodedDatagramJson
{
    nlohmann::json value; ///< discarded when refused
    DatagramJsonRefusal refusal = DatagramJsonRefusal::None;
};

/// True when `text` opens more than `maxDepth` arrays or objects inside each other (brackets inside strings do not
/// count). Stops reading at the first bracket too deep, so refusing a deep datagram costs only its first levels.
bool nestsDeeperThan(std::string_view text, int maxDepth);

/// Decodes one received datagram as JSON, as the receiver does in JSON mode: a datagram nested too deeply is refused
/// before any parse.
DecodedDatagramJson decodeDatagramJson(std::span<const std::byte> datagram);

} // namespace velkor
