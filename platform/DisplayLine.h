#pragma once

#include "platform/DisplayShape.h"

#include <QPointF>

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

protected:
    void draw(QPainter* painter) override;

private:
    void extendBounds(const QPointF& p);

    QPointF origin_; ///< the first point in the parent's coordinates when the line was made
    std::vector<QPointF> points_;
    QRectF bounds_; ///< of the points, grown as they come
};

} // namespace velkor::platform
