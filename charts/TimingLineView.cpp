/*
 * Draws one row of the timing chart and updates it from a line's data. The constructor makes the
 * row's objects hidden and in stacking order, from the band at the back to the underline. `apply`
 * compares the line with cached values, changes what differs and settles visibility last, because
 * the tyre disc and letter depend on both the row and the tyre state. A line whose revision was
 * already applied is skipped.
 */
#include "charts/TimingLineView.h"

#include "charts/ChartContext.h"
#include "platform/DisplayCircle.h"
#include "platform/DisplayRect.h"
#include "platform/DisplaySprite.h"
#include "platform/DisplayText.h"
#include "platform/FontCatalog.h"

namespace velkor::charts {
namespace {

constexpr double kInset = 8;
constexpr double kLineHeight = TimingChartRules::kLineHeight;
/// The status mark drawn inside the line's height.
constexpr double kStatusSize = 28;
constexpr double kDiscRadius = 11;

platform::Color toColor(const ChartColour& c, double alpha = 1)
{
    return {c.r, c.g, c.b, alpha};
}

// The cast matches by number, so each text field must keep the same value as its column;
// reordering one enum alone would put texts in the wrong columns.
TimingColumn columnOf(TimingField f)
{
    return static_cast<TimingColumn>(static_cast<int>(f));
}

} // namespace

TimingLineView::TimingLineView(platform::DisplayGroup* layer, const ChartContext& ctx,
                               const platform::ImageSheetPtr& statusSheet, const TimingColumns& columns, int position,
                               double centreY)
{
    const double left = columns.front().left;
    const double width = columns.back().right() - left;
    // Made first so that the texts and marks lie over it. Even positions leave the pointer null,
    // which later steps check.
    if (position % 2 != 0) {
        band_ = new platform::DisplayRect(layer, left + width / 2, centreY, width, kLineHeight);
        band_->setFillColor({1, 1, 1, 0.12});
        band_->setVisible(false);
    }
    for (std::size_t i = 0; i < texts_.size(); ++i) {
        const auto field = static_cast<TimingField>(i);
        const TimingColumnSpan& c = columns[static_cast<std::size_t>(columnOf(field))];
        const platform::Font& font = field == TimingField::Pos || field == TimingField::Laps ? ctx.fonts.numeric
                                     : field == TimingField::Name                            ? ctx.fonts.text
                                                                                             : ctx.fonts.lapTimes;
        auto* t = new platform::DisplayText(layer, ctx.display, QString(), font, 22);
        const bool leftAligned = field == TimingField::Name || field == TimingField::Laps;
        // The anchor and the inset go together: left-aligned texts start 8 units inside the left
        // edge, the others end 8 units inside the right edge.
        t->setAnchor(leftAligned ? 0 : 1, 0.5);
        t->setPosition(leftAligned ? c.left + kInset : c.right() - kInset, centreY);
        t->setColor(toColor(colours_[i]));
        t->setVisible(false);
        texts_[i] = t;
    }
    // Only the left inset is taken off, so a name at the limit ends exactly at the column's right
    // edge.
    nameFit_ = columns[static_cast<std::size_t>(TimingColumn::Name)].width - kInset;
    const TimingColumnSpan& status = columns[static_cast<std::size_t>(TimingColumn::Status)];
    const double statusX = status.left + status.width / 2;
    status_ = platform::DisplaySprite::create(layer, statusSheet, kStatusTyreFrame, kStatusSize, kStatusSize);
    // Creation may yield no sprite; the row then works without its status mark, and `apply` and
    // `remove` check for that.
    if (status_ != nullptr) {
        status_->setPosition(statusX, centreY);
        status_->setVisible(false);
    }
    // The disc and letter share the status mark's centre and are made after it, the letter last so
    // that it stands on the disc.
    disc_ = new platform::DisplayCircle(layer, statusX, centreY, kDiscRadius);
    disc_->setFillColor({0, 0, 0, 1});
    disc_->setStrokeWidth(2);
    disc_->setVisible(false);
    letter_ = new platform::DisplayText(
        layer, ctx.display, QString(),
        platform::Font::file(QString::fromUtf8(platform::kMonospaceFontPath.data(),
                                               static_cast<qsizetype>(platform::kMonospaceFontPath.size()))),
        19);
    letter_->setPosition(statusX, centreY);
    letter_->setVisible(false);
    // The half unit keeps the one-unit rule inside the row, its lower side exactly on the row's
    // edge.
    underline_ = new platform::DisplayRect(layer, left + width / 2, centreY + kLineHeight / 2 - 0.5, width, 1);
    underline_->setFillColor(toColor(palette::Yellow, 0.5));
    underline_->setVisible(false);
}

void TimingLineView::apply(const TimingLine& line)
{
    if (line.revision == revision_)
        return;
    revision_ = line.revision;
    for (std::size_t i = 0; i < texts_.size(); ++i) {
        platform::DisplayText* t = texts_[i];
        if (t == nullptr)
            continue;
        if (shown_[i] != line.texts[i]) {
            shown_[i] = line.texts[i];
            if (static_cast<TimingField>(i) == TimingField::Name) {
                // Re-fitted only when the name changes: full width first, then shrunk into the column.
                t->setXScale(1);
                t->setText(QString::fromStdString(shown_[i]));
                // For a column 200 wide the limit is 192, so a name 240 wide is drawn at a scale
                // of 0.8, while one 150 wide keeps scale 1. Only the horizontal scale changes, so
                // the text height stays equal in all rows.
                const double natural = t->naturalWidth();
                if (natural > nameFit_ && nameFit_ > 0)
                    t->setXScale(nameFit_ / natural);
            } else {
                t->setText(QString::fromStdString(shown_[i]));
            }
        }
        if (!(colours_[i] == line.colours[i])) {
            colours_[i] = line.colours[i];
            t->setColor(toColor(colours_[i]));
        }
    }
    // Worked out before the cached tyre values are overwritten, because the visibility step below
    // needs the answer too.
    const bool tyreChanged =
        line.tyreShown != tyreShown_ || line.tyreLetter != tyreLetter_ || !(line.tyreColour == tyreColour_);
    if (status_ != nullptr) {
        if (line.statusFrame != statusFrame_) {
            statusFrame_ = line.statusFrame;
            status_->setFrame(statusFrame_);
        }
        if (!(line.statusTint == statusTint_)) {
            statusTint_ = line.statusTint;
            status_->setTint(toColor(statusTint_));
        }
    }
    if (tyreChanged) {
        tyreShown_ = line.tyreShown;
        if (line.tyreLetter != tyreLetter_) {
            tyreLetter_ = line.tyreLetter;
            letter_->setText(QString::fromStdString(tyreLetter_));
        }
        // Letter and disc outline share the tyre colour and are always changed together; the
        // disc's fill stays black.
        if (!(line.tyreColour == tyreColour_)) {
            tyreColour_ = line.tyreColour;
            letter_->setColor(toColor(tyreColour_));
            disc_->setStrokeColor(toColor(tyreColour_));
        }
    }
    // A tyre change has to pass here even when the row's visibility is unchanged; otherwise a disc
    // and letter whose tyre is no longer shown would remain on a visible row.
    if (line.visible != visible_ || tyreChanged) {
        visible_ = line.visible;
        for (platform::DisplayText* t : texts_)
            t->setVisible(visible_);
        for (platform::DisplayRect* r : {band_, underline_}) {
            if (r != nullptr)
                r->setVisible(visible_);
        }
        if (status_ != nullptr)
            status_->setVisible(visible_);
        disc_->setVisible(visible_ && tyreShown_);
        letter_->setVisible(visible_ && tyreShown_);
    }
}

void TimingLineView::remove()
{
    for (platform::DisplayText*& t : texts_) {
        if (t != nullptr)
            t->removeSelf();
        t = nullptr;
    }
    // This list holds copies of the pointers, unlike the loop above, so the members have to be set
    // to null one by one afterwards.
    for (platform::DisplayObject* o :
         std::initializer_list<platform::DisplayObject*>{band_, underline_, status_, disc_, letter_}) {
        if (o != nullptr)
            o->removeSelf();
    }
    band_ = nullptr;
    underline_ = nullptr;
    status_ = nullptr;
    disc_ = nullptr;
    letter_ = nullptr;
}

} // namespace velkor::charts
