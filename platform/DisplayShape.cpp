#include "platform/DisplayShape.h"

#include "platform/DisplayContext.h"
#include "platform/ImageTint.h"

#include <QBrush>
#include <QPainter>

#include <algorithm>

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
    refreshStrokeBrush();
    contentChanged();
}

void DisplayShape::setStrokeWidth(double width)
{
    if (std::max(0.0, width) == strokeWidth_)
        return;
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
    const double m = strokeMargin();
    return outline().boundingRect().adjusted(-m, -m, m, m);
}

void DisplayShape::draw(QPainter* painter)
{
    const QPainterPath path = outline();
    painter->setRenderHint(QPainter::Antialiasing);
    painter->setBrush(fillBrush(path.boundingRect()));
    painter->setPen(strokePen());
    painter->drawPath(path);
}

QBrush DisplayShape::fillBrush(const QRectF& box) const
{
    if (gradient_)
        return QBrush(gradient_->toQGradient(box, tint_));
    return QBrush(fill_.toQColor());
}

QPen DisplayShape::strokePen() const
{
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
    strokeBrush_.setTransform(QTransform::fromScale(1.0 / strokeImageScale_, 1.0 / strokeImageScale_));
}

} // namespace velkor::platform
