/*
 * Parses the lookup JSON into one id-to-name map per kind and answers name queries from those
 * maps. Ids are kept as their decimal text, so a number is turned into text before the search.
 */
#include "decoders/R3eLookup.h"

#include <nlohmann/json.hpp>

namespace velkor::decoders {

namespace {

// The order must match Kind, whose value picks the map.
constexpr std::array<std::string_view, 4> kMembers = {"tracks", "layouts", "cars", "classes"};

} // namespace

bool R3eLookup::load(std::string_view text)
{
    const auto root = nlohmann::json::parse(text, nullptr, /*allow_exceptions=*/false);
    // With exceptions off, malformed text gives a discarded value, which is no object, so it ends
    // here before the old names are cleared.
    if (!root.is_object()) {
        return false;
    }
    for (std::size_t k = 0; k < kMembers.size(); ++k) {
        names_[k].clear();
        const auto member = root.find(kMembers[k]);
        if (member == root.end() || !member->is_object()) {
            continue;
        }
        for (const auto& [id, entry] : member->items()) {
            if (!entry.is_object()) {
                continue;
            }
            const auto name = entry.find("Name");
            if (name != entry.end() && name->is_string()) {
                names_[k].emplace(id, name->get<std::string>());
            }
        }
    }
    loaded_ = true;
    return true;
}

std::optional<std::string> R3eLookup::name(Kind kind, int id) const
{
    const auto& names = names_[static_cast<std::size_t>(kind)];
    const auto it = names.find(std::to_string(id));
    if (it == names.end()) {
        return std::nullopt;
    }
    return it->second;
}

} // namespace velkor::decoders
