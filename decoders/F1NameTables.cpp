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
    char number[32];
    std::snprintf(number, sizeof number, "%.14g", id);
    out.assign(fallbackPrefix);
    out.append(number);
}

} // namespace velkor::decoders
