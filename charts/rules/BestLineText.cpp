/*
 * Fills the time and gap texts of best lap lines, where part 0 is the lap and parts 1 to 3 are the
 * sectors. Each draw raises the line's revision, even if the texts come out the same.
 */
#include "charts/rules/BestLineText.h"

#include "base/TimeTexts.h"

#include <cmath>
#include <cstdio>

namespace velkor::charts {

std::optional<GapText> gapText(double d)
{
    if (!std::isfinite(d))
        return std::nullopt;
    double rounded = std::round(d * 1000) / 1000;
    if (rounded == 0)
        rounded = 0; // no "-0.000"
    // Tested after rounding: 59.9996 becomes 60 and gives nothing, while 59.9994 gives "+59.999".
    if (std::fabs(rounded) >= 60)
        return std::nullopt;
    char buf[32];
    if (rounded > 0) {
        std::snprintf(buf, sizeof buf, "+%.3f", rounded);
        return GapText{buf, palette::Red};
    }
    std::snprintf(buf, sizeof buf, "%.3f", rounded);
    return GapText{buf, palette::Green};
}

void drawBestLine(LapLine& line, const LapTimes& times, const LapTimes& theoretical)
{
    ++line.revision;
    // Written as a negation so that a lap that is not a number also counts as missing.
    if (!(times.lap > 0)) {
        for (int part = 0; part <= 3; ++part) {
            line.texts[LapLine::index(timeField(part))].clear();
            line.texts[LapLine::index(gapField(part))].clear();
        }
        return;
    }
    for (int part = 0; part <= 3; ++part) {
        line.texts[LapLine::index(timeField(part))] = GLOBALFUNC_msToTimeStr(times.part(part));
        // Skips only the gap, which keeps its earlier text and colour.
        if (!(theoretical.lap > 0))
            continue;
        if (const std::optional<GapText> gap = gapText(times.part(part) - theoretical.part(part))) {
            line.texts[LapLine::index(gapField(part))] = gap->text;
            line.colours[LapLine::index(gapField(part))] = gap->colour;
        }
    }
}

void drawTheoreticalBestLine(LapLine& line, const LapTimes& theoretical)
{
    ++line.revision;
    for (int part = 0; part <= 3; ++part) {
        const double v = theoretical.part(part);
        line.texts[LapLine::index(timeField(part))] = v > 0 ? GLOBALFUNC_msToTimeStr(v) : std::string();
    }
}

} // namespace velkor::charts
