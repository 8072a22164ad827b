#pragma once

#include <cstdio>
#include <string>

namespace velkor::widgets {

/// A number as the instruments write it: shortest form with at most 14 significant digits, whole values
/// without a decimal point ("%.14g": 56, 57.5, -1).
inline std::string numberText(double v)
{
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.14g", v);
    return buf;
}

} // namespace velkor::widgets
