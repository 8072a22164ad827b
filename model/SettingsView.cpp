#include "model/SettingsView.h"

namespace velkor {

bool isOn(const nlohmann::json& value)
{
    // Stored toggles keep the script-era rule the settings files were written under: only an absent value and
    // false are off; any other stored value (0 and "" included) is on.
    if (value.is_null() || value.is_discarded())
        return false;
    return !value.is_boolean() || value.get<bool>();
}

} // namespace velkor
