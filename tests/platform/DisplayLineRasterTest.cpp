// A line covered by the platform's own rasterizer against the same line stroked by the painter.

#include "DisplayRenderSupport.h"
#include "platform/DisplayLine.h"
#include "platform/DisplayRect.h"
#include "platform/StrokeRaster.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <numbers>
#include <string>

namespace velkor::platform {
namespace {

using testing::TestStage;

/// Where two images of one size differ: the largest difference of any channel, where, and how many pixels
/// differ by more than `slack`.
struct Difference
{
    int most = 0;
    QPoint at;
    int beyond = 0;
    int covered = 0; ///< pixels the line covers in the second image
};

/// `ground` is the second image without the line.
Difference difference(const QImage& a, const QImage& b, const QImage& ground, int slack)
{
    Difference d;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) {
            const QRgb p = a.pixel(x, y);
            const QRgb q = b.pixel(x, y);
            const int most = std::max({std::abs(qRed(p) - qRed(q)), std::abs(qGreen(p) - qGreen(q)),
                                       std::abs(qBlue(p) - qBlue(q)), std::abs(qAlpha(p) - qAlpha(q))});
            d.beyond += most > slack;
            d.covered += q != ground.pixel(x, y);
            if (most > d.most) {
                d.most = most;
                d.at = QPoint(x, y);
            }
        }
    return d;
}

/// Point `k` of a wobbly closed loop of `count` points about 140 x 100 units across, like a track outline.
QPointF loopPoint(int k, int count)
{
    const double a = 2 * std::numbers::pi * k / count;
    const double r = 60 + 10 * std::sin(5 * a) + 4 * std::cos(11 * a);
    return {r * std::cos(a) + 0.3, 0.7 * r * std::sin(a) - 0.2};
}

/// One line on a backdrop in two stages: covered by its own rasterizer in the first, stroked in the second.
struct Pair
{
    TestStage raster;
    TestStage stroke;
    DisplayGroup* groups[2] = {};
    DisplayLine* lines[2] = {};

    Pair(int count, double width, const Color& colour)
    {
        for (int i = 0; i < 2; ++i) {
            TestStage& stage = i == 0 ? raster : stroke;
            auto* back = new DisplayRect(stage.root, -20, -20, 40, 40);
            back->setFillColor({0.3, 0.2, 0.6, 1});
            groups[i] = new DisplayGroup(stage.root);
            const QPointF first = loopPoint(0, count);
            const QPointF second = loopPoint(1, count);
            lines[i] = new DisplayLine(groups[i], first.x(), first.y(), second.x(), second.y());
            for (int k = 2; k <= count; ++k)
                lines[i]->append(loopPoint(k, count).x(), loopPoint(k, count).y());
            lines[i]->setStrokeWidth(width);
            lines[i]->setStrokeColor(colour);
        }
        lines[0]->setOwnRaster(true);
        lines[1]->setImageCacheEnabled(false);
    }

    void place(double x, double y, double turn, double scale)
    {
        for (DisplayGroup* group : groups) {
            group->setPosition(x, y);
            group->setRotation(turn);
            group->setScales(scale, scale);
        }
    }

