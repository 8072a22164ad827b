/*
 * Manages a group's children through Qt's own parent links. Lookups build a new list from
 * childItems(), so an index follows the current stacking order and may go stale after an insert or
 * a removal.
 */
#include "platform/DisplayGroup.h"

#include <algorithm>

namespace velkor::platform {

DisplayGroup::DisplayGroup(DisplayGroup* parent) : DisplayObject(parent)
{
    setFlag(QGraphicsItem::ItemHasNoContents);
}

void DisplayGroup::insert(DisplayObject* child)
{
    insert(numChildren(), child);
}

void DisplayGroup::insert(int index, DisplayObject* child)
{
    if (!child || child == this || child->isRemoved())
        return;
    // A group cannot go inside its own subtree.
    for (const QGraphicsItem* up = this; up; up = up->parentItem()) {
        if (up == child)
            return;
    }
    if (child->parentItem() == this) {
        // Qt ignores setting the same parent again; detaching first lets the child come back as
        // the last one added.
        child->setParentItem(nullptr);
    }
    child->setParentItem(this);
    // The list now includes the child itself, so an index past the end clamps to the last place.
    // Moving A to 1 in A, B, C gives B, C, A, then B, A, C.
    const auto kids = children();
    index = std::clamp(index, 0, static_cast<int>(kids.size()) - 1);
    if (kids[index] != child)
        child->stackBefore(kids[index]);
}

void DisplayGroup::remove(DisplayObject* child)
{
    if (child && child->parentItem() == this)
        child->removeSelf();
}

void DisplayGroup::remove(int index)
{
    remove(child(index));
}

int DisplayGroup::numChildren() const
{
    return static_cast<int>(children().size());
}

DisplayObject* DisplayGroup::child(int index) const
{
    const auto kids = children();
    return index >= 0 && index < kids.size() ? kids[index] : nullptr;
}

int DisplayGroup::indexOf(const DisplayObject* child) const
{
    const auto kids = children();
    const auto it = std::find(kids.begin(), kids.end(), child);
    return it == kids.end() ? -1 : static_cast<int>(it - kids.begin());
}

QList<DisplayObject*> DisplayGroup::children() const
{
    QList<DisplayObject*> out;
    for (QGraphicsItem* item : childItems()) {
        // Other graphics items are skipped and take no index.
        if (auto* obj = dynamic_cast<DisplayObject*>(item))
            out.push_back(obj);
    }
    return out;
}

bool DisplayGroup::hitTest(const QPointF&) const
{
    return false;
}

} // namespace velkor::platform
