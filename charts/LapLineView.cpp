/*
 * Lays out the lap chart's columns and keeps one line's display objects in step with its data. The
 * constructor makes the objects hidden; `apply` then compares a line with the cached texts,
 * colours and visibility and passes on only the differences. A revision number lets an unchanged
 * line be skipped as a whole.
 */
#include "charts/LapLineView.h"

#include "charts/ChartContext.h"
#include "platform/DisplayRect.h"
#include "platform/DisplayText.h"

#include <cmath>

namespace velkor::charts {
namespace {

constexpr double kTextInset = 4;

platform::Color toColor(const ChartColour& c, double alpha = 1)
{
    return {c.r, c.g, c.b, alpha};
}

} // namespace

LapChartColumns lapChartColumns(double baseX, double baseWidth)
{
    // At a width of 960 nothing is added and the columns fill exactly 960. At 1280 the eight
    // growing columns gain 40 each, 320 in all. Rounding down keeps the widths whole and the total
    // from exceeding `baseWidth`: at 965 the gain is 0 and 5 units stay free.
    const double grow = std::floor((baseWidth - 960) * 0.125);
    constexpr std::array<double, kLapFieldCount> widths{50, 150, 112, 108, 108, 108, 108, 108, 108};
    LapChartColumns columns{};
    double x = baseX;
    for (std::size_t i = 0; i < columns.size(); ++i) {
        const double w = widths[i] + (i == 0 ? 0 : grow);
        columns[i] = {x, w};
        x += w;
    }
    return columns;
}

LapLineView::LapLineView(platform::DisplayGroup* layer, const ChartContext& ctx, const LapChartColumns& columns,
                         double centreY, double left, double width, bool underline, bool band)
{
    // Made before the texts so that it lies beneath them; lines without a band leave the pointer
    // null.
    if (band) {
        band_ = new platform::DisplayRect(layer, left + width / 2, centreY, width, 28);
        band_->setFillColor({1, 1, 1, 0.12});
        band_->setVisible(false);
    }
    for (std::size_t i = 0; i < texts_.size(); ++i) {
        const auto field = static_cast<LapField>(i);
        const bool gap = field == LapField::CurGap || field == LapField::S1Gap || field == LapField::S2Gap ||
                         field == LapField::S3Gap;
        const platform::Font& font = field == LapField::LapNum ? ctx.fonts.numeric : ctx.fonts.lapTimes;
        auto* t = new platform::DisplayText(layer, ctx.display, QString(), font, gap ? 20 : 22);
        t->setAnchor(1, 0.5);
        t->setPosition(columns[i].right() - kTextInset, centreY);
        t->setColor(toColor(palette::White));
        t->setVisible(false);
        texts_[i] = t;
    }
    if (underline) {
        underline_ = new platform::DisplayRect(layer, left + width / 2, centreY + 13.5, width, 1);
        underline_->setFillColor(toColor(palette::Yellow, 0.5));
        underline_->setVisible(false);
    }
}

void LapLineView::apply(const LapLine& line)
{
    // The cached revision starts at the largest 64-bit value, so a first line with an ordinary
    // revision is not skipped.
    if (line.revision == revision_)
        return;
    revision_ = line.revision;
    for (std::size_t i = 0; i < texts_.size(); ++i) {
        platform::DisplayText* t = texts_[i];
        if (t == nullptr)
            continue;
        if (shown_[i] != line.texts[i]) {
            shown_[i] = line.texts[i];
            t->setText(QString::fromStdString(shown_[i]));
        }
        if (!(colours_[i] == line.colours[i])) {
            colours_[i] = line.colours[i];
            t->setColor(toColor(colours_[i]));
        }
    }
    if (line.visible != visible_) {
        visible_ = line.visible;
        for (platform::DisplayText* t : texts_) {
            if (t != nullptr)
                t->setVisible(visible_);
        }
        if (underline_ != nullptr)
            underline_->setVisible(visible_);
        if (band_ != nullptr)
            band_->setVisible(visible_);
    }
}

void LapLineView::remove()
{
    // The loops take references and addresses so that the members themselves become null. A second
    // call then does nothing, and `apply` passes over the missing objects.
    for (platform::DisplayText*& t : texts_) {
        if (t != nullptr)
            t->removeSelf();
        t = nullptr;
    }
    for (platform::DisplayRect** r : {&underline_, &band_}) {
        if (*r != nullptr)
            (*r)->removeSelf();
        *r = nullptr;
    }
}

} // namespace velkor::charts
