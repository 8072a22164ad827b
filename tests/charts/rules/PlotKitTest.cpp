/*
 * Pins the arithmetic the charts draw with: a linear map from values to plot units that stays
 * finite for bad input, and a point buffer that takes one point per column until it is full.
 */
#include "charts/rules/BoundedSeries.h"
#include "charts/rules/PlotScale.h"

#include <gtest/gtest.h>

#include <limits>

namespace velkor::charts {
namespace {

TEST(PlotScale, MapsBothWaysAndSurvivesBadInput)
{
    // A vertical axis of 0 to 100 over a plot of 201 units, 0 at the bottom edge (y 200).
    const PlotScale y(0, 100, 200, 0);
    EXPECT_DOUBLE_EQ(y.units(0), 200);
    EXPECT_DOUBLE_EQ(y.units(50), 100);
    EXPECT_DOUBLE_EQ(y.units(100), 0);
    // 200 - 2 * 150 = -100: units runs on past the plot, and only clampedUnits stops at an edge.
    EXPECT_DOUBLE_EQ(y.units(150), -100);
    EXPECT_DOUBLE_EQ(y.clampedUnits(150), 0);
    EXPECT_DOUBLE_EQ(y.clampedUnits(-5), 200);
    EXPECT_DOUBLE_EQ(y.unitsPerValue(), -2);
    EXPECT_DOUBLE_EQ(y.units(std::numeric_limits<double>::quiet_NaN()), 200);
    // Infinity falls back to the bottom edge like NaN; it is not held to the top as 150 is.
    EXPECT_DOUBLE_EQ(y.clampedUnits(std::numeric_limits<double>::infinity()), 200);
    const PlotScale flat(5, 5, 10, 20);
    EXPECT_DOUBLE_EQ(flat.units(7), 10);
    EXPECT_DOUBLE_EQ(flat.unitsPerValue(), 0);
}

TEST(BoundedSeries, OnePointPerColumnAndNeverPastItsCapacity)
{
    BoundedSeries s(3);
    EXPECT_TRUE(s.append(0, 1, 0));
    EXPECT_FALSE(s.append(0.5, 2, 0)) << "same column";
    EXPECT_TRUE(s.append(1, 2, 1));
    EXPECT_TRUE(s.append(2, 3, 2));
    EXPECT_TRUE(s.full());
    EXPECT_FALSE(s.append(3, 4, 3));
    EXPECT_EQ(s.points().back(), (SeriesPoint{2, 3}));
    s.clear();
    EXPECT_EQ(s.size(), 0u);
    EXPECT_TRUE(s.append(9, 9, 2)) << "a cleared series takes any column";
}

} // namespace
} // namespace velkor::charts
