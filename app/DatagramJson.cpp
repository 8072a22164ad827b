#include "app/DatagramJson.h"

namespace velkor {

bool nestsDeeperThan(std::string_view text, int maxDepth)
{
    int depth = 0;
    const char* at = text.data();
    const char* const end = at + text.size();
    while (at < end) {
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
        case '"':
            // Skip the string: a backslash takes the next character with it.
            while (at < end && *at != '"') {
                at += *at == '\\' ? 2 : 1;
            }
            ++at;
            break;
        default:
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
