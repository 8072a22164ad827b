#pragma once

#include <array>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace velkor::decoders {

/// RaceRoom's display names of tracks, layouts, cars and classes by id, from "r3e-data.json": an
/// object with the members `tracks`, `layouts`, `cars` and `classes`, each mapping an id's decimal
/// text to an object whose text `Name` is the name. Other members are ignored.
class R3eLookup
{
public:
    enum class Kind
    {
        Track,
        Layout,
        Car,
        Class,
    };

    /// Decodes the file's text; false (and nothing kept) when it is not a JSON object.
    bool load(std::string_view text);
    bool loaded() const { return loaded_; }

    /// The name listed for `id`, or nothing (not loaded, id not listed, or no text `Name`).
    std::optional<std::string> name(Kind kind, int id) const;

private:
    std::array<std::map<std::string, std::string, std::less<>>, 4> names_;
    bool loaded_ = false;
};

} // namespace velkor::decoders
