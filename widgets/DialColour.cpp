/*
 * Reads the gauge colour from the configuration and checks its shape before converting it, so a
 * malformed entry costs a log line, not an exception.
 */
#include "widgets/DialColour.h"

#include "app/ConfigManager.h"
#include "app/model/Log.h"

#include <algorithm>

namespace velkor::widgets {

platform::Color dialFaceColour(const ConfigManager* config)
{
    if (config == nullptr)
        return {};
    const nlohmann::json value = config->getValue(keys::AnalogGaugeColor);
    if (value.is_null())
        return {};
    // The size test guarantees the indexes read below. [1, 0, 0] gives opaque red, [1, 0, 0, 0.5]
    // the same at half opacity.
    const bool numbers = value.is_array() && (value.size() == 3 || value.size() == 4) &&
                         std::all_of(value.begin(), value.end(), [](const nlohmann::json& v) { return v.is_number(); });
    if (!numbers) {
        logLine("[WIDGETS] AnalogGaugeColor is not a list of three or four numbers; the dials stay white");
        return {};
    }
    platform::Color c{value[0].get<double>(), value[1].get<double>(), value[2].get<double>(), 1};
    if (value.size() == 4)
        c.a = value[3].get<double>();
    return c;
}

} // namespace velkor::widgets
