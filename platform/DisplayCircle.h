#pragma once

#include "platform/DisplayShape.h"

namespace velkor::platform {

/// A circle of a given radius around its centre, with fill and stroke.
class DisplayCircle : public DisplayShape
{
public:
    DisplayCircle(DisplayGroup* parent, double x, double y, double radius);

    double radius() const { return radius_; }
    void setRadius(double radius);

protected:
    QPainterPath outline() const override;

private:
    QRectF box() const { return anchor_.box(2 * radius_, 2 * radius_); }

    double radius_;
};

} // namespace velkor::platform
