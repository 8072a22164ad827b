#pragma once

#include "platform/BandedDraw.h"

#include <QImage>
#include <QPainter>
#include <QRegion>
#include <QSemaphore>
#include <QThread>
#include <QThreadPool>

#include <algorithm>
#include <utility>

namespace velkor::platform {

/// Runs `paint` (painting into an image of its own) on a thread of Qt's global pool and waits for it. Qt's raster
/// engine hands every blend of more than about 96 spans to that pool in pieces and waits for each; a turned image
/// (a needle) is one such blend per few dozen rows, so drawn on the calling thread it costs a pool wake-up and a
/// wait every few rows. Drawn on a pool thread it is blended there in one go (the engine never hands work from a
/// pool thread to its own pool): one wake-up for the whole drawing, the same pixels. Already on a pool thread it
/// simply runs.
template <typename Paint> void paintOnPoolThread(Paint&& paint)
{
    QThreadPool* pool = QThreadPool::globalInstance();
    if (pool == nullptr || pool->contains(QThread::currentThread())) {
        std::forward<Paint>(paint)();
        return;
    }
    QSemaphore done;
    pool->start([&paint, &done] {
        paint();
        done.release();
    });
    done.acquire();
}

/// Turns `source` of `image` into `sourceBox` under `turn` on the transparent `buffer` without edge antialiasing, in
/// bands of rows on the calling thread: Qt hands a blend of 96 spans or more to its pool, and an unantialiased turn
/// has one span a row. Each band is clipped by a region that also holds the buffer's first and last pixels, so the
/// engine's rasterizer keeps the whole buffer as its bounds, lays out every row exactly as for one draw and only
/// drops the rows outside the band (a clip rectangle alone makes it cut the turned rectangle first, which moves a few
/// pixels). Those two pixels are blended by every band; each is put back afterwards to what its own band made of it.
/// `buffer` is transparent and of Format_ARGB32_Premultiplied.
inline void turnInBands(QImage& buffer, const QTransform& turn, const QRectF& sourceBox, const QImage& image,
                        const QRect& source)
{
    const int width = buffer.width();
    const int height = buffer.height();
    auto* firstPixel = reinterpret_cast<QRgb*>(buffer.bits());
    auto* lastPixel = reinterpret_cast<QRgb*>(buffer.scanLine(height - 1)) + (width - 1);
    QPainter p(&buffer);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    if (height <= kBandRows) {
        p.setTransform(turn);
        p.drawImage(sourceBox, image, source);
        return;
    }
    const QRegion corners = QRegion(0, 0, 1, 1) + QRegion(width - 1, height - 1, 1, 1);
    QRgb firstMade = 0;
    for (int top = 0; top < height; top += kBandRows) {
        const int rows = std::min(kBandRows, height - top);
        if (top + rows == height)
            *lastPixel = 0; // drawn over by the bands before, still transparent for its own
        p.resetTransform();
        p.setClipRegion(QRegion(0, top, width, rows) + corners);
        p.setTransform(turn);
        p.drawImage(sourceBox, image, source);
        if (top == 0)
            firstMade = *firstPixel;
    }
    *firstPixel = firstMade;
}

} // namespace velkor::platform
