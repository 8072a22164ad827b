#pragma once

#include "charts/rules/ChartPalette.h"
#include "charts/rules/LapLine.h"
#include "charts/rules/LapTimes.h"

#include <optional>
#include <string>

namespace velkor::charts {

/// A gap's text and colour.
struct GapText
{
    std::string text;
    ChartColour colour;
};

/// A gap of d seconds, rounded to whole milliseconds first so that the sign and the limit agree with the digits
/// shown: "+0.250" in red when slower, "0.000" or "-0.250" in green otherwise; nothing from 60 s on, nor for a
/// value that is not a finite number.
std::optional<GapText> gapText(double d);

/// Draws a session or personal best line: its times when it has a lap (a sector of 0 reads "0.000"), and, while the
/// theoretical best has a lap, its differences to it as gaps (a difference of a minute or more leaves the gap as it
/// was). Without a lap all its times and gaps are blank.
void drawBestLine(LapLine& line, const LapTimes& times, const LapTimes& theoretical);

/// Draws the theoretical best line: each time that is known, no gaps.
void drawTheoreticalBestLine(LapLine& line, const LapTimes& theoretical);

} // namespace velkor::charts
