#include "app/DatagramJson.h"

#include <array>
#include <cstring>

namespace velkor {

namespace {

// The characters that open or close a level or a text; everything else is skipped a byte at a time without a branch
// per kind.
constexpr std::array<bool, 256> kStructural = [] {
    std::array<bool, 256> table{};
    for (const unsigned char c : {'[', ']', '{', '}', '"'}) {
        table[c] = true;
    }
    return table;
}();

// The end of the text that starts at `at` (just after its opening quote): the position after its closing quote, or
// `end` when it has none. A quote counts as closing when an even number of backslashes stands before it.
const char* skipText(const char* at, const char* end)
{
    while (at < end) {
        const auto* quote = static_cast<const char*>(std::memchr(at, '"', static_cast<std::size_t>(end - at)));
        if (quote == nullptr) {
            return end;
        }
        const char* back = quote;
        while (back > at && back[-1] == '\\') {
            --back;
        }
        at = quote + 1;
        if ((quote - back) % 2 == 0) {
            return at;
        }
    }
    return end;
}

} // namespace

bool nestsDeeperThan(std::string_view text, int maxDepth)
{
    int depth = 0;
    const char* at = text.data();
    const char* const end = at + text.size();
    while (at < end) {
        while (at < end && !kStructural[static_cast<unsigned char>(*at)]) {
            ++at;
        }
        if (at == end) {
            break;
        }
        switch (*at++) {
        case '[':
        case '{':
            if (++depth > maxDepth) {
                return true;
            }
            break;
        case ']':
        case '}':
            --depth;
            break;
        default: // '"'
            at = skipText(at, end);
            break;
        }
    }
    return false;
}

DecodedDatagramJson decodeDatagramJson(std::span<const std::byte> datagram)
{
    const auto* first = reinterpret_cast<const char*>(datagram.data());
    const std::string_view text(first, datagram.size());
    if (nestsDeeperThan(text, MaxDatagramJsonDepth)) {
        return {nlohmann::json(nlohmann::json::value_t::discarded), DatagramJsonRefusal::TooDeep};
    }
    nlohmann::json value = nlohmann::json::parse(text.begin(), text.end(), nullptr, false);
    if (value.is_discarded()) {
        return {std::move(value), DatagramJsonRefusal::Invalid};
    }
    return {std::move(value), DatagramJsonRefusal::None};
}

} // namespace velkor
