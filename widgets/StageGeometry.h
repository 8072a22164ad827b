#pragma once

#include <QPointF>

namespace velkor::widgets {

/// The usable stage rectangle in content units, as the frame computes it at start: its left and top origin
/// (0 or negative) and its size (960 x 640 on the reference landscape screen). Every scene's view is centred on
/// it, and the touch controls hit-test and place themselves in coordinates centred on it.
struct StageGeometry
{
    double left = 0;
    double top = 0;
    double width = 960;
    double height = 640;

    double halfWidth() const { return width / 2; }
    double halfHeight() const { return height / 2; }

    /// Where a scene centres its group, in content units.
    QPointF centre() const { return {halfWidth() + left, halfHeight() + top}; }
    /// A touch's content position in stage-centred coordinates.
    QPointF centred(double x, double y) const { return QPointF(x, y) - centre(); }
};

} // namespace velkor::widgets
