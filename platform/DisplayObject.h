#pragma once

#include "platform/ListenerList.h"
#include "platform/TouchEvent.h"

#include <QGraphicsObject>
#include <QRegion>

#include <cstdint>

namespace velkor::platform {

class DisplayGroup;
class PoolBatch;

/// Base of every node of the 2D display tree. Coordinates are content units of the stage: x to the right,
/// y downwards, rotation in degrees clockwise. The position is the object's origin, around which it rotates
/// and scales; a shape draws itself around that origin as its anchor dictates.
///
/// Use the accessors here rather than QGraphicsItem's setRotation/setScale/setTransform: rotation and the
/// x and y scales (negative mirrors) make up the item's transform, scaling in the object's own axes first.
/// Ownership follows Qt: a group owns its children; removeSelf() detaches and deletes later, so it is safe
/// inside the object's own listener.
class DisplayObject : public QGraphicsObject
{
public:
    using TouchListener = std::function<bool(TouchEvent&)>;

    explicit DisplayObject(DisplayGroup* parent = nullptr);
    ~DisplayObject() override;
    DisplayObject(const DisplayObject&) = delete;
    DisplayObject& operator=(const DisplayObject&) = delete;

    /// The group this object is in, or null.
    DisplayGroup* parentGroup() const;

    void setPosition(double x, double y) { setPos(x, y); }

    /// Degrees clockwise.
    double rotation() const { return rotation_; }
    void setRotation(double degrees);

    double xScale() const { return xScale_; }
    double yScale() const { return yScale_; }
    void setXScale(double s) { setScales(s, yScale_); }
    void setYScale(double s) { setScales(xScale_, s); }
    void setScales(double xs, double ys);

    /// Opacity 0 to 1 (clamped); it multiplies down the tree.
    double alpha() const { return opacity(); }
    void setAlpha(double a);

    /// When true the object takes touches even while invisible or fully transparent.
    bool isHitTestable() const { return hitTestable_; }
    void setHitTestable(bool on) { hitTestable_ = on; }

    /// Whether a touch at `local` (this object's coordinates) lands on the object itself. Leaves use their
    /// shape; groups take touches only through their children.
    virtual bool hitTest(const QPointF& local) const;

    /// Moves the object above (toFront) or below (toBack) its siblings.
    void toFront();
    void toBack();

    /// Takes the object out of the display (hidden, detached, no more touches or transitions) and deletes it
    /// once control returns to the event loop. Its children go with it.
    void removeSelf();
    /// True once this object or a group it was in has been removed.
    bool isRemoved() const;

    QPointF contentToLocal(const QPointF& content) const { return mapFromScene(content); }
    QPointF localToContent(const QPointF& local) const { return mapToScene(local); }

    /// Per-object touch listeners: called in order until one returns true, which consumes the event.
    ListenerId addTouchListener(TouchListener fn) { return touchListeners_.add(std::move(fn)); }
    void removeTouchListener(ListenerId id) { touchListeners_.remove(id); }
    void removeTouchListeners() { touchListeners_.clear(); }
    bool hasTouchListeners() const { return !touchListeners_.empty(); }

    /// Offers `event` to this object's listeners with `target` set to this object; true when consumed.
    bool dispatchTouch(TouchEvent& event);

    /// Draws the object through draw(), unless the stage's frame layer holds its pixels for this pass.
    void paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget) final;

    /// A number that changes whenever what the object draws in its own coordinates changes (a new object gets a
    /// new one); its place, turn, scale, opacity and visibility are read from the item itself.
    std::uint64_t contentStamp() const { return contentStamp_; }
    /// The part of boundingRect() that draw() may actually cover (the frame layer sorts objects by it).
    virtual QRectF paintedRect() const { return boundingRect(); }
    /// Called by the stage's frame layer before a frame with the transform the object is about to be drawn with
    /// (`toDevice`, ending in device pixels of ratio `ratio`): an object may make ahead what that drawing needs,
    /// handing work for Qt's pool to `batch`, which the frame runs before anything is drawn.
    virtual void prepareFrame(const QTransform& toDevice, double ratio, PoolBatch& batch)
    {
        (void)toDevice;
        (void)ratio;
        (void)batch;
    }
    /// Set by the stage's frame layer for the duration of one drawing pass.
    void setPaintSuppressed(bool suppressed) { paintSuppressed_ = suppressed; }
    bool isPaintSuppressed() const { return paintSuppressed_; }
    /// Set by the stage's frame layer for one drawing pass: when not null the object draws only inside this region
    /// (logical pixels of the paint device, the painter's world transform left out). The region outlives the pass.
    void setPaintClip(const QRegion* logical) { paintClip_ = logical; }
    const QRegion* paintClip() const { return paintClip_; }

protected:
    /// The object's own drawing, in its own coordinates.
    virtual void draw(QPainter* painter) { (void)painter; }
    /// To be called by every change of what draw() draws: schedules a repaint and renews the content stamp.
    void contentChanged();
    /// To be called instead when the object goes back to drawing exactly what it drew under `stamp`, an earlier stamp
    /// of its own (nothing else it draws changed since): schedules a repaint, and the caches find that drawing again.
    void restoreContentStamp(std::uint64_t stamp);

private:
    void applyTransform();

    double rotation_ = 0;
    double xScale_ = 1;
    double yScale_ = 1;
    bool hitTestable_ = false;
    bool removed_ = false;
    bool paintSuppressed_ = false;
    const QRegion* paintClip_ = nullptr;
    std::uint64_t contentStamp_;
    ListenerList<bool(TouchEvent&)> touchListeners_;
};

} // namespace velkor::platform
