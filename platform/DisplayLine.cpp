#include "platform/DisplayLine.h"

#include <QPainter>
#include <QPainterPathStroker>

namespace velkor::platform {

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

void DisplayLine::draw(QPainter* painter)
{
    QPen pen = strokePen();
    if (pen.style() == Qt::NoPen)
        return;
    pen.setCapStyle(Qt::RoundCap);
    pen.setJoinStyle(Qt::RoundJoin);
    painter->setRenderHint(QPainter::Antialiasing);
    painter->setPen(pen);
    painter->setBrush(Qt::NoBrush);
    painter->drawPolyline(points_.data(), int(points_.size()));
}

} // namespace velkor::platform
