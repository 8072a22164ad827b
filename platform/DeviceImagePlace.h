#pragma once

// Where a drawing kept as a device image goes, for drawings under a scale and a shift only (a line, a shape): the
// image is made for the device scale and for where the drawing's origin falls inside a device pixel, and copied 1:1
// at the whole device pixel of that origin, so a move by whole pixels serves it again.

#include <QPaintEngine>
#include <QPainter>
#include <QPointF>
#include <QRect>
#include <QRectF>
#include <QTransform>

#include <cmath>
#include <cstdint>
#include <optional>

namespace velkor::platform {

/// Whether a kept device image copied 1:1 gives the pixels a direct draw would: a raster painter at full opacity
/// that blends over what lies below, under a scale and a shift only.
inline bool copiesAsDrawn(const QPainter& painter)
{
    const QPaintEngine* engine = painter.paintEngine();
    return engine != nullptr && engine->type() == QPaintEngine::Raster && painter.opacity() == 1.0 &&
           painter.compositionMode() == QPainter::CompositionMode_SourceOver &&
           painter.combinedTransform().type() <= QTransform::TxScale;
}

/// What a kept device image depends on: the content, the device scale and the origin's place inside a device pixel.
struct DeviceImageLook
{
    std::uint64_t stamp = 0;
    double scaleX = 0;
    double scaleY = 0;
    double offsetX = -1;
    double offsetY = -1;
    bool operator==(const DeviceImageLook&) const = default;
};

struct DeviceImagePlace
{
    DeviceImageLook look;
    QPointF whole; ///< the whole device pixel of the origin
    QRect area;    ///< the image's pixels, from that pixel: the bounds scaled, a pixel more all round
};

/// The place of a drawing whose local `bounds` are drawn at device scale (sx, sy) with its origin at `origin` in
/// device pixels; none when the image would be empty or larger than `maxSide` on a side.
inline std::optional<DeviceImagePlace> deviceImagePlace(std::uint64_t stamp, double sx, double sy, QPointF origin,
                                                        const QRectF& bounds, int maxSide = 4096)
{
    const QRectF normal = QTransform(sx, 0, 0, sy, 0, 0).mapRect(bounds);
    const int left = int(std::floor(normal.left())) - 1;
    const int top = int(std::floor(normal.top())) - 1;
    const int width = int(std::ceil(normal.right())) + 2 - left;
    const int height = int(std::ceil(normal.bottom())) + 2 - top;
    if (width <= 0 || height <= 0 || width > maxSide || height > maxSide)
        return std::nullopt;
    const QPointF whole(std::floor(origin.x()), std::floor(origin.y()));
    return DeviceImagePlace{
        {stamp, sx, sy, origin.x() - whole.x(), origin.y() - whole.y()}, whole, QRect(left, top, width, height)};
}

} // namespace velkor::platform
