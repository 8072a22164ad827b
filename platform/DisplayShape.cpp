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
    fill_ = c;
    gradient_.reset();
    tint_ = Color{};
    update();
}

void DisplayShape::setFillGradient(const Gradient& gradient)
{
    gradient_ = gradient;
    tint_ = Color{};
    update();
}

void DisplayShape::setFillTint(const Color& tint)
{
    tint_ = tint;
    update();
}

void DisplayShape::setStrokeColor(const Color& c)
{
    stroke_ = c;
    refreshStrokeBrush();
    update();
}

void DisplayShape::setStrokeWidth(double width)
{
    prepareGeometryChange();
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
    update();
    return true;
}

void DisplayShape::setAnchor(double x, double y)
{
    prepareGeometryChange();
    anchor_ = {x, y};
}

QRectF DisplayShape::boundingRect() const
{
    const double m = strokeMargin();
    return outline().boundingRect().adjusted(-m, -m, m, m);
}

void DisplayShape::paint(QPainter* painter, const QStyleOptionGraphicsItem*, QWidget*)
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
