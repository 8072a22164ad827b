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

/// Rows of a band of a filtered draw whose edges cut pixels (an antialiased one): up to three spans a row (a partly
/// covered pixel each side of a covered run) stay under the 96 spans of one blend that Qt hands to its pool.
inline constexpr int kEdgedBandRows = 31;

/// Turns `source` of `image` into `sourceBox` under `turn` on the transparent `buffer`, in bands of rows on the
/// calling thread: Qt hands a blend of 96 spans or more to its pool. An unantialiased turn has one span a row; an
/// `antialiased` one is only drawn here when its rows have at most three spans each (a quarter turn, its edges along
/// the rows and columns), in shorter bands. Each band is clipped by a region that also holds the buffer's first and
/// last pixels, so the engine's rasterizer keeps the whole buffer as its bounds, lays out every row exactly as for
/// one draw and only drops the rows outside the band (a clip rectangle alone makes it cut the turned rectangle first,
/// which moves a few pixels). Those two pixels are blended by every band; each is put back afterwards to what its own
/// band made of it. `buffer` is transparent and of Format_ARGB32_Premultiplied.
inline void turnInBands(QImage& buffer, const QTransform& turn, const QRectF& sourceBox, const QImage& image,
                        const QRect& source, bool antialiased = false)
{
    const int width = buffer.width();
    const int height = buffer.height();
    auto* firstPixel = reinterpret_cast<QRgb*>(buffer.bits());
    auto* lastPixel = reinterpret_cast<QRgb*>(buffer.scanLine(height - 1)) + (width - 1);
    const int bandRows = antialiased ? kEdgedBandRows : kBandRows;
    QPainter p(&buffer);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    p.setRenderHint(QPainter::Antialiasing, antialiased);
    if (height <= bandRows) {
        p.setTransform(turn);
        p.drawImage(sourceBox, image, source);
        return;
    }
    const QRegion corners = QRegion(0, 0, 1, 1) + QRegion(width - 1, height - 1, 1, 1);
    QRgb firstMade = 0;
    for (int top = 0; top < height; top += bandRows) {
        const int rows = std::min(bandRows, height - top);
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
