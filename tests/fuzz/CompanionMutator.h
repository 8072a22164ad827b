#pragma once

#include <nlohmann/json.hpp>

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace velkor::fuzz {

/// One mutation of a companion input (JSON lines): usually one structural change of one valid message, value by
/// value (numbers at their limits, wrong types, removed keys, short arrays), else libFuzzer's own byte mutation.
/// Returns the new size.
std::size_t mutateCompanionInput(std::uint8_t* data, std::size_t size, std::size_t maxSize, unsigned int seed);

/// One line of an input as JSON (discarded when it is not). The parser is the JSON library's, not ours: built here,
/// without sanitizers, it leaves the time of each run to the decoders (fuzz_receive runs it sanitized).
nlohmann::json parseMessage(std::string_view line);

} // namespace velkor::fuzz
