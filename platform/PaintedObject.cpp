/*
 * Draws a display object through a stored callback, with setters that report each change of box or
 * drawing.
 */
#include "platform/PaintedObject.h"

#include "platform/DisplayGroup.h"

namespace velkor::platform {

PaintedObject::PaintedObject(DisplayGroup* parent, const QRectF& bounds, PaintFn paint)
    : DisplayObject(parent), bounds_(bounds), paint_(std::move(paint))
{}

void PaintedObject::setBounds(const QRectF& bounds)
{
    // Qt needs this call while boundingRect() still returns the old box.
    prepareGeometryChange();
    contentChanged();
    bounds_ = bounds;
}

void PaintedObject::setPaint(PaintFn paint)
{
    paint_ = std::move(paint);
    contentChanged();
}

void PaintedObject::draw(QPainter* painter)
{
    if (paint_)
        paint_(*painter, bounds_);
}

} // namespace velkor::platform
