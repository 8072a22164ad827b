/*
 * Clips child objects to a rectangle centred on the origin: the size sets boundingRect(), shape()
 * repeats it, and Qt clips to shape().
 */
#include "platform/DisplayContainer.h"

#include <algorithm>

namespace velkor::platform {

DisplayContainer::DisplayContainer(DisplayGroup* parent, double width, double height)
    : DisplayGroup(parent), width_(std::max(0.0, width)), height_(std::max(0.0, height))
{
    // Undoes the flag the DisplayGroup constructor has just set.
    setFlag(QGraphicsItem::ItemHasNoContents, false);
    setFlag(QGraphicsItem::ItemClipsChildrenToShape);
}

void DisplayContainer::setSize(double width, double height)
{
    prepareGeometryChange();
    width_ = std::max(0.0, width);
    height_ = std::max(0.0, height);
}

QRectF DisplayContainer::boundingRect() const
{
    // A size of 100 by 40 spans -50 to 50 and -20 to 20.
    return {-width_ / 2, -height_ / 2, width_, height_};
}

QPainterPath DisplayContainer::shape() const
{
    QPainterPath path;
    path.addRect(boundingRect());
    return path;
}

} // namespace velkor::platform
