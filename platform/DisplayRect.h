#pragma once

#include "platform/DisplayShape.h"

namespace velkor::platform {

/// A rectangle of a given size around its anchor (the centre unless moved), with fill and stroke.
class DisplayRect : public DisplayShape
{
public:
    DisplayRect(DisplayGroup* parent, double x, double y, double width, double height);

    double width() const { return width_; }
    double height() const { return height_; }
    void setSize(double width, double height);
    void setWidth(double width) { setSize(width, height_); }
    void setHeight(double height) { setSize(width_, height); }

    /// The rectangle without its stroke, in its own coordinates.
    QRectF box() const { return anchor_.box(width_, height_); }

protected:
    QPainterPath outline() const override;

private:
    double width_;
    double height_;
};

} // namespace velkor::platform
