#pragma once

#include <nlohmann/json.hpp>

#include <array>
#include <cstdint>
#include <optional>
#include <string>

namespace velkor::cloud {

/// The byte offsets of the old credential form: byte i of a text was shifted up by offsets[i % 16].
using CredentialOffsets = std::array<std::uint8_t, 16>;

/// The offsets a setting holds: exactly 16 integers from 0 to 255; none for anything else.
std::optional<CredentialOffsets> credentialOffsets(const nlohmann::json& setting);

/// Reads one credential of the old form ("VLCLU", "VLCLP"): Base64, then every byte shifted down by its offset.
/// Anything that does not decode cleanly (not a text, not Base64, a byte below its offset) reads as none.
std::optional<std::string> decodeOldCredential(const nlohmann::json& value, const CredentialOffsets& offsets);

} // namespace velkor::cloud
