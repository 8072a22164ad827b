/*
 * Keeps a table's columns and rows as display objects inside one group and recomputes their
 * geometry in a single place, updateLayout(). Adding a column, toggling the header or needing a
 * new row first changes the stored state and then calls updateLayout(); writing text into existing
 * cells skips it. Columns should be added before rows, because a row gets its cells from the
 * columns known when it is made. Callers count rows from 1, while rows_ is indexed from 0. Once
 * destroy() has set destroyed_, the calls that change the table return at once.
 */
#include "charts/UIControl_StatsTable.h"

#include "base/Log.h"
#include "base/NumberText.h"
#include "platform/DisplayRect.h"
#include "platform/DisplayText.h"
#include "widgets/WidgetSupport.h"

#include <string>

namespace velkor::charts {

using platform::Color;
using platform::DisplayRect;
using platform::DisplayText;

namespace {

// Margin between the box edge and its contents. The 32 that updateLayout() adds to the column
// widths is this margin on both sides, so the two values have to change together.
constexpr double kInset = 16;
constexpr const char* kEmptyCell = "Field";

} // namespace

UIControl_StatsTable* UIControl_StatsTable::create(platform::DisplayGroup* parent, const widgets::WidgetContext& ctx,
                                                   std::string_view headerText, double x, double y, double baseFontSize)
{
    if (!widgets::hasParentGroup(parent, "UIControl_StatsTable"))
        return nullptr;
    auto* table = new UIControl_StatsTable(parent, ctx, headerText, baseFontSize);
    // The contents are laid out around the group's own origin, so moving the group is enough to
    // place the whole table.
    table->setPosition(x, y);
    return table;
}

UIControl_StatsTable::UIControl_StatsTable(platform::DisplayGroup* parent, const widgets::WidgetContext& ctx,
                                           std::string_view headerText, double baseFontSize)
    : DisplayGroup(parent), ctx_(ctx), base_(baseFontSize)
{
    box_ = new DisplayRect(this, 0, 0, 64, 32);
    box_->setFillColor(Color::grey(0.06));
    box_->setStrokeColor(Color::grey(0.5));
    box_->setStrokeWidth(1);
    title_ = new DisplayText(this, ctx_.display, widgets::toQString(headerText), ctx_.fonts.numeric, base_ + 4);
    title_->setAnchor(0, 0.5);
    title_->setColor(Color::grey(0.47));
    // The box starts as 64 by 32 around the origin, so -32 and -16 are its left and top edges.
    // updateLayout() replaces these starting positions with ones taken from the current size.
    title_->setPosition(-32 + kInset, -16 + kInset);
    bar_ = new DisplayRect(this, 0, -16 + kInset + 2 * base_, 36, 2);
    bar_->setFillColor(Color::grey(0.2));
}

// Gives the horizontal anchor as a fraction of the text's width: 0 puts the left edge on the
// position, 1 the right edge, 0.5 the middle. It has to agree with the anchorX that updateLayout()
// picks for the same alignment.
double UIControl_StatsTable::anchorOf(Align a)
{
    return a == Align::Left ? 0 : a == Align::Right ? 1 : 0.5;
}

void UIControl_StatsTable::setHeaderVisible(bool visible)
{
    if (destroyed_)
        return;
    headerVisible_ = visible;
    updateLayout();
}

void UIControl_StatsTable::addColumn(std::string_view colHeader, double colWidth, Align colAlign,
                                     std::optional<platform::Font> font, platform::Color fontColor)
{
    if (destroyed_)
        return;
    Column c;
    c.header = std::string(colHeader);
    c.width = colWidth;
    c.align = colAlign;
    c.font = font.value_or(ctx_.fonts.text);
    c.colour = fontColor;
    c.headerText = new DisplayText(this, ctx_.display, widgets::toQString(colHeader), ctx_.fonts.numeric, base_);
    c.headerText->setAnchor(anchorOf(colAlign), 0.5);
    c.headerText->setColor(Color::grey(0.57));
    columns_.push_back(std::move(c));
    updateLayout();
}

// Appends one row, so rowNum must be maxRow() + 1; the number itself only decides whether the row
// gets a band. Everything is placed at y 0 here, and the caller must run updateLayout() afterwards
// to move the row to its height.
void UIControl_StatsTable::createNewRow(int rowNum)
{
    Row row;
    if (rowNum % 2 != 0) {
        row.band = new DisplayRect(this, 0, 0, box_->width() - 4, rowHeight());
        row.band->setFillColor(Color::grey(0.2));
    }
    for (const Column& c : columns_) {
        auto* cell = new DisplayText(this, ctx_.display, QString::fromLatin1(kEmptyCell), c.font, base_);
        cell->setAnchor(anchorOf(c.align), 0.5);
        cell->setColor(c.colour);
        // The x comes from the layout made when the last column was added, so addColumn() has to
        // have run updateLayout() before a row is built.
        cell->setPosition(c.anchorX, 0);
        row.cells.push_back(cell);
    }
    rows_.push_back(std::move(row));
}

void UIControl_StatsTable::updateRow(int rowNum, std::span<const std::optional<StatsValue>> values)
{
    if (destroyed_ || rowNum < 1)
        return;
    // The limit is tested before the loop below, so one huge row number cannot create a flood of
    // display objects.
    if (rowNum > kMaxRows) {
        logLine("UICtrl_StatsTable - row " + std::to_string(rowNum) + " refused, a table holds at most " +
                std::to_string(kMaxRows) + " rows");
        return;
    }
    // Asking for row 5 of an empty table makes rows 1 to 5, followed by a single layout pass
    // instead of one for each row.
    if (rowNum > maxRow()) {
        while (maxRow() < rowNum)
            createNewRow(maxRow() + 1);
        updateLayout();
    }
    // The reference is taken only after the rows have been added, since push_back may move the
    // vector's elements and leave an earlier reference dangling.
    Row& row = rows_[static_cast<std::size_t>(rowNum - 1)];
    for (std::size_t i = 0; i < values.size() && i < row.cells.size(); ++i) {
        if (!values[i])
            continue;
        const std::string text = std::holds_alternative<double>(*values[i]) ? numberText(std::get<double>(*values[i]))
                                                                            : std::get<std::string>(*values[i]);
        const QString q = widgets::toQString(text);
        // An unchanged text is not set again, so repeated updates with the same values leave the
        // display object alone.
        if (row.cells[i]->text() != q)
            row.cells[i]->setText(q);
    }
}

void UIControl_StatsTable::updateLayout()
{
    logLine("UICtrl_StatsTable - updateLayout for " + std::to_string(columns_.size()) + " columns, " +
            std::to_string(maxRow()) + " rows");
    // With a base size of 14 the header takes 3 * 14 + 4 = 46 and a row takes 20, so two rows give
    // a height of 86; with the header hidden they give 12 + 40 = 52.
    const double headerPart = headerVisible_ ? 3 * base_ + 4 : 12;
    const double height = headerPart + maxRow() * rowHeight();
    double width = box_->width();
    double sum = 0;
    for (const Column& c : columns_)
        sum += c.width;
    // Starting from the current width means the box can only widen. Columns of 100 and 80 need 180
    // + 32 = 212, which also sets the bar to 196.
    if (sum + 32 > width) {
        width = sum + 32;
        bar_->setWidth(width - 16);
    }
    box_->setSize(width, height);
    const double left = -width / 2;
    const double top = -height / 2;

    title_->setPosition(left + kInset, top + kInset);
    double barY = top + kInset + 2 * base_;
    if (!headerVisible_)
        barY = top + 2;
    bar_->setPosition(0, barY);
    title_->setVisible(headerVisible_);
    bar_->setVisible(headerVisible_);

    double x = left + kInset;
    for (Column& c : columns_) {
        // The x is the column's left edge, middle or right edge, to match the text anchor. In a
        // box 212 wide the first column starts at -106 + 16 = -90, so a right-aligned column 100
        // wide is anchored at 10.
        c.anchorX = c.align == Align::Left ? x : c.align == Align::Right ? x + c.width : x + c.width / 2;
        c.headerText->setPosition(c.anchorX, barY - base_ / 2);
        c.headerText->setVisible(headerVisible_);
        x += c.width;
    }
    for (std::size_t r = 0; r < rows_.size(); ++r) {
        // Rows hang from barY even while the bar is hidden, which is why barY is moved up to top +
        // 2 in that case.
        const double y = barY + rowHeight() / 2 + 4 + static_cast<double>(r) * rowHeight();
        if (rows_[r].band != nullptr)
            rows_[r].band->setPosition(0, y);
        // Cells keep the x their row was made with.
        for (DisplayText* cell : rows_[r].cells)
            cell->setPosition(cell->x(), y);
    }
}

void UIControl_StatsTable::reset(const Telemetry*)
{}

void UIControl_StatsTable::destroy()
{
    if (destroyed_)
        return;
    // Set before anything is removed, so later calls to change the table, or a second destroy(),
    // return early.
    destroyed_ = true;
    for (auto it = rows_.rbegin(); it != rows_.rend(); ++it) {
        widgets::removeObjects(it->band);
        for (DisplayText*& cell : it->cells)
            widgets::removeObjects(cell);
    }
    rows_.clear();
    for (Column& c : columns_)
        widgets::removeObjects(c.headerText);
    columns_.clear();
    widgets::removeObjects(title_, bar_, box_);
}

const DisplayText* UIControl_StatsTable::columnHeader(std::size_t col) const
{
    return col < columns_.size() ? columns_[col].headerText : nullptr;
}

// Null has two meanings here: the row does not exist, or it is an even row, which has no band.
const DisplayRect* UIControl_StatsTable::band(int row) const
{
    if (row < 1 || row > maxRow())
        return nullptr;
    return rows_[static_cast<std::size_t>(row - 1)].band;
}

const DisplayText* UIControl_StatsTable::cell(int row, std::size_t col) const
{
    if (row < 1 || row > maxRow())
        return nullptr;
    const Row& r = rows_[static_cast<std::size_t>(row - 1)];
    return col < r.cells.size() ? r.cells[col] : nullptr;
}

} // namespace velkor::charts
