#pragma once

#include "charts/rules/LapChartExport.h"
#include "charts/rules/TimingChartRules.h"

#include <string>
#include <string_view>

namespace velkor {
struct Telemetry;
}

namespace velkor::charts {

/// The live timing chart's session summary for the screenshot e-mail: session, track, class, date and an empty
/// line. `date` is the local date and time ("%c").
std::string timingSessionSummary(const ExportFacts& facts, std::string_view date);

/// The leaderboard of `telemetry` as it stands: the head, then one row per place 1 to 64 of the running order for
/// each car with a name and a lap (numbered by that place). Gaps to the fastest lap are taken against
/// `sbLapTime`, the chart's session best.
std::string timingLeaderboardExport(const ExportFacts& facts, double sbLapTime, Telemetry& telemetry,
                                    ExportFormat format, std::string_view date);

} // namespace velkor::charts
