#pragma once

#include <cstdio>
#include <string>

namespace velkor::decoders {

/// A number as the log lines print it ("%.14g": 12000, 85.432, -1).
inline std::string numberText(double v)
{
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.14g", v);
    return buf;
}

} // namespace velkor::decoders
