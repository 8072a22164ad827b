#pragma once

#include <QRectF>

namespace velkor::platform {

/// Where an object's origin lies in its box: 0 is the left (top) edge, 1 the right (bottom) edge.
struct Anchor
{
    double x = 0.5;
    double y = 0.5;

    /// The object's box of the given size in its own coordinates.
    QRectF box(double width, double height) const { return {-x * width, -y * height, width, height}; }

    friend bool operator==(const Anchor&, const Anchor&) = default;
};

} // namespace velkor::platform
