#pragma once

#include <QImage>
#include <QPainter>

namespace velkor::platform {

/// Qt's raster engine hands any blend taller than about 96 rows to its thread pool and waits for it; for the small
/// images of a dashboard that wake-up costs more than the blend. Drawing in bands of fewer rows keeps the work on
/// the calling thread; every pixel is blended exactly as in one draw.
inline constexpr int kBandRows = 64;

/// Draws `source` of `image` 1:1 with its top left at the logical point `at` (the image's pixel ratio applies).
inline void drawImageInBands(QPainter& painter, const QPointF& at, const QImage& image, const QRect& source)
{
    const double ratio = image.devicePixelRatio();
    for (int top = source.top(); top <= source.bottom(); top += kBandRows) {
        const int rows = std::min(kBandRows, source.bottom() + 1 - top);
        const QRect band(source.left(), top, source.width(), rows);
        painter.drawImage(QRectF(at.x(), at.y() + (top - source.top()) / ratio, source.width() / ratio, rows / ratio),
                          image, band);
    }
}

} // namespace velkor::platform
