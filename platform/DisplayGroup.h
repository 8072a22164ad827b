#pragma once

#include "platform/DisplayObject.h"

namespace velkor::platform {

/// A node that draws nothing itself and holds child display objects, in drawing order (index 0 at the back).
/// Position, rotation, scale, alpha and visibility apply to all children.
class DisplayGroup : public DisplayObject
{
public:
    explicit DisplayGroup(DisplayGroup* parent = nullptr);

    /// Moves `child` into this group on top of the others (or at `index`, clamped), keeping its own x and y.
    /// The group takes ownership; a child of another group leaves that group.
    void insert(DisplayObject* child);
    void insert(int index, DisplayObject* child);

    /// Removes a child (as removeSelf); a non-child is ignored.
    void remove(DisplayObject* child);
    void remove(int index);

    int numChildren() const;
    /// The child at `index` in drawing order, or null when out of range.
    DisplayObject* child(int index) const;
    int indexOf(const DisplayObject* child) const;
    QList<DisplayObject*> children() const;

    bool hitTest(const QPointF& local) const override;
    QRectF boundingRect() const override { return {}; }
};

} // namespace velkor::platform
