/*
 * Keeps a circle's radius at zero or more and gives its outline as an ellipse filling the anchored
 * box.
 */
#include "platform/DisplayCircle.h"

#include <QPainterPath>

#include <algorithm>

namespace velkor::platform {

DisplayCircle::DisplayCircle(DisplayGroup* parent, double x, double y, double radius)
    : DisplayShape(parent), radius_(std::max(0.0, radius))
{
    setPosition(x, y);
    setShapeImagesEnabled(true);
}

void DisplayCircle::setRadius(double radius)
{
    if (std::max(0.0, radius) == radius_)
        return;
    // Qt must be told before radius_ changes, while the old bounds still hold.
    prepareGeometryChange();
    contentChanged();
    radius_ = std::max(0.0, radius);
}

QPainterPath DisplayCircle::outline() const
{
    QPainterPath path;
    path.addEllipse(box());
    return path;
}

} // namespace velkor::platform
