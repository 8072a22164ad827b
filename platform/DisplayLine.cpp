#include "platform/DisplayLine.h"

#include "platform/BandedDraw.h"
#include "platform/StrokeRaster.h"

#include <QPaintEngine>
#include <QPainter>
#include <QPainterPathStroker>

#include <algorithm>
#include <cmath>

namespace velkor::platform {

namespace {

// At or below this many device pixels Qt draws a line segment by segment instead of as one filled outline.
constexpr double kThinPixels = 1.0;
constexpr int kMaxImageSide = 4096;

/// The device pixels a painter can reach: its device, cut to its clip.
QRect reachableArea(const QPainter& painter)
{
    const QPaintDevice* device = painter.device();
    if (device == nullptr)
        return {};
    // Images and pixmaps measure themselves in pixels, widgets in device-independent units.
    const bool inPixels = device->devType() == QInternal::Image || device->devType() == QInternal::Pixmap;
    const double ratio = inPixels ? 1.0 : device->devicePixelRatio();
    QRect area(0, 0, int(std::ceil(device->width() * ratio)), int(std::ceil(device->height() * ratio)));
    if (painter.hasClipping())
        area &= painter.combinedTransform().mapRect(painter.clipBoundingRect()).toAlignedRect().adjusted(-1, -1, 1, 1);
    return area;
}

/// A line's place on the device is taken to 1/64 of a pixel (the painter's own precision), so a line moved by whole
/// pixels (a scrolling strip placed on device pixels) lies inside its pixels exactly as before and keeps its image.
constexpr double kPlaceSteps = 64;

double snapPlace(double v)
{
    return std::round(v * kPlaceSteps) / kPlaceSteps;
}

/// `t` with its shift taken to the place grid.
QTransform snapped(const QTransform& t)
{
    return QTransform(t.m11(), t.m12(), t.m21(), t.m22(), snapPlace(t.dx()), snapPlace(t.dy()));
}

/// One rasterizer per thread serves every line: its coverage is coloured into the line's own pixels at once. A
/// second one covers a line's inner stroke.
StrokeRaster& sharedRaster()
{
    thread_local StrokeRaster raster;
    return raster;
}
StrokeRaster& sharedInnerRaster()
{
    thread_local StrokeRaster raster;
    return raster;
}
/// The points of the line being covered, on the device.
std::vector<QPointF>& sharedDevicePoints()
{
    thread_local std::vector<QPointF> points;
    return points;
}

} // namespace

DisplayLine::DisplayLine(DisplayGroup* parent, double x1, double y1, double x2, double y2)
    : DisplayShape(parent), origin_(x1, y1)
{
    setPosition(x1, y1);
    setStrokeColor(Color{});
    setStrokeWidth(1);
    points_.reserve(16);
    points_.push_back({0, 0});
    bounds_ = QRectF(0, 0, 0, 0);
    append(x2, y2);
}

void DisplayLine::append(double x, double y)
{
    const QPointF p = QPointF(x, y) - origin_;
    prepareGeometryChange();
    contentChanged();
    points_.push_back(p);
    extendBounds(p);
}

void DisplayLine::extendBounds(const QPointF& p)
{
    bounds_.setLeft(std::min(bounds_.left(), p.x()));
    bounds_.setRight(std::max(bounds_.right(), p.x()));
    bounds_.setTop(std::min(bounds_.top(), p.y()));
    bounds_.setBottom(std::max(bounds_.bottom(), p.y()));
}

QRectF DisplayLine::boundingRect() const
{
    const double m = strokeMargin() + 1;
    return bounds_.adjusted(-m, -m, m, m);
}

QPainterPath DisplayLine::shape() const
{
    QPainterPath path(points_.front());
    for (std::size_t i = 1; i < points_.size(); ++i)
        path.lineTo(points_[i]);
    QPainterPathStroker stroker;
    stroker.setWidth(std::max(1.0, strokeWidth()));
    return stroker.createStroke(path);
}

void DisplayLine::setInnerStroke(const Color& colour, double width)
{
    width = std::max(0.0, width);
    if (colour == innerColour_ && width == innerWidth_)
        return;
    innerColour_ = colour;
    innerWidth_ = width;
    contentChanged();
}

QPen DisplayLine::innerPen(const QPen& pen) const
{
    QPen inner = pen;
    inner.setBrush(innerColour_.toQColor());
    inner.setWidthF(innerWidth_);
    return inner;
}

QPen DisplayLine::linePen() const
{
    QPen pen = strokePen();
    pen.setCapStyle(Qt::RoundCap);
    pen.setJoinStyle(Qt::RoundJoin);
    return pen;
}

void DisplayLine::drawDirect(QPainter* painter, const QPen& pen) const
{
    painter->save();
    if (!painter->viewTransformEnabled() && painter->worldTransform().type() <= QTransform::TxRotate)
        painter->setWorldTransform(snapped(painter->worldTransform()));
    painter->setRenderHint(QPainter::Antialiasing);
    painter->setPen(pen);
    painter->setBrush(Qt::NoBrush);
    painter->drawPolyline(points_.data(), int(points_.size()));
    if (innerWidth_ > 0) {
        painter->setPen(innerPen(pen));
        painter->drawPolyline(points_.data(), int(points_.size()));
    }
    painter->restore();
}

bool DisplayLine::drawCached(QPainter* painter, const QPen& pen)
{
    // A long line with round joins is stroked and filled as one outline, which takes milliseconds for a map of
    // thousands of points. Filled once into a clear image and copied 1:1 at full opacity, every pixel blends
    // exactly as the direct fill does. Thin lines (Qt draws those segment by segment) and patterned strokes are
    // drawn directly.
    if (!copiesAsDrawn(*painter) || pen.brush().style() != Qt::SolidPattern || pen.isCosmetic() ||
        painter->viewTransformEnabled())
        return false;
    const QTransform toDevice = painter->combinedTransform();
    const double sx = toDevice.m11();
    const double sy = toDevice.m22();
    if (pen.widthF() * std::min(std::abs(sx), std::abs(sy)) <= kThinPixels)
        return false;
    const QPointF origin(snapPlace(toDevice.dx()), snapPlace(toDevice.dy()));
    const std::optional<DeviceImagePlace> place =
        deviceImagePlace(contentStamp(), sx, sy, origin, boundingRect(), kMaxImageSide);
    if (!place)
        return false;

    const DeviceImageLook& look = place->look;
    const QRect area = place->area;
    if (image_.isNull() || !(look == imageLook_)) {
        image_ = QImage();
        // A line that changes on every frame (a growing trace) is drawn directly; one that is drawn the same way
        // twice is worth an image.
        if (!(look == lastLook_)) {
            lastLook_ = look;
            return false;
        }
        QImage made(area.size(), QImage::Format_ARGB32_Premultiplied);
        made.fill(Qt::transparent);
        QPainter p(&made);
        p.setTransform(QTransform(sx, 0, 0, sy, look.offsetX - area.left(), look.offsetY - area.top()));
        drawDirect(&p, pen);
        p.end();
        image_ = std::move(made);
        imageLook_ = look;
    }
    const double ratio = painter->device() != nullptr ? painter->device()->devicePixelRatio() : 1.0;
    image_.setDevicePixelRatio(ratio);
    painter->save();
    painter->resetTransform();
    const QPointF at = place->whole + QPointF(area.topLeft());
    drawImageInBands(*painter, at / ratio, image_, image_.rect());
    painter->restore();
    return true;
}

bool DisplayLine::drawRasterized(QPainter* painter, const QPen& pen)
{
    if (painter->paintEngine() == nullptr || painter->paintEngine()->type() != QPaintEngine::Raster ||
        painter->compositionMode() != QPainter::CompositionMode_SourceOver || pen.brush().style() != Qt::SolidPattern ||
        pen.isCosmetic())
        return false;
    // Only a turn, an even scale and a shift keep the round pen round on the device.
    const QTransform toDevice = painter->combinedTransform();
    if (toDevice.type() >= QTransform::TxProject)
        return false;
    const double a = toDevice.m11();
    const double b = toDevice.m12();
    const double c = toDevice.m21();
    const double d = toDevice.m22();
    const double scale2 = a * a + b * b;
    constexpr double kEven = 1e-6;
    if (!(scale2 > 0) || std::abs(c * c + d * d - scale2) > kEven * scale2 || std::abs(a * c + b * d) > kEven * scale2)
        return false;
    const double width = pen.widthF() * std::sqrt(scale2);
    if (!(width >= kRasterMinPixels) || !std::isfinite(width))
        return false;
    const double innerWidth = innerWidth_ * std::sqrt(scale2);
    if (innerWidth_ > 0 && !(innerWidth >= kRasterMinPixels && innerWidth <= width))
        return false;

    // The cover is made in the line's own pixels: the device's but for the whole pixels of its shift, so a line moved
    // by whole pixels (and not cut differently by the device's edge or the clip) is covered the same and copied.
    const QPointF shift(snapPlace(toDevice.dx()), snapPlace(toDevice.dy()));
    const QPoint whole(int(std::floor(shift.x())), int(std::floor(shift.y())));
    const QTransform toOwn(a, b, c, d, shift.x() - whole.x(), shift.y() - whole.y());
    const QRect reach = toOwn.mapRect(boundingRect()).toAlignedRect().adjusted(-1, -1, 1, 1) &
                        reachableArea(*painter).translated(-whole);
    const double m[6] = {a, b, c, d, toOwn.dx(), toOwn.dy()};
    const bool same =
        cacheEnabled_ && raster_.stamp == contentStamp() && std::equal(m, m + 6, raster_.m) && raster_.reach == reach;
    if (!same) {
        raster_.stamp = contentStamp();
        std::copy(m, m + 6, raster_.m);
        raster_.reach = reach;
        raster_.areas.clear();
        raster_.offsets.clear();
        if (!reach.isEmpty()) {
            std::vector<QPointF>& onDevice = sharedDevicePoints();
            onDevice.clear();
            const QPointF corner = reach.topLeft();
            for (const QPointF& p : points_)
                onDevice.push_back(toOwn.map(p) - corner);
            StrokeRaster& raster = sharedRaster();
            raster.rasterize(onDevice, width, reach.size());
            std::size_t total = 0;
            for (const QRect& area : raster.areas()) {
                raster_.offsets.push_back(total);
                total += std::size_t(area.width()) * std::size_t(area.height());
            }
            raster_.areas = raster.areas();
            // Every pixel of the areas is written below: the buffer is kept from cover to cover, never cleared.
            if (total > raster_.pixelCapacity) {
                raster_.pixels.reset(new std::uint32_t[total]);
                raster_.pixelCapacity = total;
            }
            const std::uint32_t colour = qPremultiply(pen.color().rgba());
            if (innerWidth_ > 0) {
                // The narrower stroke lies inside the areas of the wider one: one pixel holds both.
                StrokeRaster& inner = sharedInnerRaster();
                inner.rasterize(onDevice, innerWidth, reach.size());
                const std::uint32_t innerColour = qPremultiply(innerColour_.toQColor().rgba());
                for (std::size_t i = 0; i < raster_.areas.size(); ++i)
                    raster.colourUnder(raster_.areas[i], colour, inner, innerColour,
                                       raster_.pixels.get() + raster_.offsets[i], raster_.areas[i].width());
            } else {
                for (std::size_t i = 0; i < raster_.areas.size(); ++i)
                    raster.colour(raster_.areas[i], colour, raster_.pixels.get() + raster_.offsets[i],
                                  raster_.areas[i].width());
            }
        }
        ++rasterCount_;
    }
    const QPoint at = reach.topLeft() + whole;

    const double ratio = painter->device() != nullptr ? painter->device()->devicePixelRatio() : 1.0;
    painter->save();
    painter->resetTransform();
    for (std::size_t i = 0; i < raster_.areas.size(); ++i) {
        const QRect& area = raster_.areas[i];
        QImage pixels(reinterpret_cast<const uchar*>(raster_.pixels.get() + raster_.offsets[i]), area.width(),
                      area.height(), area.width() * 4, QImage::Format_ARGB32_Premultiplied);
        pixels.setDevicePixelRatio(ratio);
        painter->drawImage(QPointF((at.x() + area.left()) / ratio, (at.y() + area.top()) / ratio), pixels);
    }
    painter->restore();
    return true;
}

void DisplayLine::draw(QPainter* painter)
{
    const QPen pen = linePen();
    if (pen.style() == Qt::NoPen)
        return;
    if (ownRaster_ && drawRasterized(painter, pen))
        return;
    if (cacheEnabled_ && drawCached(painter, pen))
        return;
    drawDirect(painter, pen);
}

} // namespace velkor::platform
