#include "platform/DisplayRect.h"

#include <QPainter>

#include <algorithm>

namespace velkor::platform {

DisplayRect::DisplayRect(DisplayGroup* parent, double x, double y, double width, double height)
    : DisplayShape(parent), width_(std::max(0.0, width)), height_(std::max(0.0, height))
{
    setPosition(x, y);
}

void DisplayRect::setSize(double width, double height)
{
    prepareGeometryChange();
    width_ = std::max(0.0, width);
    height_ = std::max(0.0, height);
}

QRectF DisplayRect::boundingRect() const
{
    const double m = strokeMargin();
    return box().adjusted(-m, -m, m, m);
}

QPainterPath DisplayRect::shape() const
{
    QPainterPath path;
    path.addRect(box());
    return path;
}

void DisplayRect::paint(QPainter* painter, const QStyleOptionGraphicsItem*, QWidget*)
{
    painter->setRenderHint(QPainter::Antialiasing);
    painter->setBrush(fillBrush(box()));
    painter->setPen(strokePen());
    painter->drawRect(box());
}

} // namespace velkor::platform
