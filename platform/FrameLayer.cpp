#include "platform/FrameLayer.h"

#include "platform/BrightnessFilter.h"
#include "platform/DisplayGroup.h"
#include "platform/PoolBatch.h"

#include <QGraphicsEffect>
#include <QPainter>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdlib>

namespace velkor::platform {
namespace {

bool sameTarget(const FrameTarget& a, const FrameTarget& b)
{
    return a.pixels == b.pixels && a.ratio == b.ratio && a.format == b.format &&
           a.contentToLogical == b.contentToLogical;
}

/// A layer for `target`: laid out in memory as the device is where that is known, so that each row of the device and
/// the row of the layer under it start at the same place in a memory page. The frame copies rows of the layer onto
/// the device; rows that start at different places in their pages copy up to twice as slowly (a heap that frames
/// of other sizes left behind puts a new image anywhere).
QImage makeLayerImage(const FrameTarget& target)
{
    constexpr std::size_t kPage = 4096;
    const qsizetype natural = qsizetype(target.pixels.width()) * 4;
    const bool fourBytes = QImage::toPixelFormat(target.format).bitsPerPixel() == 32;
    if (!fourBytes || target.pageOffset < 0 || target.pageOffset >= int(kPage) || target.bytesPerLine < natural ||
        target.bytesPerLine % 4 != 0 || target.pixels.height() <= 0)
        return QImage(target.pixels, target.format);
    const std::size_t bytes = std::size_t(target.bytesPerLine) * std::size_t(target.pixels.height());
    auto* raw = static_cast<uchar*>(std::malloc(bytes + kPage));
    if (raw == nullptr)
        return QImage(target.pixels, target.format);
    const std::size_t shift = (std::size_t(target.pageOffset) + kPage - std::uintptr_t(raw) % kPage) % kPage;
    return QImage(
        raw + shift, target.pixels.width(), target.pixels.height(), target.bytesPerLine, target.format,
        [](void* memory) { std::free(memory); }, raw);
}

/// Device pixels to the logical pixels that cover them, `margin` logical pixels wider on each side.
QRegion toLogical(const QRegion& device, double ratio, int margin = 0)
{
    if (ratio == 1 && margin == 0)
        return device;
    QRegion logical;
    for (const QRect& r : device) {
        const int left = int(std::floor(r.left() / ratio)) - margin;
        const int top = int(std::floor(r.top() / ratio)) - margin;
        const int right = int(std::ceil((r.right() + 1) / ratio)) + margin;
        const int bottom = int(std::ceil((r.bottom() + 1) / ratio)) + margin;
        logical += QRect(left, top, right - left, bottom - top);
    }
    return logical;
}

/// Logical pixels to the device pixels they may cover.
QRegion logicalToDevice(const QRegion& logical, double ratio)
{
    if (ratio == 1)
        return logical;
    QRegion device;
    for (const QRect& r : logical) {
        const int left = int(std::floor(r.left() * ratio));
        const int top = int(std::floor(r.top() * ratio));
        const int right = int(std::ceil((r.right() + 1) * ratio));
        const int bottom = int(std::ceil((r.bottom() + 1) * ratio));
        device += QRect(left, top, right - left, bottom - top);
    }
    return device;
}

std::int64_t area(const QRegion& region)
{
    std::int64_t sum = 0;
    for (const QRect& r : region)
        sum += std::int64_t(r.width()) * r.height();
    return sum;
}

void pushTransform(std::vector<std::uint64_t>& out, const QTransform& t)
{
    for (const double v : {t.m11(), t.m12(), t.m13(), t.m21(), t.m22(), t.m23(), t.m31(), t.m32(), t.m33()})
        out.push_back(std::bit_cast<std::uint64_t>(v));
}

/// The state of everything a filtered item draws below it: each child's place, opacity, visibility, stacking and
/// content. False when a child draws something whose changes the layer cannot see.
bool childStates(const QGraphicsItem* item, std::vector<std::uint64_t>& out)
{
    for (const QGraphicsItem* child : item->childItems()) {
        const auto* object = dynamic_cast<const DisplayObject*>(child);
        if (object == nullptr || child->graphicsEffect() != nullptr)
            return false;
        out.push_back(reinterpret_cast<std::uintptr_t>(child));
        out.push_back(object->contentStamp());
        out.push_back(child->isVisible() ? 1 : 0);
        if (!child->isVisible())
            continue;
        out.push_back(std::bit_cast<std::uint64_t>(child->opacity()));
        out.push_back(std::uint64_t(child->flags() & QGraphicsItem::ItemClipsChildrenToShape));
        pushTransform(out, child->transform());
        out.push_back(std::bit_cast<std::uint64_t>(child->pos().x()));
        out.push_back(std::bit_cast<std::uint64_t>(child->pos().y()));
        if (!childStates(child, out))
            return false;
        out.push_back(~std::uint64_t(0)); // the end of this child's children
    }
    return true;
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
    tiles_.clear();
    seen_.clear();
    gone_.clear();
    kept_.clear();
    stale_.clear();
}

bool FrameLayer::holds(const DisplayObject* object) const
{
    const auto it = seen_.find(object);
    return it != seen_.end() && it->second.member && !it->second.covering && it->second.visited == frame_;
}

bool FrameLayer::collect(QGraphicsItem* item, const QRect& clip, const QTransform& toDevice)
{
    for (QGraphicsItem* child : item->childItems()) {
        // As the scene draws: hidden and fully transparent subtrees are skipped.
        if (!child->isVisible() || child->effectiveOpacity() <= 0)
            continue;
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
        if (QGraphicsEffect* effect = child->graphicsEffect(); effect != nullptr && effect->isEnabled()) {
            // An effect draws its subtree as one picture: held whole where the layer can tell its state.
            const auto* filter = dynamic_cast<const BrightnessFilter*>(effect);
            if (filter == nullptr || !filter->drawsFor(*object))
                return false;
            Leaf leaf{object, inner, true, {std::bit_cast<std::uint64_t>(filter->intensity())}, {}};
            if (!childStates(child, leaf.state))
                return false;
            const QRectF own = (child->flags() & QGraphicsItem::ItemHasNoContents) ? QRectF() : object->paintedRect();
            leaf.bounds = own | child->childrenBoundingRect();
            leaves_.push_back(std::move(leaf));
            continue;
        }
        if (dynamic_cast<DisplayGroup*>(child) == nullptr && !(child->flags() & QGraphicsItem::ItemHasNoContents))
            leaves_.push_back({object, inner, false, {}, {}});
        if (!collect(child, inner, toDevice))
            return false;
    }
    return true;
}

void FrameLayer::paintMembersOnly()
{
    for (const Leaf& leaf : leaves_) {
        leaf.object->setPaintClip(nullptr);
        leaf.object->setPaintSuppressed(!seen_[leaf.object].member);
    }
}

void FrameLayer::paintLiveAndRedrawn()
{
    for (const Leaf& leaf : leaves_) {
        const Seen& s = seen_[leaf.object];
        const bool again = s.member && !redrawnDevice_.isEmpty() && redrawnDevice_.intersects(s.rect);
        leaf.object->setPaintSuppressed(s.member && !again);
        leaf.object->setPaintClip(again ? &redrawn_ : nullptr);
    }
}

void FrameLayer::clearSuppression()
{
    for (const Leaf& leaf : leaves_) {
        leaf.object->setPaintSuppressed(false);
        leaf.object->setPaintClip(nullptr);
    }
}

bool FrameLayer::sameState(const Seen& s, const Leaf& leaf, const Now& now)
{
    return s.stamp == now.stamp && s.transform == now.transform && s.bounds == now.bounds && s.opacity == now.opacity &&
           s.clip == leaf.clip && s.unit == leaf.state;
}

// Memory: at most kKeptLayers device-size images (the one in use included; 3 x 8.3 MB at 1920 x 1080), the states
// of the objects each holds, and the remembered states of objects out of the drawing (dropped after kRememberFrames
// frames, all of them past 8192).
void FrameLayer::keepLayer(Kept&& layer)
{
    if (kept_.size() + 1 < kKeptLayers) {
        kept_.push_back(std::move(layer));
        return;
    }
    if (kept_.empty())
        return;
    auto oldest =
        std::min_element(kept_.begin(), kept_.end(), [](const Kept& a, const Kept& b) { return a.used < b.used; });
    *oldest = std::move(layer);
}

void FrameLayer::pickKeptLayer(const std::vector<Now>& now, const QRect& screen)
{
    stale_.clear();
    std::unordered_map<const DisplayObject*, std::size_t> index;
    index.reserve(leaves_.size());
    for (std::size_t i = 0; i < leaves_.size(); ++i)
        index.emplace(leaves_[i].object, i);
    // A layer scores the pixels of its objects that are drawn as it holds them, less those that are not.
    const auto score = [&](const DisplayObject* object, const Seen& s) {
        const std::int64_t pixels = std::int64_t(s.rect.width()) * s.rect.height();
        const auto it = index.find(object);
        return it != index.end() && sameState(s, leaves_[it->second], now[it->second]) ? pixels : -pixels;
    };
    std::int64_t inUse = 0;
    std::int64_t lost = 0;
    for (const auto& [object, s] : seen_) {
        if (s.member && s.visited + 1 == frame_) {
            const std::int64_t v = score(object, s);
            inUse += v;
            lost += v < 0 ? -v : 0;
        }
    }
    Kept* pick = nullptr;
    std::int64_t best = inUse;
    for (Kept& k : kept_) {
        std::int64_t v = 0;
        for (const auto& [object, s] : k.members)
            v += score(object, s);
        if (v > best) {
            best = v;
            pick = &k;
        }
    }
    const auto members = [this] {
        std::unordered_map<const DisplayObject*, Seen> held;
        for (const auto& [object, s] : seen_)
            if (s.member && s.visited + 1 == frame_)
                held.emplace(object, s);
        return held;
    };
    if (pick == nullptr) {
        // Most of the layer in use is about to be made again: it is kept as it was.
        if (lost * 2 > std::int64_t(screen.width()) * screen.height())
            stale_ = members();
        return;
    }
    Kept inUseLayer{std::move(layer_), std::move(tiles_), members(), frame_};
    layer_ = std::move(pick->image);
    tiles_ = std::move(pick->tiles);
    for (auto& entry : seen_)
        entry.second.member = false; // not in the image taken up
    for (const auto& [object, s] : pick->members) {
        Seen& t = seen_[object];
        const int waitSteps = t.waitSteps; // how the object has behaved lately, not when that layer was made
        t = s;
        t.waitSteps = waitSteps;
        t.member = true;
        t.visited = frame_ - 1; // held by the layer as of the last frame
        gone_.erase(object);
    }
    *pick = std::move(inUseLayer);
    ++stats_.reused;
}

void FrameLayer::beginFrame(const FrameTarget& target, const RenderLayer& render)
{
    pass_ = Pass::Idle;
    leaves_.clear();
    redrawn_ = QRegion();
    redrawnDevice_ = QRegion();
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
    std::vector<Now> now(leaves_.size());
    for (std::size_t i = 0; i < leaves_.size(); ++i) {
        const Leaf& leaf = leaves_[i];
        Now& n = now[i];
        n.transform = leaf.object->sceneTransform();
        n.bounds = leaf.unit ? leaf.bounds : leaf.object->paintedRect();
        n.opacity = leaf.object->effectiveOpacity();
        n.stamp = leaf.object->contentStamp();
        // Antialiased edges may reach a pixel past the box.
        n.rect = (n.transform * toDevice).mapRect(n.bounds).toAlignedRect().adjusted(-2, -2, 2, 2) & screen;
        if (!leaf.clip.isNull())
            n.rect &= leaf.clip;
    }
    // What the frame's objects make ahead of their drawing (a turned image's new copy) goes to Qt's pool in one go.
    {
        PoolBatch batch;
        for (std::size_t i = 0; i < leaves_.size(); ++i) {
            if (!now[i].rect.isEmpty())
                leaves_[i].object->prepareFrame(now[i].transform * toDevice, target.ratio, batch);
        }
        stats_.madeAhead = int(batch.size());
        batch.run();
    }
    if (full) {
        seen_.clear();
        gone_.clear();
        kept_.clear();
        stale_.clear();
    } else {
        pickKeptLayer(now, screen);
    }
    if (frame_ % 256 == 0 || gone_.size() > 8192) {
        for (auto it = gone_.begin(); it != gone_.end();)
            it = it->second.visited + kRememberFrames < frame_ || gone_.size() > 8192 ? gone_.erase(it) : std::next(it);
    }

    QRegion dirty;
    QRegion covered; // device pixels where an object of the layer lies over one drawn live
    std::vector<QRect> liveRects;
    liveRects.reserve(leaves_.size());
    QRect liveBounds;
    int rank = 0;
    int lastRank = -1;
    int members = 0;
    int covering = 0;
    for (std::size_t i = 0; i < leaves_.size(); ++i) {
        const Leaf& leaf = leaves_[i];
        DisplayObject* object = leaf.object;
        const Now& n = now[i];
        auto [it, added] = seen_.try_emplace(object);
        Seen& s = it->second;
        if (added) {
            // Shown again: as it was when it left, it is as quiet as it was then.
            if (const auto was = gone_.find(object); was != gone_.end()) {
                s = std::move(was->second);
                s.member = false;
                gone_.erase(was);
                added = !sameState(s, leaf, n);
            }
        }
        const bool changed = added || !sameState(s, leaf, n);
        if (changed) {
            if (s.member && s.visited + 1 == frame_) {
                // Leaving the layer: a short stay makes the next wait longer, a long one makes it shorter.
                const std::uint64_t waited = kQuietFrames << s.waitSteps;
                const std::uint64_t stayed = frame_ - s.joined;
                if (stayed < waited)
                    s.waitSteps = std::min(s.waitSteps + 1, kMostWaitSteps);
                else if (stayed >= 2 * waited)
                    s.waitSteps = std::max(s.waitSteps - 1, 0);
            }
            s.lastChange = frame_;
            s.transform = n.transform;
            s.bounds = n.bounds;
            s.opacity = n.opacity;
            s.stamp = n.stamp;
            s.clip = leaf.clip;
            s.unit = leaf.state;
        }
        const QRect rect = n.rect;
        const bool member = frame_ - s.lastChange >= (kQuietFrames << s.waitSteps);
        if (member && !(s.member && s.visited + 1 == frame_))
            s.joined = frame_;
        s.covering = false;
        if (!member && !rect.isEmpty()) {
            liveRects.push_back(rect);
            liveBounds |= rect;
        } else if (member && liveBounds.intersects(rect)) {
            // Over an object drawn live: the frame draws the overlap again whole, this object clipped to it.
            for (const QRect& r : liveRects) {
                if (r.intersects(rect)) {
                    covered += r & rect;
                    s.covering = true;
                }
            }
            covering += s.covering ? 1 : 0;
        }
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
            it->second.member = false;
            gone_.insert_or_assign(it->first, std::move(it->second));
            it = seen_.erase(it);
        } else {
            ++it;
        }
    }
    stats_.members = members - covering;
    stats_.live = int(leaves_.size()) - members + covering;
    stats_.lastRemade = QRegion();
    stats_.kept = int(kept_.size());

