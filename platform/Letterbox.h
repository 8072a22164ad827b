#pragma once

#include <QPointF>
#include <QSizeF>

namespace velkor::platform {

/// How the logical canvas sits on the screen: scaled uniformly to fit, centred, and the rest of the
/// screen lying outside the canvas at negative or larger-than-canvas content coordinates.
struct Letterbox
{
    /// Screen pixels per content unit.
    double scale = 1;
    /// Content position of the screen's top-left corner: zero or negative, on a whole screen pixel.
    QPointF screenOrigin;
    /// The whole screen in content units (at least the canvas size).
    QSizeF actualContentSize;

    /// Computes the fit of `canvas` (content units) into `screen` (pixels). An empty screen gives scale 1
    /// and the canvas itself.
    static Letterbox fit(const QSizeF& screen, const QSizeF& canvas);
};

} // namespace velkor::platform
