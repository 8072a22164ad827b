/*
 * Exercises a table that maps whole metres to stamps and visits them in ascending order. Stamps go
 * in through set and come back through find, at or forEach, while erase takes out a range with
 * both ends included. Most checks reduce the table to its list of metres, so one comparison covers
 * both content and order.
 */
#include "model/SplitTable.h"

#include <gtest/gtest.h>

#include <limits>
#include <vector>

namespace velkor {
namespace {

// The metres are kept in visiting order and not sorted here, so 12 stored before 3 must still come
// out as {3, 12}.
std::vector<int> metres(const SplitTable& table)
{
    std::vector<int> out;
    table.forEach([&out](int metre, double) { out.push_back(metre); });
    return out;
}

TEST(SplitTable, StampsLookUpAndStayWithinTheirBounds)
{
    SplitTable t;
    EXPECT_TRUE(t.empty());
    EXPECT_EQ(t.find(0), nullptr);
    t.set(12, 3456);
    t.set(3, 1);
    t.set(-1, 5);                        // no such metre
    t.set(SplitTable::kMaxMetre + 1, 5); // beyond the bound: never stored
    EXPECT_EQ(metres(t), (std::vector<int>{3, 12}));
    ASSERT_NE(t.find(12), nullptr);
    EXPECT_EQ(*t.find(12), 3456);
    EXPECT_EQ(t.at(3), 1);
    EXPECT_EQ(t.count(7), 0u);
    EXPECT_EQ(t.find(1'000'000), nullptr);
    EXPECT_THROW((void)t.at(4), std::out_of_range);
    t.set(SplitTable::kMaxMetre, 9);
    EXPECT_EQ(t.size(), 3u);
    SplitTable copy = t;
    t.set(3, 2);
    EXPECT_EQ(copy.at(3), 1); // a copy owns its stamps
    EXPECT_EQ(metres(copy), (std::vector<int>{3, 12, SplitTable::kMaxMetre}));
}

TEST(SplitTable, EraseAcrossChunksAndWordsClearsExactlyTheRange)
{
    SplitTable t;
    for (int m : {0, 63, 64, 1023, 1024, 2047, 2048, 50'000, SplitTable::kMaxMetre})
        t.set(m, m);
    // The end 2047.5 takes metre 2047 and leaves 2048.
    t.erase(63, 2047.5);
    EXPECT_EQ(metres(t), (std::vector<int>{0, 2048, 50'000, SplitTable::kMaxMetre}));
    t.erase(-5, 1e300);
    EXPECT_TRUE(t.empty());
}

TEST(SplitTable, EraseTakesMetresAsNumbers)
{
    struct Case
    {
        long long first;
        // A fractional end rounds down: 4.9 spares metre 5, while 5 removes it. A reversed range
        // or a NaN end removes nothing.
        double last;
        std::vector<int> left;
    };
    const double inf = std::numeric_limits<double>::infinity();
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const Case cases[] = {
        {2, 4, {1, 5, 9}},
        {2, 4.9, {1, 5, 9}},
        {2, 5, {1, 9}},
        {0, inf, {}},
        {6, 1e300, {1, 2, 3, 4, 5}},
        {5, 4, {1, 2, 3, 4, 5, 9}},
        {3, nan, {1, 2, 3, 4, 5, 9}},
        {-10, 1, {2, 3, 4, 5, 9}},
        {10, 20, {1, 2, 3, 4, 5, 9}},
    };
    for (const Case& c : cases) {
        SplitTable t;
        for (int m : {1, 2, 3, 4, 5, 9})
            t.set(m, 1);
        t.erase(c.first, c.last);
        EXPECT_EQ(metres(t), c.left) << c.first << ".." << c.last;
    }
}

} // namespace
} // namespace velkor