    if (full || area(dirty) * 2 > std::int64_t(screen.width()) * screen.height()) {
        if (!stale_.empty() && !layer_.isNull())
            keepLayer({std::move(layer_), std::move(tiles_), std::move(stale_), frame_});
        stale_.clear();
        layer_ = makeLayerImage(target);
        layer_.setDevicePixelRatio(target.ratio);
        layerTarget_ = target;
        pass_ = Pass::Layer;
        paintMembersOnly();
        render(layer_, QRegion());
        tiles_.scan(layer_);
        ++stats_.fullRebuilds;
        stats_.lastRemade = QRegion(screen);
    } else if (!dirty.isEmpty()) {
        stale_.clear();
        pass_ = Pass::Layer;
        paintMembersOnly();
        render(layer_, toLogical(dirty, target.ratio));
        tiles_.rescan(layer_, dirty);
        ++stats_.partialRebuilds;
        stats_.lastRemade = dirty;
    }
    // A logical pixel more on each side: the painter maps the region to device pixels with its own rounding.
    if (!covered.isEmpty()) {
        redrawn_ = toLogical(covered, target.ratio, target.ratio == std::floor(target.ratio) ? 0 : 1);
        redrawnDevice_ = logicalToDevice(redrawn_, target.ratio);
    }
    stats_.lastRedrawn = redrawn_;
    pass_ = Pass::Live;
    paintLiveAndRedrawn();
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
    tiles_.draw(*painter, layer_, device);
    if (!redrawn_.isEmpty()) {
        // Where the frame is drawn again whole it starts from black, through the same clip its objects get.
        painter->setClipRegion(redrawn_, Qt::IntersectClip);
        painter->setRenderHint(QPainter::Antialiasing, false);
        painter->fillRect(
            QRectF(device.left() / ratio, device.top() / ratio, device.width() / ratio, device.height() / ratio),
            Qt::black);
    }
    painter->restore();
}

} // namespace velkor::platform
