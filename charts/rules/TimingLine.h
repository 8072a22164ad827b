#pragma once

#include "charts/rules/ChartPalette.h"

#include <array>
#include <cstdint>
#include <string>

namespace velkor::charts {

/// The texts of a timing line, left to right; the status column is an image, not a text.
enum class TimingField
{
    Pos,
    Name,
    Laps,
    LapTime,
    Gap,
    S1,
    S2,
    S3,
};
inline constexpr int kTimingFieldCount = 8;

/// The status mark's frames of "statusIcons.png": the pit mark and the mark under the tyre disc.
inline constexpr int kStatusPitFrame = 1;
inline constexpr int kStatusTyreFrame = 4;

/// One line of the live timing chart (one race position) as it is drawn: texts, colours, the status mark and the
/// tyre disc. `revision` counts every change, so a view redraws only lines that changed.
struct TimingLine
{
    std::array<std::string, kTimingFieldCount> texts{};
    std::array<ChartColour, kTimingFieldCount> colours = initialColours();
    bool visible = false;
    int statusFrame = kStatusTyreFrame;
    ChartColour statusTint = palette::White;
    bool tyreShown = false;
    std::string tyreLetter;
    ChartColour tyreColour = palette::White;
    std::uint64_t revision = 0;

    const std::string& text(TimingField f) const { return texts[index(f)]; }
    const ChartColour& colour(TimingField f) const { return colours[index(f)]; }

    static constexpr std::size_t index(TimingField f) { return static_cast<std::size_t>(f); }
    /// Aqua position, white name, yellow laps, green lap time, gray gap, white sectors.
    static constexpr std::array<ChartColour, kTimingFieldCount> initialColours()
    {
        return {palette::Aqua, palette::White, palette::Yellow, palette::Green,
                palette::Gray, palette::White, palette::White,  palette::White};
    }
};

} // namespace velkor::charts
