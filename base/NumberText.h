#pragma once

#include <charconv>
#include <string>

namespace velkor {

/// A number as the app writes it ("%.14g": 56, 57.5, -1, 1e+20): shortest form with at most 14 significant
/// digits, whole values without a decimal point. Always a decimal point, whatever the system locale says.
inline std::string numberText(double v)
{
    char buf[40];
    const auto result = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::general, 14);
    return std::string(buf, result.ptr);
}

} // namespace velkor
