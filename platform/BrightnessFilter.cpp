#include "platform/BrightnessFilter.h"

#include "platform/DisplayObject.h"

#include <QPainter>

#include <algorithm>
#include <bit>
#include <vector>

namespace velkor::platform {

namespace {

int addFor(double intensity)
{
    return int(std::clamp(intensity, -1.0, 1.0) * 255);
}

/// `source` (premultiplied) with `add` (scaled by each pixel's coverage) added to every channel, written into a new
/// image: the source, often still held by the pixmap it came from, is read and never copied.
QImage shiftChannels(const QImage& source, int add)
{
    // table[a * 256 + c]: channel c of a pixel with alpha a after the shift (premultiplied channels stay within
    // 0..alpha; the change scales with the pixel's coverage).
    std::vector<std::uint8_t> table(256 * 256);
    for (int a = 0; a < 256; ++a) {
        const int delta = add * a / 255;
        for (int c = 0; c < 256; ++c)
            table[std::size_t(a * 256 + c)] = std::uint8_t(std::clamp(c + delta, 0, a));
    }
    const std::uint8_t* opaque = table.data() + 255 * 256;
    const int width = source.width();
    const int height = source.height();
    QImage image(source.size(), QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(source.devicePixelRatio());
    for (int y = 0; y < height; ++y) {
        const auto* from = reinterpret_cast<const QRgb*>(source.constScanLine(y));
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < width; ++x) {
            const QRgb p = from[x];
            const unsigned a = qAlpha(p);
            if (a == 255) {
                line[x] = qRgba(opaque[qRed(p)], opaque[qGreen(p)], opaque[qBlue(p)], 255);
            } else if (a != 0) {
                const std::uint8_t* row = table.data() + a * 256;
                line[x] = qRgba(row[qRed(p)], row[qGreen(p)], row[qBlue(p)], int(a));
            } else {
                line[x] = 0;
            }
        }
    }
    return image;
}

} // namespace

BrightnessFilter* BrightnessFilter::apply(DisplayObject& object, double intensity)
{
    auto* filter = new BrightnessFilter(object, intensity);
    object.setGraphicsEffect(filter);
    return filter;
}

BrightnessFilter::BrightnessFilter(DisplayObject& object, double intensity)
    : object_(&object), intensity_(std::clamp(intensity, -1.0, 1.0))
{}

void BrightnessFilter::setIntensity(double intensity)
{
    intensity = std::clamp(intensity, -1.0, 1.0);
    if (intensity == intensity_)
        return;
    intensity_ = intensity;
    update();
}

QImage BrightnessFilter::filtered(const QImage& image, double intensity)
{
    const QImage premultiplied = image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    const int add = addFor(intensity);
    return add != 0 ? shiftChannels(premultiplied, add) : premultiplied;
}

void BrightnessFilter::draw(QPainter* painter)
{
    // The frame layer holds the object's picture: nothing to draw, or only inside the clip it gives. The object and
    // its children are drawn whole into the filter's source; the clip applies to what the filter puts on screen.
    if (object_->isPaintSuppressed())
        return;
    const QRegion* clip = object_->paintClip();
    if (clip == nullptr) {
        drawFiltered(painter);
        return;
    }
    object_->setPaintClip(nullptr);
    painter->save();
    const QTransform world = painter->worldTransform();
    painter->setWorldTransform(QTransform());
    painter->setClipRegion(*clip, Qt::IntersectClip);
    painter->setWorldTransform(world);
    drawFiltered(painter);
    painter->restore();
    object_->setPaintClip(clip);
}

void BrightnessFilter::drawFiltered(QPainter* painter)
{
    if (intensity_ == 0) {
        drawSource(painter);
        return;
    }
    const int add = addFor(intensity_);
    std::vector<std::uint64_t> state;
    if (object_->childItems().isEmpty()) {
        const QTransform t = painter->combinedTransform();
        const QPaintDevice* device = painter->device();
        state = {object_->contentStamp(), std::uint64_t(device != nullptr ? device->width() : 0),
                 std::uint64_t(device != nullptr ? device->height() : 0),
                 std::bit_cast<std::uint64_t>(device != nullptr ? device->devicePixelRatio() : 1.0),
                 std::bit_cast<std::uint64_t>(painter->opacity())};
        for (const double v : {t.m11(), t.m12(), t.m13(), t.m21(), t.m22(), t.m23(), t.m31(), t.m32(), t.m33()})
            state.push_back(std::bit_cast<std::uint64_t>(v));
    }
    Cached* hit = nullptr;
    if (!state.empty()) {
        for (Cached& c : cache_)
            if (!c.image.isNull() && c.add == add && c.state == state)
                hit = &c;
    }
    if (hit == nullptr) {
        QPoint offset;
        const QPixmap source =
            sourcePixmap(Qt::DeviceCoordinates, &offset, QGraphicsEffect::PadToEffectiveBoundingRect);
        if (source.isNull())
            return;
        const qint64 key = source.cacheKey();
        for (Cached& c : cache_)
            if (!c.image.isNull() && c.sourceKey == key && c.add == add && c.size == source.size() &&
                c.offset == offset)
                hit = &c;
        if (hit == nullptr) {
            // Replace the entry used longest ago.
            hit = &*std::min_element(cache_.begin(), cache_.end(),
                                     [](const Cached& l, const Cached& r) { return l.used < r.used; });
            hit->sourceKey = key;
            hit->add = add;
            hit->size = source.size();
            hit->offset = offset;
            hit->image = filtered(source.toImage(), intensity_);
        }
        hit->state = std::move(state);
    }
    hit->used = ++useCount_;
    painter->save();
    painter->setWorldTransform(QTransform());
    painter->setOpacity(1); // the source is drawn at the object's opacity already
    painter->drawImage(hit->offset, hit->image);
    painter->restore();
}

} // namespace velkor::platform
