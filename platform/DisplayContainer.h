#pragma once

#include "platform/DisplayGroup.h"

namespace velkor::platform {

/// A group that shows its children only inside its own rectangle, centred on its position.
class DisplayContainer : public DisplayGroup
{
public:
    DisplayContainer(DisplayGroup* parent, double width, double height);

    double width() const { return width_; }
    double height() const { return height_; }
    void setSize(double width, double height);

    QRectF boundingRect() const override;
    QPainterPath shape() const override;

private:
    double width_;
    double height_;
};

} // namespace velkor::platform
