/*
 * Lets an export go ahead only with a known format and a target to take it; the name is tested
 * first, so a request failing on both counts logs just the unknown format.
 */
#include "charts/ExportTarget.h"

#include "base/Log.h"

namespace velkor::charts {

std::optional<ExportFormat> exportFormatFor(std::string_view statsFormat, const ExportTarget* target,
                                            std::string_view chart)
{
    const std::optional<ExportFormat> format = exportFormatNamed(statsFormat);
    if (!format) {
        logLine("[Timing] " + std::string(chart) + " - unknown export format \"" + std::string(statsFormat) + "\"");
        return std::nullopt;
    }
    if (target == nullptr) {
        logLine("[Timing] " + std::string(chart) + " - no export delivery, nothing exported");
        return std::nullopt;
    }
    return format;
}

} // namespace velkor::charts
