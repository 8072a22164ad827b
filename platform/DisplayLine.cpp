#include "platform/DisplayLine.h"

#include "platform/BandedDraw.h"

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

QPen DisplayLine::linePen() const
{
    QPen pen = strokePen();
    pen.setCapStyle(Qt::RoundCap);
    pen.setJoinStyle(Qt::RoundJoin);
    return pen;
}

void DisplayLine::drawDirect(QPainter* painter, const QPen& pen) const
{
    painter->setRenderHint(QPainter::Antialiasing);
    painter->setPen(pen);
    painter->setBrush(Qt::NoBrush);
    painter->drawPolyline(points_.data(), int(points_.size()));
}

bool DisplayLine::drawCached(QPainter* painter, const QPen& pen)
{
    // A long line with round joins is stroked and filled as one outline, which takes milliseconds for a map of
    // thousands of points. Filled once into a clear image and copied 1:1 at full opacity, every pixel blends
    // exactly as the direct fill does. Thin lines (Qt draws those segment by segment) and patterned strokes are
    // drawn directly.
    if (painter->paintEngine() == nullptr || painter->paintEngine()->type() != QPaintEngine::Raster ||
        painter->opacity() != 1.0 || painter->compositionMode() != QPainter::CompositionMode_SourceOver ||
        pen.brush().style() != Qt::SolidPattern || pen.isCosmetic())
        return false;
    const QTransform toDevice = painter->combinedTransform();
    if (toDevice.type() > QTransform::TxScale)
        return false;
    const double sx = toDevice.m11();
    const double sy = toDevice.m22();
    if (pen.widthF() * std::min(std::abs(sx), std::abs(sy)) <= kThinPixels)
        return false;
    const QPointF origin = toDevice.map(QPointF(0, 0));
    const double wholeX = std::floor(origin.x());
    const double wholeY = std::floor(origin.y());
    const QRectF reach = QTransform(sx, 0, 0, sy, 0, 0).mapRect(boundingRect());
    const int left = int(std::floor(reach.left())) - 1;
    const int top = int(std::floor(reach.top())) - 1;
    const QSize size(int(std::ceil(reach.right())) + 2 - left, int(std::ceil(reach.bottom())) + 2 - top);
    if (size.isEmpty() || size.width() > kMaxImageSide || size.height() > kMaxImageSide)
        return false;

    const Look look{contentStamp(), sx, sy, origin.x() - wholeX, origin.y() - wholeY};
    if (image_.isNull() || !(look == imageLook_)) {
        image_ = QImage();
        // A line that changes on every frame (a growing trace) is drawn directly; one that is drawn the same way
        // twice is worth an image.
        if (!(look == lastLook_)) {
            lastLook_ = look;
            return false;
        }
        QImage made(size, QImage::Format_ARGB32_Premultiplied);
        made.fill(Qt::transparent);
        QPainter p(&made);
        p.setTransform(QTransform(sx, 0, 0, sy, look.offsetX - left, look.offsetY - top));
        drawDirect(&p, pen);
        p.end();
        image_ = std::move(made);
        imageLook_ = look;
    }
    const double ratio = painter->device() != nullptr ? painter->device()->devicePixelRatio() : 1.0;
    image_.setDevicePixelRatio(ratio);
    painter->save();
    painter->resetTransform();
    drawImageInBands(*painter, QPointF((wholeX + left) / ratio, (wholeY + top) / ratio), image_, image_.rect());
    painter->restore();
    return true;
}

void DisplayLine::draw(QPainter* painter)
{
    const QPen pen = linePen();
    if (pen.style() == Qt::NoPen)
        return;
    if (cacheEnabled_ && drawCached(painter, pen))
        return;
    drawDirect(painter, pen);
}

} // namespace velkor::platform
