#pragma once

#include "charts/rules/LapChartExport.h"

#include <optional>
#include <string>
#include <string_view>

namespace velkor::charts {

/// The words of one kind of export: its file name prefix, its log line and alert message leads, and the log line
/// when the file cannot be written.
struct ExportKind
{
    const char* prefix;
    const char* logLead;
    const char* alertLead;
    const char* failLog;
};

inline constexpr ExportKind kLapChartExport{"lapchart_", "Exported lap chart to ", "Exported Lap Chart to ",
                                            "Could not open lapchart output file!"};
inline constexpr ExportKind kPersonalBestsExport{"PBs_", "Exported PB's to ", "Exported PB's to ",
                                                 "Could not open lapchart output file!"};

/// Where a chart's exports go; the page that makes the chart hands one in.
class ExportTarget
{
public:
    virtual ~ExportTarget() = default;

    /// Delivers `text`; `extension` is ".csv" or ".txt". Returns the file written, or "" (clipboard, failure).
    virtual std::string deliver(const ExportKind& kind, const std::string& text, const std::string& extension) = 0;
    /// The local date and time in a strftime pattern ("%c" for the exports' date); "" when there is none.
    virtual std::string localTime(const char* pattern) const = 0;
    /// True where exports go to the clipboard.
    virtual bool deliversToClipboard() const = 0;
};

/// The format `statsFormat` names ("csv" or "text") when it names one and `target` is there to take the export;
/// otherwise nothing, with a log line naming the chart `chart` ("LapTimeChart").
std::optional<ExportFormat> exportFormatFor(std::string_view statsFormat, const ExportTarget* target,
                                            std::string_view chart);

} // namespace velkor::charts
