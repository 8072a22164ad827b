#include "platform/FrameLayer.h"

#include "platform/BandedDraw.h"
#include "platform/DisplayGroup.h"

#include <QGraphicsEffect>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace velkor::platform {
namespace {

bool sameTarget(const FrameTarget& a, const FrameTarget& b)
{
    return a.pixels == b.pixels && a.ratio == b.ratio && a.format == b.format &&
           a.contentToLogical == b.contentToLogical;
}

/// Device pixels to the logical pixels that cover them.
QRegion toLogical(const QRegion& device, double ratio)
{
    if (ratio == 1)
        return device;
    QRegion logical;
    for (const QRect& r : device) {
        const int left = int(std::floor(r.left() / ratio));
        const int top = int(std::floor(r.top() / ratio));
        const int right = int(std::ceil((r.right() + 1) / ratio));
        const int bottom = int(std::ceil((r.bottom() + 1) / ratio));
        logical += QRect(left, top, right - left, bottom - top);
    }
    return logical;
}

std::int64_t area(const QRegion& region)
{
    std::int64_t sum = 0;
    for (const QRect& r : region)
        sum += std::int64_t(r.width()) * r.height();
    return sum;
}

} // namespace

FrameLayer::FrameLayer(DisplayGroup& root) : root_(root)
{}

void FrameLayer::setEnabled(bool on)
{
    enabled_ = on;
    if (!on)
        dropLayer();
}

void FrameLayer::dropLayer()
{
    layer_ = QImage();
    seen_.clear();
}

bool FrameLayer::holds(const DisplayObject* object) const
{
    const auto it = seen_.find(object);
    return it != seen_.end() && it->second.member && it->second.visited == frame_;
}

bool FrameLayer::collect(QGraphicsItem* item, const QRect& clip, const QTransform& toDevice)
{
    for (QGraphicsItem* child : item->childItems()) {
        // As the scene draws: hidden and fully transparent subtrees are skipped.
        if (!child->isVisible() || child->effectiveOpacity() <= 0)
            continue;
        if (child->graphicsEffect() != nullptr && child->graphicsEffect()->isEnabled())
            return false; // an effect draws its subtree as one picture
        auto* object = dynamic_cast<DisplayObject*>(child);
        if (object == nullptr)
            return false; // a native widget in the scene draws its own way
        QRect inner = clip;
        if (child->flags() & QGraphicsItem::ItemClipsChildrenToShape) {
            const QRect box = (child->sceneTransform() * toDevice)
                                  .mapRect(child->boundingRect())
                                  .toAlignedRect()
                                  .adjusted(-1, -1, 1, 1);
            inner = clip.isNull() ? box : (clip & box);
        }
        if (dynamic_cast<DisplayGroup*>(child) == nullptr && !(child->flags() & QGraphicsItem::ItemHasNoContents))
            leaves_.push_back({object, inner});
        if (!collect(child, inner, toDevice))
            return false;
    }
    return true;
}

void FrameLayer::suppress(bool members)
{
    for (const Leaf& leaf : leaves_)
        leaf.object->setPaintSuppressed(seen_[leaf.object].member == members);
}

void FrameLayer::clearSuppression()
{
    for (const Leaf& leaf : leaves_)
        leaf.object->setPaintSuppressed(false);
}

