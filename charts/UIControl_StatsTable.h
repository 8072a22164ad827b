#pragma once

#include "platform/Color.h"
#include "platform/DisplayGroup.h"
#include "platform/Font.h"
#include "widgets/WidgetContext.h"

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace velkor {
struct Telemetry;
}

namespace velkor::platform {
class DisplayRect;
class DisplayText;
} // namespace velkor::platform

namespace velkor::charts {

/// A cell's new content: a text, or a number written "%.14g".
using StatsValue = std::variant<std::string, double>;

/// A titled box of text cells in columns and rows that its owner fills: rows are made on demand, odd rows carry a
/// lighter band, a cell never given a text shows "Field". It computes nothing. The box is centred on (x, y) of the
/// parent; it grows with its rows and columns and never narrows.
class UIControl_StatsTable : public platform::DisplayGroup
{
public:
    enum class Align
    {
        Left,
        Right,
        Center,
    };

    /// Most rows one table makes; a larger row number is refused with a log line.
    static constexpr int kMaxRows = 1000;

    /// Null, with the log line "You must specify a display group", without a parent.
    static UIControl_StatsTable* create(platform::DisplayGroup* parent, const widgets::WidgetContext& ctx,
                                        std::string_view headerText, double x, double y, double baseFontSize = 14);

    void setHeaderVisible(bool visible);
    /// Appends a column (left-aligned, the text font and grey 0.57 unless given) and lays the table out again.
    /// A row made earlier gets no cell for it.
    void addColumn(std::string_view colHeader, double colWidth, Align colAlign = Align::Left,
                   std::optional<platform::Font> font = std::nullopt,
                   platform::Color fontColor = platform::Color::grey(0.57));
    /// Makes every missing row up to `rowNum`, then sets its cells from `values` in column order: an absent
    /// entry keeps the cell's text, entries past the row's cells are ignored. A row number below 1 changes
    /// nothing.
    void updateRow(int rowNum, std::span<const std::optional<StatsValue>> values = {});
    /// Nothing: rows and texts stay.
    void reset(const Telemetry* telemetry = nullptr);
    /// Removes the rows, the column headers, the title, the bar and the box; the owner removes the group.
    void destroy();

    double baseFontSize() const { return base_; }
    double rowHeight() const { return base_ + 6; }
    int maxRow() const { return static_cast<int>(rows_.size()); }
    bool headerVisible() const { return headerVisible_; }
    const platform::DisplayRect* box() const { return box_; }
    const platform::DisplayRect* bar() const { return bar_; }
    const platform::DisplayText* title() const { return title_; }
    const platform::DisplayText* columnHeader(std::size_t col) const;
    /// The band of row r (odd rows only), or null.
    const platform::DisplayRect* band(int row) const;
    /// The cell of row r (from 1) and column c (from 0), or null.
    const platform::DisplayText* cell(int row, std::size_t col) const;

private:
    struct Column
    {
        std::string header;
        double width = 0;
        Align align = Align::Left;
        platform::Font font;
        platform::Color colour;
        double anchorX = 0;
        platform::DisplayText* headerText = nullptr;
    };
    struct Row
    {
        platform::DisplayRect* band = nullptr;
        std::vector<platform::DisplayText*> cells;
    };

    UIControl_StatsTable(platform::DisplayGroup* parent, const widgets::WidgetContext& ctx, std::string_view headerText,
                         double baseFontSize);
    void createNewRow(int rowNum);
    void updateLayout();
    static double anchorOf(Align a);

    widgets::WidgetContext ctx_;
    double base_;
    std::vector<Column> columns_;
    std::vector<Row> rows_;
    bool headerVisible_ = true;
    platform::DisplayRect* box_ = nullptr;
    platform::DisplayText* title_ = nullptr;
    platform::DisplayRect* bar_ = nullptr;
    bool destroyed_ = false;
};

} // namespace velkor::charts
