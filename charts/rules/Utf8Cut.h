#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace velkor::charts {

/// The longest start of `text` that is at most `maxBytes` bytes long and ends on a UTF-8 code-point boundary, so a
/// cut never leaves half a character ("Marianne Holberg Øst" cut to 18 bytes gives "Marianne Holberg "). Bytes that
/// are no valid UTF-8 lead count as one character each.
std::string utf8Prefix(std::string_view text, std::size_t maxBytes);

/// The first `count` characters of `text` (whole UTF-8 code points).
std::string utf8FirstChars(std::string_view text, std::size_t count);

} // namespace velkor::charts