void FrameLayer::beginFrame(const FrameTarget& target, const RenderLayer& render)
{
    pass_ = Pass::Idle;
    leaves_.clear();
    if (!enabled_ || target.pixels.isEmpty() || target.ratio <= 0)
        return;
    ++frame_;
    const QTransform toDevice = target.contentToLogical * QTransform::fromScale(target.ratio, target.ratio);
    if (!collect(&root_, QRect(), toDevice)) {
        leaves_.clear();
        dropLayer();
        return;
    }
    ++stats_.frames;
    const QRect screen(QPoint(0, 0), target.pixels);
    bool full = layer_.isNull() || !sameTarget(target, layerTarget_);
    if (full)
        seen_.clear();

    QRegion dirty;
    std::vector<QRect> liveRects;
    liveRects.reserve(leaves_.size());
    int rank = 0;
    int lastRank = -1;
    int members = 0;
    for (const Leaf& leaf : leaves_) {
        DisplayObject* object = leaf.object;
        const QTransform transform = object->sceneTransform();
        const QRectF bounds = object->paintedRect();
        const double opacity = object->effectiveOpacity();
        const std::uint64_t stamp = object->contentStamp();
        auto [it, added] = seen_.try_emplace(object);
        Seen& s = it->second;
        const bool changed = added || s.stamp != stamp || s.transform != transform || s.bounds != bounds ||
                             s.opacity != opacity || s.clip != leaf.clip;
        if (changed) {
            s.lastChange = frame_;
            s.transform = transform;
            s.bounds = bounds;
            s.opacity = opacity;
            s.stamp = stamp;
            s.clip = leaf.clip;
        }
        // Antialiased edges may reach a pixel past the box.
        QRect rect = (transform * toDevice).mapRect(bounds).toAlignedRect().adjusted(-2, -2, 2, 2) & screen;
        if (!leaf.clip.isNull())
            rect &= leaf.clip;
        const bool quiet = frame_ - s.lastChange >= kQuietFrames;
        const bool overlapsLive =
            std::any_of(liveRects.begin(), liveRects.end(), [&rect](const QRect& r) { return r.intersects(rect); });
        const bool member = quiet && !overlapsLive;
        if (!member && !rect.isEmpty())
            liveRects.push_back(rect);
        if (s.member != member || (member && changed)) {
            if (s.member && s.visited + 1 == frame_)
                dirty += s.rect;
            if (member)
                dirty += rect;
        }
        if (member) {
            // Two objects of the layer that swapped places in the stacking order make it stale as a whole.
            if (s.member && s.visited + 1 == frame_) {
                if (s.rank < lastRank)
                    full = true;
                lastRank = s.rank;
            }
            s.rank = rank++;
            ++members;
        }
        s.member = member;
        s.rect = rect;
        s.visited = frame_;
    }
    // Objects gone from the drawing since the last frame leave their place in the layer.
    for (auto it = seen_.begin(); it != seen_.end();) {
        if (it->second.visited != frame_) {
            if (it->second.member && it->second.visited + 1 == frame_)
                dirty += it->second.rect;
            it = seen_.erase(it);
        } else {
            ++it;
        }
    }
    stats_.members = members;
    stats_.live = int(leaves_.size()) - members;
    stats_.lastRemade = QRegion();

    if (full || area(dirty) * 2 > std::int64_t(screen.width()) * screen.height()) {
        layer_ = QImage(target.pixels, target.format);
        layer_.setDevicePixelRatio(target.ratio);
        layerTarget_ = target;
        pass_ = Pass::Layer;
        suppress(false);
        render(layer_, QRegion());
        ++stats_.fullRebuilds;
        stats_.lastRemade = QRegion(screen);
    } else if (!dirty.isEmpty()) {
        pass_ = Pass::Layer;
        suppress(false);
        render(layer_, toLogical(dirty, target.ratio));
        ++stats_.partialRebuilds;
        stats_.lastRemade = dirty;
    }
    pass_ = Pass::Live;
    suppress(true);
}

void FrameLayer::endFrame()
{
    clearSuppression();
    leaves_.clear();
    pass_ = Pass::Idle;
}

void FrameLayer::drawBackground(QPainter* painter, const QRectF& contentRect) const
{
    if (pass_ != Pass::Live || layer_.isNull()) {
        painter->fillRect(contentRect, Qt::black);
        return;
    }
    const double ratio = layer_.devicePixelRatio();
    // The painter's combined transform ends in device pixels.
    const QRect device = painter->combinedTransform().mapRect(contentRect).toAlignedRect() & layer_.rect();
    if (device.isEmpty())
        return;
    painter->save();
    painter->resetTransform();
    painter->setCompositionMode(QPainter::CompositionMode_Source);
    drawImageInBands(*painter, QPointF(device.left() / ratio, device.top() / ratio), layer_, device);
    painter->restore();
}

} // namespace velkor::platform
