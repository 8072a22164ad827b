#pragma once

#include "platform/DisplayObject.h"

#include <QPainter>

namespace velkor::platform {

/// A leaf that draws itself with a callback inside fixed bounds (in its own coordinates, around its origin).
/// It takes touches inside its bounds. For one-off drawings, test scenes and tools. A drawing that changes is given
/// again with setPaint(): the stage's frame layer keeps showing the last drawing of an unchanged object.
class PaintedObject : public DisplayObject
{
public:
    using PaintFn = std::function<void(QPainter&, const QRectF& bounds)>;

    PaintedObject(DisplayGroup* parent, const QRectF& bounds, PaintFn paint = {});

    void setBounds(const QRectF& bounds);
    void setPaint(PaintFn paint);

    QRectF boundingRect() const override { return bounds_; }

protected:
    void draw(QPainter* painter) override;

private:
    QRectF bounds_;
    PaintFn paint_;
};

} // namespace velkor::platform
