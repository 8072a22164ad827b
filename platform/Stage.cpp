/*
 * Builds the display tree inside a Qt graphics scene, draws it into images and finds the objects a
 * touch reaches. The frame layer and the scene work as a pair: beginFrame prepares the cached
 * layer, the scene's render then asks it for the background through the shared pointer, and
 * endFrame closes the frame. Touches take the opposite way, from the root down to the objects hit
 * and back up through their groups.
 */
#include "platform/Stage.h"

#include <QPainter>
#include <QSet>

#include <algorithm>
#include <cstdint>

namespace velkor::platform {
namespace {

// Collects the objects hit at `scenePoint` below `node`, topmost first.
void collectHits(DisplayObject* node, const QPointF& scenePoint, QList<DisplayObject*>& hits)
{
    if (node->isRemoved())
        return;
    const bool shown = node->isVisible() && node->opacity() > 0;
    // Ends the search for the whole subtree, unless the node asks to be hit even while unseen.
    if (!shown && !node->isHitTestable())
        return;
    const QPointF local = node->mapFromScene(scenePoint);
    if ((node->flags() & QGraphicsItem::ItemClipsChildrenToShape) && !node->shape().contains(local))
        return;
    if (auto* group = dynamic_cast<DisplayGroup*>(node)) {
        const auto kids = group->children();
        // Walked from last to first, so the topmost child comes first; the node itself is tested
        // after its children.
        for (auto it = kids.rbegin(); it != kids.rend(); ++it)
            collectHits(*it, scenePoint, hits);
    }
    if (node->hitTest(local))
        hits.push_back(node);
}

} // namespace

// The scene keeps a reference to the pointer, which is still null here, so the assignment further
// down reaches it.
Stage::Stage(Orientation orientation) : orientation_(orientation), scene_(backgroundLayer_)
{
    // Display objects move and change all the time; an index would only be rebuilt again and again.
    scene_.setItemIndexMethod(QGraphicsScene::NoIndex);
    scene_.setBackgroundBrush(Qt::black);
    root_ = new DisplayGroup;
    scene_.addItem(root_);
    sceneLayer_ = new DisplayGroup(root_);
    overlayLayer_ = new DisplayGroup(root_);
    topLayer_ = new DisplayGroup(root_);
    frameLayer_ = std::make_unique<FrameLayer>(*root_);
    backgroundLayer_ = frameLayer_.get();
    letterbox_ = Letterbox::fit(canvasSize(), canvasSize());
}

Stage::~Stage()
{
    // Cleared first, so a background drawn during teardown is filled black instead of asking a
    // destroyed layer. The layer was built on the root and goes before it.
    backgroundLayer_ = nullptr;
    frameLayer_.reset();
    delete root_;
}

void Stage::render(QPainter* painter, const QRectF& target, const QRectF& source, Qt::AspectRatioMode mode)
{
    auto* image = dynamic_cast<QImage*>(painter->device());
    // Empty areas stop here too, since the scales below divide by the source's size.
    if (image == nullptr || !frameLayer_->isEnabled() || source.isEmpty() || target.isEmpty()) {
        scene_.render(painter, target, source, mode);
        return;
    }
    // Where content lands on the image, as the scene's render places it (centred when the aspect is kept).
    double xs = target.width() / source.width();
    double ys = target.height() / source.height();
    if (mode == Qt::KeepAspectRatio)
        xs = ys = std::min(xs, ys);
    else if (mode == Qt::KeepAspectRatioByExpanding)
        xs = ys = std::max(xs, ys);
    // For a 960 x 640 source in a 480 x 480 target at (0, 0), the scales are 0.5 and 0.75; keeping
    // the aspect takes 0.5, so the content is 320 high and the origin is (0, 80).
    const QPointF origin(target.left() + (target.width() - source.width() * xs) / 2,
                         target.top() + (target.height() - source.height() * ys) / 2);
    FrameTarget frame;
    frame.pixels = image->size();
    frame.ratio = image->devicePixelRatio();
    frame.format = image->format();
    // constBits, unlike bits, does not detach an image that shares its pixels, so this is the
    // address of the image being painted.
    frame.pageOffset = int(std::uintptr_t(image->constBits()) % 4096);
    frame.bytesPerLine = image->bytesPerLine();
    // Applied from left to right: source corner to zero, scale, shift to the origin, then the
    // painter's own transform. In the example above, content point (960, 640) lands on (480, 400).
    frame.contentToLogical = QTransform::fromTranslate(-source.left(), -source.top()) * QTransform::fromScale(xs, ys) *
                             QTransform::fromTranslate(origin.x(), origin.y()) * painter->worldTransform();
    const QPainter::RenderHints hints = painter->renderHints();
    const QTransform world = painter->worldTransform();
    frameLayer_->beginFrame(frame, [&](QImage& layer, const QRegion& region) {
        // The layer is drawn by the same call with the same painter set-up, so every object lands on the same pixels.
        QPainter p(&layer);
        // An empty region sets no clip, so the whole target is drawn.
        if (!region.isEmpty())
            p.setClipRegion(region);
        p.setRenderHints(hints);
        p.setWorldTransform(world);
        scene_.render(&p, target, source, mode);
    });
    scene_.render(painter, target, source, mode);
    frameLayer_->endFrame();
}

QSizeF Stage::canvasSize() const
{
    return orientation_ == Orientation::Landscape ? QSizeF(960, 640) : QSizeF(640, 960);
}

void Stage::setScreenSize(const QSizeF& pixels, double devicePixelRatio)
{
    letterbox_ = Letterbox::fit(pixels, canvasSize());
    // A ratio of zero or less counts as 1, as it multiplies the scale used for choosing images.
    devicePixelRatio_ = devicePixelRatio > 0 ? devicePixelRatio : 1;
}

QList<DisplayObject*> Stage::touchTargetsAt(const QPointF& content)
{
    QList<DisplayObject*> hits;
    collectHits(root_, content, hits);
    QList<DisplayObject*> order;
    QSet<DisplayObject*> seen;
    for (DisplayObject* hit : hits) {
        // With A above B in one group G, the order is A, G, the groups around G, then B: a group
        // is asked right after its first hit child, ahead of lower siblings.
        for (DisplayObject* obj = hit; obj; obj = obj->parentGroup()) {
            if (!seen.contains(obj)) {
                seen.insert(obj);
                order.push_back(obj);
            }
        }
    }
    return order;
}

} // namespace velkor::platform
