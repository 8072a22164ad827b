/*
 * Fills a series of fixed capacity past its end and checks that the oldest points give way while
 * indexing stays oldest first.
 */
#include "charts/rules/RollingSeries.h"

#include <gtest/gtest.h>

namespace velkor::charts {
namespace {

TEST(RollingSeries, KeepsTheNewestPointsInOrder)
{
    RollingSeries s(3);
    EXPECT_TRUE(s.empty());
    for (int i = 0; i < 2; ++i)
        s.push(i, 10 * i);
    EXPECT_EQ(s.size(), 2u);
    EXPECT_EQ(s.oldest(), (SeriesPoint{0, 0}));
    // Seven pushes into room for three drop x 0 to 3 and leave 4, 5 and 6, so at(0) is 4.
    for (int i = 2; i < 7; ++i)
        s.push(i, 10 * i);
    ASSERT_EQ(s.size(), 3u);
    for (std::size_t i = 0; i < 3; ++i)
        EXPECT_EQ(s.at(i), (SeriesPoint{4.0 + double(i), 40.0 + 10 * double(i)})) << i;
    EXPECT_EQ(s.newest(), (SeriesPoint{6, 60}));
    s.clear();
    s.push(9, 9);
    EXPECT_EQ(s.size(), 1u);
    EXPECT_EQ(s.oldest(), s.newest());
    EXPECT_EQ(RollingSeries(0).capacity(), 1u) << "never without room for the newest point";
}

} // namespace
} // namespace velkor::charts
