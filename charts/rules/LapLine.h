#pragma once

#include "charts/rules/ChartPalette.h"

#include <array>
#include <cstdint>
#include <string>

namespace velkor::charts {

/// The nine texts of a lap line, left to right.
enum class LapField
{
    LapNum,
    CurLap,
    CurGap,
    S1Lap,
    S1Gap,
    S2Lap,
    S2Gap,
    S3Lap,
    S3Gap,
};
inline constexpr int kLapFieldCount = 9;

/// The time text of part p (0 the lap, 1 to 3 the sectors) and its gap text.
constexpr LapField timeField(int part)
{
    return part == 0 ? LapField::CurLap : static_cast<LapField>(1 + 2 * part);
}
constexpr LapField gapField(int part)
{
    return part == 0 ? LapField::CurGap : static_cast<LapField>(2 + 2 * part);
}

/// One line of the lap chart (a lap, or one of the three best lines): its texts and colours as drawn, and the
/// times behind them in seconds (0 for none).
struct LapLine
{
    std::array<std::string, kLapFieldCount> texts{};
    std::array<ChartColour, kLapFieldCount> colours = whites();
    bool visible = false;
    double lapTime = 0; ///< while the lap is driven, its running time
    double lapTimeS1 = 0;
    double lapTimeS2 = 0;
    double lapTimeS3 = 0;
    bool invalid = false;
    /// Counts every change, so a view redraws only the lines that changed.
    std::uint64_t revision = 0;

    const std::string& text(LapField f) const { return texts[index(f)]; }
    const ChartColour& colour(LapField f) const { return colours[index(f)]; }
    /// Part p's time: 0 the lap, 1 to 3 the sectors.
    double partTime(int part) const
    {
        switch (part) {
        case 1:
            return lapTimeS1;
        case 2:
            return lapTimeS2;
        case 3:
            return lapTimeS3;
        default:
            return lapTime;
        }
    }

    static constexpr std::size_t index(LapField f) { return static_cast<std::size_t>(f); }
    static constexpr std::array<ChartColour, kLapFieldCount> whites()
    {
        std::array<ChartColour, kLapFieldCount> all{};
        all.fill(palette::White);
        return all;
    }
};

} // namespace velkor::charts
