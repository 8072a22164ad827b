#pragma once

#include "platform/Color.h"

#include <QImage>
#include <QRect>
#include <QSize>

#include <cstdint>
#include <vector>

namespace velkor::platform {

/// The device copies made of one loaded picture, shared by every image drawn from it: many small images showing the
/// same artwork at the same size and tint (a track map's car markers, which all change size with the zoom) are
/// scaled once per size instead of once each, and those turned alike (the markers of a map that turns with the car)
/// are turned once per frame instead of once each. Only small copies are kept, within a budget of pixels, the least
/// recently used replaced: a bar's artwork shown at a new height on every update keeps one small copy per height
/// instead of scaling again each time.
class ScaledCopies
{
public:
    struct Key
    {
        QRect source;
        Color tint;
        QSize size;
        double ratio = 1; ///< the device pixel ratio the copy carries
        bool mirrorX = false;
        bool mirrorY = false;
        /// A turned copy: the image's box in its own units and the linear part of its transform to the device
        /// (m11, m12, m21, m22), which together make every pixel of it; empty and zero for a straight copy.
        QRectF box;
        double turn[4] = {0, 0, 0, 0};
        bool operator==(const Key&) const = default;
        bool turned() const { return turn[1] != 0 || turn[2] != 0; }
    };
    struct Copy
    {
        QImage image;
        QRect visible; ///< the pixels that are not fully transparent
        QPoint offset; ///< where a turned copy starts inside the device box of the whole image
    };

    /// Copies larger than this many pixels are not kept (a full-screen picture is drawn by one image).
    static constexpr int kMaxPixels = 256 * 256;
    /// The pixels the copies of one picture hold together (4 MiB): sixteen of the largest, or many small ones.
    static constexpr qint64 kBudgetPixels = 16 * qint64(kMaxPixels);
    /// However small, no more copies than this (a lookup walks them).
    static constexpr std::size_t kMaxCopies = 256;
    /// Turned copies kept at most: a view turning on every frame makes a new one each frame and seldom turns back.
    static constexpr std::size_t kMaxTurnedCopies = 8;

    static bool keeps(const QSize& size) { return qint64(size.width()) * size.height() <= kMaxPixels; }
    const Copy* find(const Key& key);
    void put(const Key& key, Copy copy);
    std::size_t size() const { return entries_.size(); }
    /// The pixels of the copies kept.
    qint64 pixels() const { return pixels_; }

private:
    struct Entry
    {
        Key key;
        Copy copy;
        std::uint64_t used = 0;
    };
    static qint64 pixelsOf(const Copy& copy) { return qint64(copy.image.width()) * copy.image.height(); }
    /// Drops the least recently used of the copies for which `among` is true.
    template <typename Among> void dropOldest(Among among);
    /// The entry kept under `key`, marked as just used; null when there is none.
    Entry* entryOf(const Key& key);

    std::vector<Entry> entries_;
    qint64 pixels_ = 0;
    std::uint64_t clock_ = 0;
};

} // namespace velkor::platform
