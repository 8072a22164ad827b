/*
 * Builds statistics tables and checks their cell texts, their growth by rows and columns and the
 * geometry of box, bar and bands. A table takes its columns from addColumn() first; updateRow()
 * then makes missing rows with one cell for each column known at that moment and fills in the
 * values given. Columns therefore have to come before the rows that should show them. Each change
 * lays the table out again around its position, so the box grows equally at both ends.
 */
#include "GraphRig.h"

#include "platform/DisplayRect.h"

#include <clocale>

namespace velkor::charts::testing {
namespace {

using Align = UIControl_StatsTable::Align;
using Cells = std::vector<std::optional<StatsValue>>;

/// The graph page's tyre temperature table.
UIControl_StatsTable* tyreTable(GraphRig& rig)
{
    // The columns are 92 + 3 x 64 = 284 wide together, the number behind the box and bar widths
    // checked later.
    auto* t = UIControl_StatsTable::create(rig.page, rig.context(), "Tyre Temperatures", 0, 0);
    t->addColumn("Location", 92, Align::Left, std::nullopt, platform::Color::grey(0.8));
    t->addColumn("Current", 64, Align::Right, platform::Font(), graphColor(palette::Green));
    t->addColumn("Min", 64, Align::Right, platform::Font(), {0.4, 0.6, 1, 1});
    t->addColumn("Max", 64, Align::Right, platform::Font(), graphColor(palette::Red));
    return t;
}

double topOf(const platform::DisplayRect* r)
{
    // A rectangle's y is its centre.
    return r->y() - r->height() / 2;
}

TEST(StatsTable, NeedsAParent)
{
    GraphRig rig;
    EXPECT_EQ(UIControl_StatsTable::create(nullptr, rig.context(), "X", 0, 0), nullptr);
    EXPECT_TRUE(rig.log.contains("You must specify a display group"));
}

TEST(StatsTable, RowsOnDemandWithBandsAndFieldCells)
{
    GraphRig rig;
    // Builds the same table twice, once with row 3 first and once row by row. Both must end up
    // equal, since asking for row 3 also makes rows 1 and 2.
    auto build = [&rig](bool rowThreeFirst) {
        auto* t = UIControl_StatsTable::create(rig.page, rig.context(), "T", 0, 0);
        t->addColumn("A", 100);
        t->addColumn("B", 60, Align::Right);
        const Cells three{std::string("x"), 2.0};
        if (rowThreeFirst) {
            t->updateRow(3, three);
        } else {
            t->updateRow(1);
            t->updateRow(2);
            t->updateRow(3, three);
        }
        return t;
    };
    for (const bool rowThreeFirst : {true, false}) {
        SCOPED_TRACE(rowThreeFirst);
        UIControl_StatsTable* t = build(rowThreeFirst);
        EXPECT_EQ(t->maxRow(), 3);
        EXPECT_NE(t->band(1), nullptr);
        // Odd rows have a background band and even rows have none, whatever order the rows were
        // made in.
        EXPECT_EQ(t->band(2), nullptr);
        EXPECT_NE(t->band(3), nullptr);
        for (int r = 1; r <= 2; ++r) {
            // "Field" is what a new cell shows until a value arrives for it.
            EXPECT_EQ(graphText(t->cell(r, 0)), "Field");
            EXPECT_EQ(graphText(t->cell(r, 1)), "Field");
        }
        EXPECT_EQ(graphText(t->cell(3, 0)), "x");
        EXPECT_EQ(graphText(t->cell(3, 1)), "2");
        EXPECT_DOUBLE_EQ(t->cell(3, 1)->y() - t->cell(1, 1)->y(), 2 * t->rowHeight());
        // A band leaves 2 units free at each side of the box.
        EXPECT_DOUBLE_EQ(t->band(3)->width(), t->box()->width() - 4);
    }
    EXPECT_TRUE(rig.log.contains("UICtrl_StatsTable - updateLayout for 2 columns, 3 rows"));
}

TEST(StatsTable, CellTextsNumbersAndAbsentEntries)
{
    // A decimal comma locale must not reach the numbers.
    const char* old = std::setlocale(LC_NUMERIC, "de_DE.UTF-8");
    GraphRig rig;
    UIControl_StatsTable* t = tyreTable(rig);
    t->updateRow(1, Cells{std::string("Front Left"), 85.3, 100.0, std::nullopt});
    // A fraction is printed as it is, while whole numbers lose their decimals: 100.0 reads "100".
    EXPECT_EQ(graphText(t->cell(1, 1)), "85.3");
    EXPECT_EQ(graphText(t->cell(1, 2)), "100");
    EXPECT_EQ(graphText(t->cell(1, 3)), "Field");
    // Five entries for four columns: the surplus one is dropped, and the absent ones leave their
    // cells alone.
    t->updateRow(1, Cells{std::nullopt, 90.0, std::nullopt, 101.0, std::string("ignored")});
    EXPECT_EQ(graphText(t->cell(1, 0)), "Front Left") << "an absent entry keeps the text";
    EXPECT_EQ(graphText(t->cell(1, 1)), "90");
    EXPECT_EQ(graphText(t->cell(1, 2)), "100");
    EXPECT_EQ(graphText(t->cell(1, 3)), "101");
    // Rows count from 1, so 0 and negative numbers make no row.
    t->updateRow(0, Cells{std::string("nothing")});
    t->updateRow(-4, Cells{std::string("nothing")});
    EXPECT_EQ(t->maxRow(), 1);
    t->reset();
    EXPECT_EQ(graphText(t->cell(1, 0)), "Front Left") << "reset does nothing";
    EXPECT_EQ(t->cell(1, 0)->color(), platform::Color::grey(0.8));
    EXPECT_EQ(t->columnHeader(1)->color(), platform::Color::grey(0.57)) << "headers are grey whatever the cells";
    if (old != nullptr)
        std::setlocale(LC_NUMERIC, old);
}

TEST(StatsTable, TheGraphPagesTwoTablesAndTheirBoxes)
{
    GraphRig rig;
    UIControl_StatsTable* tyres = tyreTable(rig);
    for (int r = 1; r <= 4; ++r)
        tyres->updateRow(r);
    // The box is 32 wider than its columns, 284 + 32, and the bar 16 wider, 300.
    EXPECT_DOUBLE_EQ(tyres->box()->width(), 316);
    // The header part is three times the text size plus 4 and a row is the size plus 6. At size 14
    // that is 46 + 4 x 20 = 126.
    EXPECT_DOUBLE_EQ(tyres->box()->height(), 126);
    EXPECT_DOUBLE_EQ(tyres->box()->y(), 0) << "centred on its position";
    EXPECT_DOUBLE_EQ(tyres->bar()->width(), 300);
    EXPECT_TRUE(tyres->title()->isVisible());
    // Left-aligned cells anchor at their column's left edge, right-aligned ones at its right edge.
    EXPECT_DOUBLE_EQ(tyres->cell(1, 0)->x(), -158 + 16);
    // The box's left edge is at -158, half of 316, and the columns start 16 inside it.
    EXPECT_DOUBLE_EQ(tyres->cell(1, 1)->x(), -158 + 16 + 92 + 64);

    auto* stats = UIControl_StatsTable::create(rig.page, rig.context(), "Statistics", 0, 0, 20);
    stats->setHeaderVisible(false);
    stats->addColumn("Statistic", 160);
    stats->addColumn("Value", 100, Align::Right);
    for (int r = 1; r <= 11; ++r)
        stats->updateRow(r, Cells{std::string("Stat"), std::string("--")});
    EXPECT_DOUBLE_EQ(stats->rowHeight(), 26);
    EXPECT_DOUBLE_EQ(stats->box()->width(), 292);
    // Without the header the rows keep 6 units above and 6 below: 11 x 26 + 12 = 298.
    EXPECT_DOUBLE_EQ(stats->box()->height(), 298);
    EXPECT_FALSE(stats->title()->isVisible());
    EXPECT_FALSE(stats->columnHeader(0)->isVisible());
    EXPECT_DOUBLE_EQ(topOf(stats->band(1)) - topOf(stats->box()), 6) << "row 1's top 6 below the box top";

    // Shown again: the header part is 3 x 20 + 4 high, the box grows equally at both ends.
    stats->setHeaderVisible(true);
    // 64 + 286 = 350 is 52 more than before, 26 at each end, so the centre stays at 0.
    EXPECT_DOUBLE_EQ(stats->box()->height(), 64 + 11 * 26);
    EXPECT_DOUBLE_EQ(stats->box()->y(), 0);

    // Fewer columns never narrow the box; more widen it and the bar.
    auto* grow = UIControl_StatsTable::create(rig.page, rig.context(), "G", 0, 0);
    grow->addColumn("A", 10);
    // 10 + 32 = 42 would be too narrow, so the minimum width of 64 applies; the bar has its own
    // minimum of 36.
    EXPECT_DOUBLE_EQ(grow->box()->width(), 64);
    EXPECT_DOUBLE_EQ(grow->bar()->width(), 36);
    grow->updateRow(1);
    grow->addColumn("B", 200);
    // 10 + 200 + 32 = 242 is past the minimum, so the columns decide the width again.
    EXPECT_DOUBLE_EQ(grow->box()->width(), 242);
    EXPECT_DOUBLE_EQ(grow->bar()->width(), 226);
    EXPECT_EQ(grow->cell(1, 1), nullptr) << "a row made earlier gets no cell for a later column";
    // 60 is the 64 of the box at the time row 1 was made, less 4.
    EXPECT_DOUBLE_EQ(grow->band(1)->width(), 60) << "and its band keeps its width";
    grow->updateRow(2);
    EXPECT_NE(grow->cell(2, 1), nullptr);
    // Cells keep the x their row was made with: row 1's first cell still stands where the narrow box put it.
    EXPECT_DOUBLE_EQ(grow->cell(1, 0)->x(), -32 + 16);
    // Half of the widened box, 121, is the left edge that row 2 was made with.
    EXPECT_DOUBLE_EQ(grow->cell(2, 0)->x(), -121 + 16);
    EXPECT_DOUBLE_EQ(grow->cell(1, 0)->y(), grow->cell(2, 0)->y() - grow->rowHeight()) << "but move with their row";

    // The table object outlives destroy(), but its parts are gone and further rows are ignored.
    grow->destroy();
    EXPECT_EQ(grow->box(), nullptr);
    grow->updateRow(5); // ignored
    EXPECT_EQ(grow->maxRow(), 0);
}

TEST(StatsTable, RefusesAbsurdRowNumbers)
{
    GraphRig rig;
    auto* t = UIControl_StatsTable::create(rig.page, rig.context(), "T", 0, 0);
    t->addColumn("A", 50);
    // Every row below the requested one is made too, so accepting this number would mean building
    // two billion rows.
    t->updateRow(2'000'000'000);
    EXPECT_EQ(t->maxRow(), 0);
    EXPECT_TRUE(rig.log.contains("refused"));
}

} // namespace
} // namespace velkor::charts::testing
