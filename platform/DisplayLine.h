#pragma once

#include "platform/DisplayShape.h"

#include <QImage>
#include <QPen>
#include <QPointF>
#include <QRect>

#include <cstdint>

#include <memory>

#include <vector>

namespace velkor::platform {

/// A line through points, extended one point at a time (lap traces grow by a point per update). The
/// object's position is its first point; the points are kept relative to it. Only the stroke is drawn.
class DisplayLine : public DisplayShape
{
public:
    DisplayLine(DisplayGroup* parent, double x1, double y1, double x2, double y2);

    /// Adds a point, in the coordinates the first two were given in (moving the line later moves every
    /// point with it).
    void append(double x, double y);

    /// The points relative to the first one.
    const std::vector<QPointF>& points() const { return points_; }

    QRectF boundingRect() const override;
    QPainterPath shape() const override;

    /// A line drawn the same way twice is copied from an image of it (on by default); off strokes every paint. A line
    /// moved by whole device pixels is drawn the same way: its place is taken to 1/64 device pixel, stroked or not.
    void setImageCacheEnabled(bool on)
    {
        cacheEnabled_ = on;
        image_ = QImage();
        raster_ = {};
    }
    bool hasCachedImage() const { return !image_.isNull() || !raster_.areas.empty(); }

    /// A thick line in a plain colour is covered by the platform's own rasterizer (`StrokeRaster`) straight in
    /// device pixels instead of being stroked, at any place, scale and turn (off by default). Interior pixels are
    /// what stroking gives; edge pixels follow the exact outline within 0.1 px (the painter's stroke of short
    /// segments reaches up to half a pixel beyond it where it bends). Made for long outlines drawn anew as they
    /// move (a track map following a car), where a stroke takes milliseconds. Patterned strokes, other composition
    /// modes, shears, uneven scales and lines under kRasterMinPixels are stroked as usual.
    void setOwnRaster(bool on)
    {
        ownRaster_ = on;
        raster_ = {};
    }
    bool ownRaster() const { return ownRaster_; }
    /// A second, narrower stroke along the same points in `colour`, drawn over the line (a centre line over a wider
    /// border); a width of 0 (the default) draws none. The own rasterizer covers both at once and writes one pixel
    /// where the painter would blend two: where the line covers a pixel fully it shows exactly what the two lines
    /// drawn one after the other show, elsewhere within 2 levels. Its width must not exceed the line's.
    void setInnerStroke(const Color& colour, double width);
    const Color& innerStrokeColor() const { return innerColour_; }
    double innerStrokeWidth() const { return innerWidth_; }
    /// Device pixels a line must be wide for its own rasterizer (thinner lines are drawn segment by segment).
    static constexpr double kRasterMinPixels = 2;
    /// Times the line was covered afresh by its own rasterizer (a repeated look is copied from the last, also one
    /// moved by whole device pixels that the device's edge and the clip cut as before).
    int rasterCount() const { return rasterCount_; }
    /// Bytes the line keeps of its last cover: 4 per pixel of the covered tiles, never more than 4 per device pixel
    /// the painter reached (the coverage itself lives in one rasterizer per thread, 1 byte per pixel of the largest
    /// area covered).
    std::size_t rasterBytes() const { return raster_.pixelCapacity * sizeof(std::uint32_t); }

protected:
    void draw(QPainter* painter) override;

private:
    void extendBounds(const QPointF& p);
    QPen linePen() const;
    QPen innerPen(const QPen& pen) const;
    void drawDirect(QPainter* painter, const QPen& pen) const;
    bool drawCached(QPainter* painter, const QPen& pen);
    bool drawRasterized(QPainter* painter, const QPen& pen);

    /// The last cover of the own rasterizer, by device transform and area: the covered tiles' pixels, coloured.
    struct Raster
    {
        std::uint64_t stamp = 0;
        double m[6] = {};
        QRect reach;                             ///< the line's own pixels: the device's less its shift's whole pixels
        std::vector<QRect> areas;                ///< in `reach`
        std::vector<std::size_t> offsets;        ///< of each area's pixels in `pixels`
        std::unique_ptr<std::uint32_t[]> pixels; ///< premultiplied ARGB; room for `pixelCapacity`
        std::size_t pixelCapacity = 0;
    };

    QPointF origin_; ///< the first point in the parent's coordinates when the line was made
    std::vector<QPointF> points_;
    QRectF bounds_; ///< of the points, grown as they come
    QImage image_;
    DeviceImageLook imageLook_;
    DeviceImageLook lastLook_;
    Raster raster_;
    Color innerColour_;
    double innerWidth_ = 0;
    bool cacheEnabled_ = true;
    bool ownRaster_ = false;
    int rasterCount_ = 0;
};

} // namespace velkor::platform
