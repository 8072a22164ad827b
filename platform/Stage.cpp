#include "platform/Stage.h"

#include <QSet>

namespace velkor::platform {
namespace {

// Collects the objects hit at `scenePoint` below `node`, topmost first.
void collectHits(DisplayObject* node, const QPointF& scenePoint, QList<DisplayObject*>& hits)
{
    if (node->isRemoved())
        return;
    const bool shown = node->isVisible() && node->opacity() > 0;
    if (!shown && !node->isHitTestable())
        return;
    const QPointF local = node->mapFromScene(scenePoint);
    if ((node->flags() & QGraphicsItem::ItemClipsChildrenToShape) && !node->shape().contains(local))
        return;
    if (auto* group = dynamic_cast<DisplayGroup*>(node)) {
        const auto kids = group->children();
        for (auto it = kids.rbegin(); it != kids.rend(); ++it)
            collectHits(*it, scenePoint, hits);
    }
    if (node->hitTest(local))
        hits.push_back(node);
}

} // namespace

Stage::Stage(Orientation orientation) : orientation_(orientation)
{
    // Display objects move and change all the time; an index would only be rebuilt again and again.
    scene_.setItemIndexMethod(QGraphicsScene::NoIndex);
    scene_.setBackgroundBrush(Qt::black);
    root_ = new DisplayGroup;
    scene_.addItem(root_);
    sceneLayer_ = new DisplayGroup(root_);
    overlayLayer_ = new DisplayGroup(root_);
    topLayer_ = new DisplayGroup(root_);
    letterbox_ = Letterbox::fit(canvasSize(), canvasSize());
}

Stage::~Stage()
{
    delete root_;
}

QSizeF Stage::canvasSize() const
{
    return orientation_ == Orientation::Landscape ? QSizeF(960, 640) : QSizeF(640, 960);
}

void Stage::setScreenSize(const QSizeF& pixels, double devicePixelRatio)
{
    letterbox_ = Letterbox::fit(pixels, canvasSize());
    devicePixelRatio_ = devicePixelRatio > 0 ? devicePixelRatio : 1;
}

QList<DisplayObject*> Stage::touchTargetsAt(const QPointF& content)
{
    QList<DisplayObject*> hits;
    collectHits(root_, content, hits);
    QList<DisplayObject*> order;
    QSet<DisplayObject*> seen;
    for (DisplayObject* hit : hits) {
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
