/*
 * Keeps a rectangle's width and height, never below zero, and hands them as a path to the base
 * class, which fills and strokes it.
 */
#include "platform/DisplayRect.h"

#include <QPainterPath>

#include <algorithm>

namespace velkor::platform {

DisplayRect::DisplayRect(DisplayGroup* parent, double x, double y, double width, double height)
    : DisplayShape(parent), width_(std::max(0.0, width)), height_(std::max(0.0, height))
{
    setPosition(x, y);
}

void DisplayRect::setSize(double width, double height)
{
    if (std::max(0.0, width) == width_ && std::max(0.0, height) == height_)
        return;
    // Must come before the sizes change, while boundingRect() still gives the box the scene knows.
    prepareGeometryChange();
    contentChanged();
    width_ = std::max(0.0, width);
    height_ = std::max(0.0, height);
}

QPainterPath DisplayRect::outline() const
{
    QPainterPath path;
    path.addRect(box());
    return path;
}

} // namespace velkor::platform
