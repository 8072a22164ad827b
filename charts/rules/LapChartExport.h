#pragma once

#include "charts/rules/LapChartRules.h"
#include "charts/rules/PersonalBestStore.h"

#include <optional>
#include <string>
#include <string_view>

namespace velkor::charts {

/// The two forms of every export; each line ends with CR LF.
enum class ExportFormat
{
    Csv,
    Text,
};

/// "csv" or "text"; nothing for any other name.
std::optional<ExportFormat> exportFormatNamed(std::string_view statsFormat);
/// ".csv" or ".txt".
const char* extensionOf(ExportFormat format);

/// The name an export prints for a session type; empty for none and for a formation lap.
std::string sessionName(int sessionType);

/// The session header of the screenshot e-mail and the text export: session, track, class, date and an empty
/// line. `date` is the local date and time ("%c").
std::string sessionHeaderText(const ExportFacts& facts, std::string_view date);

/// The lap chart: the session header, the session, personal and theoretical bests, and each shown lap line.
std::string lapChartExport(const LapChartRules& chart, ExportFormat format, std::string_view date);

/// Every stored personal best of one interface, in the table's order (track key, then car).
std::string personalBestsExport(const StoredLapTable& table, ExportFormat format);

} // namespace velkor::charts