    Difference compare(double scale, int slack)
    {
        const QRectF area(-100, -100, 200, 200);
        const QImage stroked = testing::renderArea(stroke.scene, area, scale);
        lines[1]->setVisible(false);
        const QImage ground = testing::renderArea(stroke.scene, area, scale);
        lines[1]->setVisible(true);
        return difference(testing::renderArea(raster.scene, area, scale), stroked, ground, slack);
    }
};

// Interior pixels of the line are exact. Edge pixels may differ: the painter covers a pixel by the share of its
// area inside the outline, the rasterizer by the distance of its centre (up to about 0.06 of a pixel on a slanted
// edge), and points within 0.1 device pixel of their neighbours' line are left out (edges move by at most that).
// Together an edge pixel stays within 0.2 of full coverage: 51 levels of 255 (on a line of full opacity).
constexpr int kEdgeTolerance = 51;
// Beyond that the painter's own stroke is off: where many segments shorter than the width bend, it covers up to
// 0.45 px more than the exact outline (measured against the distance of every pixel: up to 116 levels, in a
// few dozen pixels of a 3000-point loop). There the rasterizer, exact, may differ by that and the tolerance above:
// at most 160 levels, in at most 1 of 100 pixels the line covers.
constexpr int kStrokeOvercover = 160;

/// The exact coverage of pixel (x, y) by the line through `points`, `width` wide: from its distance.
int exactCoverage(const std::vector<QPointF>& points, double width, int x, int y)
{
    double nearest = 1e300;
    const QPointF centre(x + 0.5, y + 0.5);
    for (std::size_t i = 1; i < points.size(); ++i) {
        const QPointF d = points[i] - points[i - 1];
        const QPointF p = centre - points[i - 1];
        const double length2 = d.x() * d.x() + d.y() * d.y();
        const double t = length2 > 0 ? std::clamp((p.x() * d.x() + p.y() * d.y()) / length2, 0.0, 1.0) : 0;
        nearest = std::min(nearest, std::hypot(p.x() - t * d.x(), p.y() - t * d.y()));
    }
    return int(std::clamp(width / 2 + 0.5 - nearest, 0.0, 1.0) * 255 + 0.5);
}

TEST(StrokeRaster, CoversByTheDistanceOfEachPixelFromTheLine)
{
    // Dense and sparse loops, one turning back sharply, one passing out of the area: every pixel within the
    // simplification's 0.1 px (26 levels) of the coverage its distance gives.
    struct Case
    {
        int points;
        double width;
        QPointF shift;
    };
    const Case cases[] = {{600, 16, {75, 60}}, {40, 9, {70.4, 58.3}}, {7, 30, {20, 10}}, {300, 3, {70.5, 60.5}}};
    StrokeRaster raster; // reused: each cover replaces the last
    for (const Case& c : cases) {
        SCOPED_TRACE(c.points);
        std::vector<QPointF> points;
        for (int k = 0; k <= c.points; ++k)
            points.push_back(loopPoint(k, c.points) + c.shift);
        if (c.points == 7)
            points.push_back(points[1] + QPointF(0.5, 0.2)); // back over itself
        raster.rasterize(points, c.width, QSize(150, 110));
        int most = 0;
        for (int y = 0; y < 110; ++y)
            for (int x = 0; x < 150; ++x)
                most = std::max(most, std::abs(raster.coverage(x, y) - exactCoverage(points, c.width, x, y)));
        EXPECT_LE(most, 26);
        // The areas hold every covered pixel.
        int outside = 0;
        for (int y = 0; y < 110; ++y)
            for (int x = 0; x < 150; ++x)
                if (raster.coverage(x, y) > 0 &&
                    std::none_of(raster.areas().begin(), raster.areas().end(),
                                 [x, y](const QRect& area) { return area.contains(x, y); }))
                    ++outside;
        EXPECT_EQ(outside, 0);
    }
}

TEST(DisplayLineRaster, MatchesTheStrokedLineWithinTheEdgeTolerance)
{
    struct Case
    {
        int points;
        double width;
        double x, y, turn, scale; ///< of the group holding the line
        double pixels;            ///< per unit of the render
        Color colour;
    };
    const Case cases[] = {
        {3000, 16, 0, 0, 0, 1, 1, {1, 1, 1, 1}},                      // a dense map outline at rest
        {3000, 22, 0.37, -0.61, 0, 0.38, 1.6875, {0.2, 0.2, 0.2, 1}}, // fitted small on a 1920 x 1080 screen
        {400, 9, 10.25, 3.7, 33, 1.5, 1, {0.2, 0.8, 0.3, 1}},         // turned
        {900, 4, -3.3, 7.9, -120.5, 2, 1.6875, {1, 0.5, 0, 1}},       // turned and zoomed
        {60, 30, 1.5, 2.5, 190, 3, 1, {1, 1, 1, 1}},                  // sparse: long segments, wide round joins
        {3000, 6, 0.125, 0.375, 12, 1, 2, {1, 0.2, 0.1, 0.5}},        // half transparent
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.points) + " points, width " + std::to_string(c.width));
        Pair pair(c.points, c.width, c.colour);
        pair.place(c.x, c.y, c.turn, c.scale);
        const Difference d = pair.compare(c.pixels, kEdgeTolerance);
        EXPECT_LE(d.most, kStrokeOvercover) << "at " << d.at.x() << "," << d.at.y();
        EXPECT_LE(d.beyond * 100, d.covered) << d.beyond << " of " << d.covered; // 1 in 100 at most
        EXPECT_EQ(pair.lines[0]->rasterCount(), 1);
        std::printf("width %g: largest difference %d at %d,%d\n", c.width, d.most, d.at.x(), d.at.y());
    }
}

