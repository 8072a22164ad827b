#pragma once

#include <nlohmann/json.hpp>

#include <string>
#include <type_traits>

namespace velkor::cloud {

/// A field of a stored record, or `fallback` when the record is no object, lacks the key or holds another type:
/// records read back from disk are not trusted to have the form they were written in.
template <typename T> T field(const nlohmann::json& record, const char* key, T fallback)
{
    if (!record.is_object())
        return fallback;
    const auto it = record.find(key);
    if (it == record.end())
        return fallback;
    if constexpr (std::is_same_v<T, bool>) {
        return it->is_boolean() ? it->get<bool>() : fallback;
    } else if constexpr (std::is_arithmetic_v<T>) {
        if (!it->is_number())
            return fallback;
        if constexpr (std::is_integral_v<T>) {
            if (!it->is_number_integer())
                return fallback;
        }
        return it->get<T>();
    } else {
        return it->is_string() ? it->get<T>() : fallback;
    }
}

} // namespace velkor::cloud
