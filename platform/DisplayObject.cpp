/*
 * Keeps the state shared by everything in the display tree: scale and turn, opacity, stacking
 * order, touch dispatch, removal and a content stamp. Setters store their values and rebuild one
 * transform, while painting passes through a common gate before reaching the subclass's draw. A
 * change of content takes a fresh stamp and requests a repaint, so caches keyed by the stamp can
 * tell old pixels from new.
 */
#include "platform/DisplayObject.h"

#include "platform/DisplayGroup.h"

#include <QGraphicsScene>
#include <QPainter>

#include <algorithm>

namespace velkor::platform {

namespace {

std::uint64_t nextContentStamp()
{
    // One counter serves all objects, and the first stamp is 1, so a cache whose stamp starts at 0
    // matches none.
    static std::uint64_t last = 0; // the display tree lives on the GUI thread only
    return ++last;
}

} // namespace

DisplayObject::DisplayObject(DisplayGroup* parent) : QGraphicsObject(parent), contentStamp_(nextContentStamp())
{}

DisplayObject::~DisplayObject() = default;

DisplayGroup* DisplayObject::parentGroup() const
{
    return dynamic_cast<DisplayGroup*>(parentItem());
}

void DisplayObject::setScales(double xs, double ys)
{
    xScale_ = xs;
    yScale_ = ys;
    applyTransform();
}

void DisplayObject::setRotation(double degrees)
{
    rotation_ = degrees;
    applyTransform();
}

// With scales (2, 1) and a turn of 90 degrees, (1, 0) becomes (2, 0), then (0, 2).
void DisplayObject::applyTransform()
{
    // Point mapping reads right to left: scale in the object's own axes first, then turn.
    setTransform(QTransform().rotate(rotation_).scale(xScale_, yScale_));
}

void DisplayObject::setAlpha(double a)
{
    setOpacity(std::clamp(a, 0.0, 1.0));
}

void DisplayObject::paint(QPainter* painter, const QStyleOptionGraphicsItem*, QWidget*)
{
    if (paintSuppressed_)
        return;
    if (paintClip_ == nullptr) {
        draw(painter);
        return;
    }
    painter->save();
    const QTransform world = painter->worldTransform();
    // The clip region is not in the object's own coordinates, so the world transform is lifted
    // while it is set.
    painter->setWorldTransform(QTransform());
    painter->setClipRegion(*paintClip_, Qt::IntersectClip);
    painter->setWorldTransform(world);
    draw(painter);
    painter->restore();
}

void DisplayObject::contentChanged()
{
    contentStamp_ = nextContentStamp();
    update();
}

void DisplayObject::restoreContentStamp(std::uint64_t stamp)
{
    contentStamp_ = stamp;
    update();
}

bool DisplayObject::hitTest(const QPointF& local) const
{
    return contains(local);
}

void DisplayObject::toFront()
{
    QGraphicsItem* p = parentItem();
    if (!p)
        return;
    // stackBefore only ever moves an item down, so the siblings above step under this one, lowest first.
    const auto siblings = p->childItems();
    const qsizetype at = siblings.indexOf(this);
    // From A, this, C, D the steps give A, C, this, D and then A, C, D, this.
    for (qsizetype i = at + 1; i < siblings.size(); ++i)
        siblings[i]->stackBefore(this);
}

void DisplayObject::toBack()
{
    QGraphicsItem* p = parentItem();
    if (!p)
        return;
    const auto siblings = p->childItems();
    if (!siblings.isEmpty() && siblings.front() != this)
        stackBefore(siblings.front());
}

void DisplayObject::removeSelf()
{
    if (removed_)
        return;
    removed_ = true;
    touchListeners_.clear();
    setVisible(false);
    setParentItem(nullptr);
    // An item without a parent still belongs to its scene, so it must be taken out separately.
    if (QGraphicsScene* s = scene())
        s->removeItem(this);
    // Deletion waits for the event loop, so a touch listener may remove its own object during
    // dispatch.
    deleteLater();
}

bool DisplayObject::isRemoved() const
{
    // Descendants of a removed object count as removed although their own flag is unset.
    for (const QGraphicsItem* item = this; item; item = item->parentItem()) {
        if (const auto* obj = dynamic_cast<const DisplayObject*>(item); obj && obj->removed_)
            return true;
    }
    return false;
}

bool DisplayObject::dispatchTouch(TouchEvent& event)
{
    if (touchListeners_.empty())
        return false;
    DisplayObject* const previous = event.target;
    event.target = this;
    const bool consumed = touchListeners_.dispatchUntilConsumed(event);
    event.target = previous;
    return consumed;
}

} // namespace velkor::platform