TEST(DisplayLineRaster, ARepeatedLookIsCopiedAndAnyChangeCoversAfresh)
{
    Pair pair(900, 12, {1, 1, 1, 1});
    pair.place(0.3, 0.1, 0, 1.2);
    const auto check = [&](int covers) {
        const Difference d = pair.compare(1.6875, kEdgeTolerance);
        EXPECT_LE(d.most, kStrokeOvercover);
        EXPECT_LE(d.beyond * 100, d.covered);
        EXPECT_EQ(pair.lines[0]->rasterCount(), covers);
    };
    check(1);
    check(1); // the same look again is copied
    EXPECT_TRUE(pair.lines[0]->hasCachedImage());

    for (DisplayLine* line : pair.lines)
        line->append(30, 30); // points
    check(2);
    for (DisplayLine* line : pair.lines)
        line->setStrokeWidth(20); // width
    check(3);
    for (DisplayLine* line : pair.lines)
        line->setStrokeColor({0, 1, 0, 1}); // colour
    check(4);
    pair.place(0.3, 0.1, 0, 1.7); // scale
    check(5);
    pair.place(12.6, -3.1, 0, 1.7); // place
    check(6);
    pair.place(12.6, -3.1, 45, 1.7); // turn
    check(7);
    check(7);
}

// A line moved by whole device pixels (a scrolling strip placed on device pixels) is copied from its last cover,
// which must be the cover made afresh there; a move that changes how the device's edge cuts it covers afresh.
TEST(DisplayLineRaster, AMoveByWholeDevicePixelsIsCopiedAndMatchesAFreshCover)
{
    constexpr double kPixels = 1.5; // per unit of the render (200 units make 300 pixels)
    Pair pair(900, 5, {1, 0.6, 0.2, 1});
    struct Step
    {
        const char* what;
        double x, y; ///< of the group, in units
        int covers;  ///< covers made so far
    };
    const Step steps[] = {
        {"at rest", 0.31, 0.17, 1},
        {"six pixels right, four up", 0.31 + 6 / kPixels, 0.17 - 4 / kPixels, 1},
        {"a long way left, one down", 0.31 - 21 / kPixels, 0.17 + 1 / kPixels, 1},
        {"a fraction of a pixel", 0.31 - 21.4 / kPixels, 0.17 + 1 / kPixels, 2},
        {"cut by the left edge", -60, 0.17, 3},
        {"further, cut otherwise", -60 - 3 / kPixels, 0.17, 4},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        pair.place(step.x, step.y, 30, 0.8);
        const Difference d = pair.compare(kPixels, kEdgeTolerance);
        EXPECT_LE(d.most, kStrokeOvercover);
        EXPECT_LE(d.beyond * 100, d.covered);
        EXPECT_EQ(pair.lines[0]->rasterCount(), step.covers);
        // The same line made there.
        Pair fresh(900, 5, {1, 0.6, 0.2, 1});
        fresh.place(step.x, step.y, 30, 0.8);
        const QRectF area(-100, -100, 200, 200);
        EXPECT_EQ(testing::renderArea(pair.raster.scene, area, kPixels),
                  testing::renderArea(fresh.raster.scene, area, kPixels));
    }
}

TEST(DisplayLineRaster, CoversTheDevicePixelsAtAPixelRatioOfTwo)
{
    // A window on a screen of ratio 2: the painter's transform ends in device pixels, the image in logical ones.
    Pair pair(900, 8, {1, 1, 1, 1});
    pair.place(0.3, -0.4, 21, 1);
    QImage images[3];
    for (int i = 0; i < 3; ++i) {
        images[i] = QImage(400, 400, QImage::Format_ARGB32_Premultiplied);
        images[i].setDevicePixelRatio(2);
        images[i].fill(Qt::black);
        if (i == 2)
            pair.lines[1]->setVisible(false);
        QPainter painter(&images[i]);
        (i == 0 ? pair.raster : pair.stroke)
            .scene.render(&painter, QRectF(0, 0, 200, 200), QRectF(-100, -100, 200, 200));
    }
    const Difference d = difference(images[0], images[1], images[2], kEdgeTolerance);
    EXPECT_GT(d.covered, 10000); // the line is there, at full density
    EXPECT_LE(d.most, kStrokeOvercover);
    EXPECT_LE(d.beyond * 100, d.covered);
    EXPECT_EQ(pair.lines[0]->rasterCount(), 1);
}

