// The stroke rasterizer's cover of lines it keeps every point of, pixel by pixel against the coverage their
// distances give.

#include "platform/StrokeRaster.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace velkor::platform {
namespace {

/// What the rasterizer gives pixel (x, y) of the line through `points`, `width` wide: its centre's distance d from
/// the nearest segment (measured from each segment's first point, the nearer end when it lies beyond one) makes
/// clamp(width / 2 + 0.5 - d, 0, 1), in 0..255.
int coverageByDistance(const std::vector<QPointF>& points, double width, int x, int y)
{
    const double outer = width / 2 + 0.5;
    double nearest2 = 1e300;
    for (std::size_t i = 0; i + 1 < std::max<std::size_t>(points.size(), 2); ++i) { // a single point: a disc
        const QPointF a = points[i];
        const QPointF d = points[std::min(i + 1, points.size() - 1)] - a;
        const double length2 = d.x() * d.x() + d.y() * d.y();
        const double px = x + 0.5 - a.x();
        const double py = y + 0.5 - a.y();
        const double t = length2 > 0 ? std::clamp((px * d.x() + py * d.y()) / length2, 0.0, 1.0) : 0.0;
        const double ex = px - t * d.x();
        const double ey = py - t * d.y();
        nearest2 = std::min(nearest2, ex * ex + ey * ey);
    }
    const double c = outer - std::sqrt(nearest2);
    return c >= 1 ? 255 : c <= 0 ? 0 : static_cast<int>(c * 255 + 0.5);
}

// The line is covered as pieces (a disc around its first point, then per segment the rectangle along it with the disc
// around its end) that fill their insides and measure their edges; rows are joined along a run and only the pixels a
// cover wrote are cleared for the next. Lines whose every point stays (turns sharper than the simplification's
// tolerance, no three points on one line) must come out exactly as their distances give: a gap between pieces, a
// row left unfilled or unwritten, a pixel measured by the wrong piece or kept from the cover before shows as a
// difference. One rasterizer covers all cases in turn, wide lines before thin ones and areas of changing size.
TEST(StrokeRasterCover, EqualsTheCoverageTheDistancesGiveOnEveryPixel)
{
    struct Case
    {
        const char* what;
        std::vector<QPointF> points;
        double width;
        QSize size;
    };
    const std::vector<QPointF> zigzag{{10.3, 20.1}, {60.7, 80.2}, {95.1, 15.6}, {150.4, 90.9}, {172.2, 30.3}};
    const std::vector<QPointF> onCentres{{20.5, 20.5}, {120.5, 20.5}, {120.5, 70.5}, {40.5, 90.5}, {40.5, 40.5}};
    const std::vector<QPointF> onCorners{{20, 30}, {150, 30}, {150, 100}, {30, 100}, {30, 50}};
    const Case cases[] = {
        {"zigzag, wide round joins", zigzag, 36, {190, 120}},
        {"zigzag, thin", zigzag, 2.2, {190, 120}},
        {"zigzag, an odd width", zigzag, 7.3, {190, 120}},
        {"level and upright segments through pixel centres", onCentres, 12, {160, 110}},
        {"level and upright segments on pixel corners, odd width", onCorners, 9, {160, 110}},
        {"turning back on itself", {{30.2, 50.4}, {150.8, 60.3}, {32.6, 66.1}, {140.3, 90.2}}, 14, {180, 110}},
        {"a point repeated", {{40.2, 40.2}, {90.6, 70.3}, {90.6, 70.3}, {150.1, 30.8}}, 10, {180, 110}},
        {"a single point", {{60.4, 50.7}}, 31, {120, 100}},
        {"a single segment", {{10.1, 90.3}, {170.6, 20.2}}, 25.5, {180, 110}},
        {"leaving and coming back: two runs",
         {{20.3, 20.6}, {60.2, -300}, {110.4, -310}, {140.7, 30.1}, {100.5, 95.4}},
         16,
         {160, 110}},
        {"cut by every edge",
         {{-30.4, 50.2}, {80.3, -40.7}, {190.6, 60.1}, {70.2, 160.3}, {-30.4, 50.2}},
         40,
         {160, 110}},
        {"steep and flat segments at a small size", {{5.2, 1.1}, {7.3, 58.6}, {60.4, 56.9}, {62.2, 4.4}}, 6, {70, 64}},
        {"the zigzag again, thin, after the wider covers", zigzag, 3, {190, 120}},
    };
    StrokeRaster raster;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        raster.rasterize(c.points, c.width, c.size);
        ASSERT_EQ(raster.size(), c.size);
        int differ = 0;
        int covered = 0;
        int outside = 0;
        QPoint first(-1, -1);
        for (int y = 0; y < c.size.height(); ++y)
            for (int x = 0; x < c.size.width(); ++x) {
                const int expected = coverageByDistance(c.points, c.width, x, y);
                const int got = raster.coverage(x, y);
                covered += got > 0;
                if (got != expected && differ++ == 0)
                    first = QPoint(x, y);
                if (got > 0 && std::none_of(raster.areas().begin(), raster.areas().end(),
                                            [x, y](const QRect& area) { return area.contains(x, y); }))
                    ++outside;
            }
        EXPECT_EQ(differ, 0) << "first at " << first.x() << "," << first.y() << ": "
                             << int(raster.coverage(first.x(), first.y())) << " against "
                             << coverageByDistance(c.points, c.width, first.x(), first.y());
        EXPECT_GT(covered, 100) << "the line shows";
        EXPECT_EQ(outside, 0) << "the areas hold every covered pixel";
    }
}

} // namespace
} // namespace velkor::platform
