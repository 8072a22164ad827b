// Signs, the finish-line bar, the closing rule and the fit of a map to the stage.

#include "analysis/mapfiles/MapLayout.h"
#include "model/Constants.h"

#include <gtest/gtest.h>

#include <cmath>

namespace velkor::mapfiles {
namespace {

// Lays out small synthetic maps and compares the results with values worked out by hand. A map's
// flips become signs on its points, the bounds are taken over the mirrored outline and joker lap,
// and the bounds give a scale in whole hundredths and the offsets that centre the map. The
// interface code decides whether the outline gets a closing point.
constexpr double kStageWidth = 960;
constexpr double kStageHeight = 640;

/// A rectangle outline from (x0, z0) to (x1, z1) in four corners.
VectorMap box(double x0, double z0, double x1, double z1)
{
    VectorMap map;
    map.outline = {{x0, z0}, {x1, z0}, {x1, z1}, {x0, z1}};
    return map;
}

// The scale is the smaller of 768 / width (80 % of the stage) and 576 / height (90 %), at most 1
// and cut to whole hundredths. Each offset is the negated centre times that scale, rounded down:
// in the last case the centre z is 5, and -5 * 0.32 = -1.6 becomes -2.
TEST(MapLayout, FitsTheBoundsToTheStage)
{
    const struct
    {
        VectorMap map;
        int hundredths;
        double offsetX;
        double offsetY;
    } cases[] = {
        {box(0, 0, 2000, 500), 38, -380, -95},   // x ratio 0.384
        {box(0, 0, 1000, 1000), 57, -285, -285}, // x 0.768, then z 0.576
        {box(0, 0, 400, 250), 100, -200, -125},  // small: keeps 1
        {box(-100, -50, 100, 50), 100, 0, 0},    {box(-1000, 300, 1000, 500), 38, 0, -152},
        {box(0, 0, 768, 576), 100, -384, -288}, // exactly 80 % and 90 %: ratio 1
        {box(0, 0, 2400, 10), 32, -384, -2},    // 0.32 exactly, not 0.31
    };
    for (const auto& c : cases) {
        const MapLayout layout = layoutVectorMap(c.map, INTERFACE_F12016, kStageWidth, kStageHeight);
        EXPECT_EQ(layout.fit.hundredths, c.hundredths) << c.map.outline[2].x;
        EXPECT_EQ(layout.fit.offsetX, c.offsetX) << c.map.outline[2].x;
        EXPECT_EQ(layout.fit.offsetY, c.offsetY) << c.map.outline[2].x;
    }
    EXPECT_DOUBLE_EQ(layoutVectorMap(box(0, 0, 2000, 500), 1, kStageWidth, kStageHeight).fit.scale(), 0.38);
}

TEST(MapLayout, DegenerateExtentsSetNoLimit)
{
    // A straight line along z has no width; two equal points have neither.
    VectorMap line;
    line.outline = {{50, 0}, {50, 1000}};
    // With a width of 0 only the z extent counts: 576 / 1000 = 0.576, cut to 57. The centre x of
    // 50 still gives an offset, -28.5 rounded down to -29.
    const MapLayout a = layoutVectorMap(line, INTERFACE_F12016, kStageWidth, kStageHeight);
    EXPECT_EQ(a.fit.hundredths, 57);
    EXPECT_EQ(a.fit.offsetX, std::floor(-0.57 * 50));

    VectorMap dot;
    dot.outline = {{5, 5}, {5, 5}};
    EXPECT_EQ(layoutVectorMap(dot, INTERFACE_F12016, kStageWidth, kStageHeight).fit.hundredths, 100);

    // A map a hundred times the stage still draws at the smallest scale.
    EXPECT_EQ(layoutVectorMap(box(0, 0, 1e6, 10), INTERFACE_F12016, kStageWidth, kStageHeight).fit.hundredths, 1);
}

TEST(MapLayout, JokerLapOutsideTheOutlineWidensTheFit)
{
    VectorMap map = box(0, 0, 400, 250);
    // The lap stretches the width from 400 to 1600, and 768 / 1600 = 0.48; the outline alone would
    // keep scale 1.
    map.joker = {{400, 0}, {1600, 250}};
    const MapLayout layout = layoutVectorMap(map, INTERFACE_PCARS2, kStageWidth, kStageHeight);
    EXPECT_EQ(layout.bounds.maxX, 1600);
    EXPECT_EQ(layout.fit.hundredths, 48);
    EXPECT_EQ(layout.joker.size(), 2u);
}

// A file rotation of 30 comes out as -30 when both flips agree and as 30 when just one is set,
// because mirroring a single axis reverses the sense of turning.
TEST(MapLayout, SignsAndTheFinishLineBar)
{
    const struct
    {
        bool flipX;
        bool flipY;
        double rotation;
        double xScale;
        double yScale;
    } cases[] = {
        {false, false, -30, 1, 1},
        {true, false, 30, -1, 1},
        {false, true, 30, 1, -1},
        {true, true, -30, -1, -1},
    };
    for (const auto& c : cases) {
        VectorMap map = box(10, 20, 30, 40);
        map.flipX = c.flipX;
        map.flipY = c.flipY;
        map.joker = {{1, 2}, {3, 4}};
        map.finishLine = FinishLine{100, 200, 30};
        const MapLayout layout = layoutVectorMap(map, INTERFACE_F12016, kStageWidth, kStageHeight);
        const double xs = c.flipX ? -1 : 1;
        const double zs = c.flipY ? -1 : 1;
        ASSERT_TRUE(layout.finishBar);
        EXPECT_EQ(layout.finishBar->x, 100 * xs);
        EXPECT_EQ(layout.finishBar->y, 200 * zs);
        EXPECT_EQ(layout.finishBar->rotation, c.rotation) << c.flipX << c.flipY;
        EXPECT_EQ(layout.finishBar->xScale, c.xScale);
        EXPECT_EQ(layout.finishBar->yScale, c.yScale);
        EXPECT_EQ(layout.outline[1], (MapPoint{30 * xs, 20 * zs}));
        EXPECT_EQ(layout.joker[1], (MapPoint{3 * xs, 4 * zs}));
        // Mirroring turns the outline's right edge 30 into the minimum -30; otherwise the joker's
        // x of 1 is lowest. The finish line at x 100 does not count, or the mirrored minimum would
        // be -100.
        EXPECT_EQ(layout.bounds.minX, c.flipX ? -30 : 1);
    }
    EXPECT_FALSE(layoutVectorMap(box(0, 0, 1, 1), INTERFACE_F12016, kStageWidth, kStageHeight).finishBar);
}

TEST(MapLayout, ClosingPointIsTheFilesThirtySecond)
{
    const auto ring = [](int n) {
        VectorMap map;
        for (int i = 0; i < n; ++i)
            map.outline.push_back({double(i), double(i * i % 7)});
        return map;
    };
    const struct
    {
        int interfaceCode;
        int points;
        std::size_t drawn;
    } cases[] = {
        {INTERFACE_F12016, 33, 34}, {INTERFACE_F12018, 100, 101}, {INTERFACE_F12016, 32, 32},
        {INTERFACE_F12017, 2, 2},   {INTERFACE_PCARS2, 33, 33},   {INTERFACE_PCARS2_SHAREDMEM, 500, 500},
    };
    for (const auto& c : cases) {
        const VectorMap map = ring(c.points);
        const MapLayout layout = layoutVectorMap(map, c.interfaceCode, kStageWidth, kStageHeight);
        ASSERT_EQ(layout.outline.size(), c.drawn) << c.interfaceCode << " " << c.points;
        // A longer result means a point was appended, and it must repeat outline[31], not the
        // first point. The F1 cases show the threshold: 32 points stay 32, while 33 become 34.
        if (c.drawn > std::size_t(c.points))
            EXPECT_EQ(layout.outline.back(), map.outline[31]);
        else
            EXPECT_EQ(layout.outline.back(), map.outline.back());
    }
}

} // namespace
} // namespace velkor::mapfiles
