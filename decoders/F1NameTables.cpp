#include "decoders/F1NameTables.h"

#include <cmath>
#include <cstdio>

namespace velkor::decoders {

const std::string_view* findName(const NameTable& table, double id)
{
    // Compare as reals first: a huge or non-whole number must never reach an integer conversion.
    if (!(id >= 0 && id < double(NameTable::capacity())) || std::floor(id) != id) {
        return nullptr;
    }
    return table.find(static_cast<int>(id));
}

void assignName(std::string& out, const NameTable& table, double id, std::string_view fallbackPrefix)
{
    if (const std::string_view* name = findName(table, id)) {
        out.assign(*name);
        return;
    }
    assignFallback(out, fallbackPrefix, id);
}

void assignFallback(std::string& out, std::string_view prefix, double number)
{
    char text[32];
    std::snprintf(text, sizeof text, "%.14g", number);
    out.assign(prefix);
    out.append(text);
}

} // namespace velkor::decoders
