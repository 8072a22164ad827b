#include "platform/DisplayCircle.h"

#include <QPainter>

#include <algorithm>

namespace velkor::platform {

DisplayCircle::DisplayCircle(DisplayGroup* parent, double x, double y, double radius)
    : DisplayShape(parent), radius_(std::max(0.0, radius))
{
    setPosition(x, y);
}

void DisplayCircle::setRadius(double radius)
{
    prepareGeometryChange();
    radius_ = std::max(0.0, radius);
}

QRectF DisplayCircle::boundingRect() const
{
    const double m = strokeMargin();
    return box().adjusted(-m, -m, m, m);
}

QPainterPath DisplayCircle::shape() const
{
    QPainterPath path;
    path.addEllipse(box());
    return path;
}

void DisplayCircle::paint(QPainter* painter, const QStyleOptionGraphicsItem*, QWidget*)
{
    painter->setRenderHint(QPainter::Antialiasing);
    painter->setBrush(fillBrush(box()));
    painter->setPen(strokePen());
    painter->drawEllipse(box());
}

} // namespace velkor::platform
