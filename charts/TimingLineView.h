#pragma once

#include "charts/rules/TimingChartRules.h"
#include "charts/rules/TimingLine.h"
#include "platform/ImageSheet.h"

#include <array>
#include <cstdint>
#include <string>

namespace velkor::platform {
class DisplayCircle;
class DisplayGroup;
class DisplayRect;
class DisplaySprite;
class DisplayText;
} // namespace velkor::platform

namespace velkor::charts {

struct ChartContext;

/// The display objects of one timing line: the faint band of odd positions, eight texts, the status mark with the
/// tyre disc and letter, and the underline. It sets a text, colour or visibility only when it changed.
class TimingLineView
{
public:
    /// The line of `position`, centred at `centreY`, across the columns.
    TimingLineView(platform::DisplayGroup* layer, const ChartContext& ctx, const platform::ImageSheetPtr& statusSheet,
                   const TimingColumns& columns, int position, double centreY);

    void apply(const TimingLine& line);
    /// Takes every object of the line out of the display.
    void remove();

    const platform::DisplayText* text(TimingField f) const { return texts_[TimingLine::index(f)]; }
    const platform::DisplaySprite* status() const { return status_; }
    const platform::DisplayCircle* tyreDisc() const { return disc_; }
    const platform::DisplayText* tyreLetter() const { return letter_; }
    const platform::DisplayRect* underline() const { return underline_; }
    std::uint64_t appliedRevision() const { return revision_; }

private:
    std::array<platform::DisplayText*, kTimingFieldCount> texts_{};
    std::array<std::string, kTimingFieldCount> shown_{};
    std::array<ChartColour, kTimingFieldCount> colours_ = TimingLine::initialColours();
    platform::DisplayRect* band_ = nullptr;
    platform::DisplayRect* underline_ = nullptr;
    platform::DisplaySprite* status_ = nullptr;
    platform::DisplayCircle* disc_ = nullptr;
    platform::DisplayText* letter_ = nullptr;
    double nameFit_ = 0;
    bool visible_ = false;
    int statusFrame_ = kStatusTyreFrame;
    ChartColour statusTint_ = palette::White;
    bool tyreShown_ = false;
    std::string tyreLetter_;
    ChartColour tyreColour_ = palette::White;
    std::uint64_t revision_ = ~std::uint64_t{0};
};

} // namespace velkor::charts
