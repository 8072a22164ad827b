#pragma once

#include "model/SettingsKeys.h"

#include <nlohmann/json.hpp>

#include <string_view>

namespace velkor {

/// How a stored setting counts when a toggle is tested: only an absent value (null) and false are off; any other
/// stored value is on. Use it wherever a toggle's value decides something.
bool isOn(const nlohmann::json& value);

/// A read-only look at the settings, for the code that only reads them (widgets, charts). It never stores: a
/// toggle whose first read stores its default reads that default here and leaves the store as it is.
class SettingsView
{
public:
    virtual ~SettingsView() = default;

    /// The stored value, or `fallback` when nothing is stored.
    virtual nlohmann::json getValue(std::string_view name, const nlohmann::json& fallback = nullptr) const = 0;
    nlohmann::json getValue(const keys::Value& key) const { return getValue(key.name, key.fallback); }
    /// isOn of the stored toggle, or of its default when nothing is stored.
    bool toggle(const keys::Toggle& key) const
    {
        return velkor::isOn(getValue(key.name, key.fallback ? nlohmann::json(*key.fallback) : nlohmann::json()));
    }
};

} // namespace velkor
