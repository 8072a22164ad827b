#pragma once

#include <QSemaphore>
#include <QThread>
#include <QThreadPool>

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

} // namespace velkor::platform