TEST(DisplayLineRaster, UnevenScalesAndThinLinesAreStroked)
{
    Pair pair(300, 10, {1, 1, 1, 1});
    for (DisplayGroup* group : pair.groups)
        group->setScales(1, 0.5);
    EXPECT_EQ(pair.compare(1, 0).most, 0);
    EXPECT_EQ(pair.lines[0]->rasterCount(), 0);

    for (DisplayGroup* group : pair.groups)
        group->setScales(1, 1);
    for (DisplayLine* line : pair.lines)
        line->setStrokeWidth(1.5); // under two device pixels
    EXPECT_EQ(pair.compare(1, 0).most, 0);
    EXPECT_EQ(pair.lines[0]->rasterCount(), 0);
}

// A line with an inner stroke against the same two strokes drawn as two lines, both by the own rasterizer, over an
// opaque backdrop and over the clear ground of the render: where the wider stroke covers fully the one pixel equals
// the two blends; where both covers are partial (only when the widths are within a pixel or so) it is within two
// levels. Across scales, turns, a transparent inner colour and renders that cut the line at their edges.
TEST(DisplayLineRaster, AnInnerStrokeShowsWhatTwoLinesDrawnApartShow)
{
    struct Case
    {
        int points;
        double width, innerWidth;
        double x, y, turn, scale; ///< of the group holding the line
        double pixels;            ///< per unit of the render
        QRectF area;              ///< rendered
        Color inner;
        int most; ///< largest difference allowed
    };
    const QRectF whole(-100, -100, 200, 200);
    const Color white{1, 1, 1, 1};
    const Case cases[] = {
        {3000, 22, 16, 0, 0, 0, 1, 1, whole, white, 0},                                 // the map outline at rest
        {3000, 22, 16, 0.37, -0.61, 0, 0.38, 1.6875, whole, white, 0},                  // fitted small on the screen
        {600, 22, 16, 10.25, 3.7, 33, 2.5, 1.6875, QRectF(-40, -70, 96, 64), white, 0}, // followed, turned, cut
        {900, 9, 4, -3.3, 7.9, -120.5, 2, 1, QRectF(-100, 0.3, 200, 37), white, 0},     // turned, cut mid-line
        {60, 30, 20, 1.5, 2.5, 190, 3, 1, whole, {0.6, 0.6, 1, 0.5}, 0},                // wide joins, transparent
        {400, 10, 9.5, 0.125, 0.375, 12, 1, 2, whole, white, 2},                        // edges on one another
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.points) + " points, width " + std::to_string(c.width));
        TestStage one;
        TestStage two;
        DisplayGroup* groups[2] = {};
        DisplayLine* combined = nullptr;
        for (int i = 0; i < 2; ++i) {
            TestStage& stage = i == 0 ? one : two;
            auto* back = new DisplayRect(stage.root, -30, -100, 60, 200); // half the render on a backdrop
            back->setFillColor({0.3, 0.2, 0.6, 1});
            groups[i] = new DisplayGroup(stage.root);
            groups[i]->setPosition(c.x, c.y);
            groups[i]->setRotation(c.turn);
            groups[i]->setScales(c.scale, c.scale);
            const auto line = [&](double width, const Color& colour) {
                auto* made = new DisplayLine(groups[i], loopPoint(0, c.points).x(), loopPoint(0, c.points).y(),
                                             loopPoint(1, c.points).x(), loopPoint(1, c.points).y());
                for (int k = 2; k <= c.points; ++k)
                    made->append(loopPoint(k, c.points).x(), loopPoint(k, c.points).y());
                made->setStrokeWidth(width);
                made->setStrokeColor(colour);
                made->setOwnRaster(true);
                return made;
            };
            const Color border = Color::grey(0.2);
            if (i == 0) {
                combined = line(c.width, border);
                combined->setInnerStroke(c.inner, c.innerWidth);
            } else {
                line(c.width, border);
                line(c.innerWidth, c.inner);
            }
        }
        const QImage apart = testing::renderArea(two.scene, c.area, c.pixels);
        const Difference d = difference(testing::renderArea(one.scene, c.area, c.pixels), apart, apart, 0);
        EXPECT_LE(d.most, c.most) << "at " << d.at.x() << "," << d.at.y();
        EXPECT_EQ(combined->rasterCount(), 1);
        groups[1]->setVisible(false);
        EXPECT_GT(difference(apart, testing::renderArea(two.scene, c.area, c.pixels), apart, 0).beyond, 1000)
            << "the line shows";
    }
}

} // namespace
} // namespace velkor::platform
