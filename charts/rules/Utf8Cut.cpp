#include "charts/rules/Utf8Cut.h"

namespace velkor::charts {
namespace {

/// The length of the character that starts at `i`: its lead byte's count when all its continuation bytes follow,
/// else 1 (a stray or broken byte stands alone).
std::size_t charLength(std::string_view text, std::size_t i)
{
    const auto lead = static_cast<unsigned char>(text[i]);
    std::size_t n = 1;
    if (lead >= 0xF0 && lead <= 0xF4)
        n = 4;
    else if (lead >= 0xE0)
        n = lead <= 0xEF ? 3 : 1;
    else if (lead >= 0xC2)
        n = 2;
    if (n == 1 || i + n > text.size())
        return 1;
    for (std::size_t k = 1; k < n; ++k) {
        if ((static_cast<unsigned char>(text[i + k]) & 0xC0) != 0x80)
            return 1;
    }
    return n;
}

} // namespace

std::string utf8Prefix(std::string_view text, std::size_t maxBytes)
{
    if (text.size() <= maxBytes)
        return std::string(text);
    std::size_t end = 0;
    while (end < text.size()) {
        const std::size_t n = charLength(text, end);
        if (end + n > maxBytes)
            break;
        end += n;
    }
    return std::string(text.substr(0, end));
}

std::string utf8FirstChars(std::string_view text, std::size_t count)
{
    std::size_t end = 0;
    for (std::size_t c = 0; c < count && end < text.size(); ++c)
        end += charLength(text, end);
    return std::string(text.substr(0, end));
}

} // namespace velkor::charts
