#pragma once

#include "charts/rules/LapLine.h"

#include <array>
#include <string>

namespace velkor::platform {
class DisplayGroup;
class DisplayRect;
class DisplayText;
} // namespace velkor::platform

namespace velkor::charts {

struct ChartContext;

/// One column of the lap chart: its left edge and width in the parent's coordinates.
struct ChartColumn
{
    double left = 0;
    double width = 0;

    double right() const { return left + width; }
};
using LapChartColumns = std::array<ChartColumn, kLapFieldCount>;

/// The nine columns from `baseX`: lap number 50 wide, lap time 150, lap gap 112, then three times a sector time and
/// its gap of 108 each; every width but the lap number's grows by floor((baseWidth - 960) / 8).
LapChartColumns lapChartColumns(double baseX, double baseWidth);

/// The display objects of one lap line (or best line): nine right-aligned texts, each 4 units inside its column,
/// and the underline. It draws only what changed since the last apply.
class LapLineView
{
public:
    /// A line centred at `centreY` across `width` from `left`; `underline` adds the yellow rule at its lower edge,
    /// `band` the faint band of odd lines behind the texts.
    LapLineView(platform::DisplayGroup* layer, const ChartContext& ctx, const LapChartColumns& columns, double centreY,
                double left, double width, bool underline, bool band);

    /// Shows `line`'s texts, colours and visibility.
    void apply(const LapLine& line);
    /// Takes the texts, the underline and the band out of the display.
    void remove();

    const platform::DisplayText* text(LapField f) const { return texts_[LapLine::index(f)]; }
    const platform::DisplayRect* underline() const { return underline_; }
    const platform::DisplayRect* band() const { return band_; }
    std::uint64_t appliedRevision() const { return revision_; }

private:
    std::array<platform::DisplayText*, kLapFieldCount> texts_{};
    std::array<std::string, kLapFieldCount> shown_{};
    std::array<ChartColour, kLapFieldCount> colours_ = LapLine::whites();
    platform::DisplayRect* underline_ = nullptr;
    platform::DisplayRect* band_ = nullptr;
    bool visible_ = false;
    std::uint64_t revision_ = ~std::uint64_t{0};
};

} // namespace velkor::charts
