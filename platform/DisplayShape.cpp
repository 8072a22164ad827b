/*
 * Draws a subclass's outline with a fill brush and a stroke pen, either straight through the
 * painter or by copying images made earlier for the same device look. Changes of colour, gradient,
 * stroke or anchor renew the content stamp that goes into working out that look. Each draw builds
 * the outline, brush and pen anew; what is kept between draws is the tinted stroke brush and the
 * two shape images.
 */
#include "platform/DisplayShape.h"

#include "platform/BandedDraw.h"

#include "platform/DisplayContext.h"
#include "platform/ImageTint.h"

#include <QBrush>
#include <QPaintEngine>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>

namespace velkor::platform {

DisplayShape::DisplayShape(DisplayGroup* parent) : DisplayObject(parent)
{}

void DisplayShape::setFillColor(const Color& c)
{
    if (!gradient_ && fill_ == c && tint_ == Color{})
        return;
    fill_ = c;
    gradient_.reset();
    tint_ = Color{};
    contentChanged();
}

void DisplayShape::setFillGradient(const Gradient& gradient)
{
    // The same gradient set again still goes through when a tint is in force, because a gradient
    // starts untinted.
    if (gradient_ && *gradient_ == gradient && tint_ == Color{})
        return;
    gradient_ = gradient;
    tint_ = Color{};
    contentChanged();
}

void DisplayShape::setFillTint(const Color& tint)
{
    if (tint == tint_)
        return;
    tint_ = tint;
    contentChanged();
}

void DisplayShape::setStrokeColor(const Color& c)
{
    if (c == stroke_)
        return;
    stroke_ = c;
    // The tinted brush has the old stroke colour baked into its pixels, so it is made again here;
    // without a stroke image this does nothing.
    refreshStrokeBrush();
    contentChanged();
}

void DisplayShape::setStrokeWidth(double width)
{
    if (std::max(0.0, width) == strokeWidth_)
        return;
    // strokeMargin() depends on strokeWidth_, so the scene is told while boundingRect() still
    // gives the old box.
    prepareGeometryChange();
    contentChanged();
    strokeWidth_ = std::max(0.0, width);
}

bool DisplayShape::setStrokeImage(const DisplayContext& display, const QString& name)
{
    const LoadedImage image = display.loadImage(name);
    if (image.isNull())
        return false;
    strokeImage_ = image.image;
    strokeImageScale_ = image.scale;
    refreshStrokeBrush();
    contentChanged();
    return true;
}

void DisplayShape::setAnchor(double x, double y)
{
    if (Anchor{x, y} == anchor_)
        return;
    prepareGeometryChange();
    contentChanged();
    anchor_ = {x, y};
}

QRectF DisplayShape::boundingRect() const
{
    // A stroke 4 wide gives 4 / 2 + 1 = 3 units on every side; with no stroke the box is the
    // outline's own.
    const double m = strokeMargin();
    return outline().boundingRect().adjusted(-m, -m, m, m);
}

void DisplayShape::setShapeImagesEnabled(bool on)
{
    imagesEnabled_ = on;
    fillImage_ = QImage();
    strokeImage2_ = QImage();
    // With both looks cleared, a draw after switching on counts as the first of its kind and goes
    // directly.
    imageLook_ = lastLook_ = DeviceImageLook{};
}

void DisplayShape::draw(QPainter* painter)
{
    const QPainterPath path = outline();
    const QBrush brush = fillBrush(path.boundingRect());
    const QPen pen = strokePen();
    if (imagesEnabled_ && drawFromImages(painter, path, brush, pen))
        return;
    painter->setRenderHint(QPainter::Antialiasing);
    painter->setBrush(brush);
    painter->setPen(pen);
    painter->drawPath(path);
}

bool DisplayShape::drawFromImages(QPainter* painter, const QPainterPath& path, const QBrush& brush, const QPen& pen)
{
    // The painter fills the outline and then strokes it, each a fill of plain colour by coverage; each made once
    // into a clear image and copied 1:1 at full opacity in the same order, every pixel blends as drawn directly.
    // Gradients, patterned or cosmetic strokes, turns, opacity and other composition modes are drawn directly.
    const bool fills =
        brush.style() != Qt::NoBrush && !(brush.style() == Qt::SolidPattern && brush.color().alpha() == 0);
    const bool strokes = pen.style() != Qt::NoPen;
    if (!copiesAsDrawn(*painter) || (fills && brush.style() != Qt::SolidPattern) ||
        (strokes && (pen.brush().style() != Qt::SolidPattern || pen.isCosmetic())))
        return false;
    const QTransform toDevice = painter->combinedTransform();
    const double sx = toDevice.m11();
    const double sy = toDevice.m22();
    const std::optional<DeviceImagePlace> place =
        deviceImagePlace(contentStamp(), sx, sy, toDevice.map(QPointF(0, 0)), boundingRect());
    if (!place)
        return false;
    const int left = place->area.left();
    const int top = place->area.top();
    const QSize size = place->area.size();

    const DeviceImageLook& look = place->look;
    // With looks A, A, A the first draw is direct, the second makes the images and the third only
    // copies them. With A, B, A all three are direct, since lastLook_ remembers just the latest.
    if (!(look == imageLook_)) {
        fillImage_ = QImage();
        strokeImage2_ = QImage();
        imageLook_ = DeviceImageLook{};
        // A shape that changes on every frame is drawn directly; one drawn the same way twice is worth its images.
        if (!(look == lastLook_)) {
            lastLook_ = look;
            return false;
        }
        const auto make = [&](const QBrush& b, const QPen& p) {
            QImage made(size, QImage::Format_ARGB32_Premultiplied);
            made.fill(Qt::transparent);
            QPainter q(&made);
            q.setRenderHint(QPainter::Antialiasing);
            // Shifts the shape so that the area's top left corner becomes pixel 0, 0: with offsetX
            // 0.25 and left -20 the origin falls at 20.25.
            q.setTransform(QTransform(sx, 0, 0, sy, look.offsetX - left, look.offsetY - top));
            q.setBrush(b);
            q.setPen(p);
            q.drawPath(path);
            return made;
        };
        if (fills)
            fillImage_ = make(brush, Qt::NoPen);
        if (strokes)
            strokeImage2_ = make(Qt::NoBrush, pen);
        imageCorner_ = QPoint(left, top);
        imageLook_ = look;
    }
    const double ratio = painter->device() != nullptr ? painter->device()->devicePixelRatio() : 1.0;
    // With the transform reset, positions are logical: whole 100 and corner -20 at ratio 2 give
    // 40, which is device pixel 80.
    const QPointF at = (place->whole + QPointF(imageCorner_)) / ratio;
    painter->save();
    painter->resetTransform();
    for (QImage* image : {&fillImage_, &strokeImage2_}) {
        if (image->isNull())
            continue;
        image->setDevicePixelRatio(ratio);
        drawImageInBands(*painter, at, *image, image->rect());
    }
    painter->restore();
    return true;
}

QBrush DisplayShape::fillBrush(const QRectF& box) const
{
    if (gradient_)
        return QBrush(gradient_->toQGradient(box, tint_));
    return QBrush(fill_.toQColor());
}

QPen DisplayShape::strokePen() const
{
    // A Qt pen of width 0 still draws a thin cosmetic line, so having no stroke takes NoPen.
    if (strokeWidth_ <= 0)
        return Qt::NoPen;
    QPen pen(stroke_.toQColor(), strokeWidth_, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin);
    if (!strokeImage_.isNull())
        pen.setBrush(strokeBrush_);
    return pen;
}

void DisplayShape::refreshStrokeBrush()
{
    if (strokeImage_.isNull())
        return;
    strokeBrush_ = QBrush(tintImage(strokeImage_, stroke_));
    // At image scale 2 the pattern shrinks by half, so 64 image pixels cover 32 units.
    strokeBrush_.setTransform(QTransform::fromScale(1.0 / strokeImageScale_, 1.0 / strokeImageScale_));
}

} // namespace velkor::platform
