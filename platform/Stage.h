#pragma once

#include "platform/DisplayGroup.h"
#include "platform/Letterbox.h"

#include <QGraphicsScene>

#include <memory>

namespace velkor::platform {

enum class Orientation
{
    Landscape, ///< 960 x 640 content units
    Upright,   ///< 640 x 960 content units
};

/// The display tree's root and the logical canvas it is drawn on. Scene coordinates of the underlying
/// QGraphicsScene are content units. Three layers stack in the root: scene views, the overlay (with its
/// modal backdrop) and a top layer for what must cover every scene.
class Stage
{
public:
    explicit Stage(Orientation orientation = Orientation::Landscape);
    ~Stage();
    Stage(const Stage&) = delete;
    Stage& operator=(const Stage&) = delete;

    QGraphicsScene& graphicsScene() { return scene_; }
    DisplayGroup& root() { return *root_; }
    DisplayGroup& sceneLayer() { return *sceneLayer_; }
    DisplayGroup& overlayLayer() { return *overlayLayer_; }
    DisplayGroup& topLayer() { return *topLayer_; }

    Orientation orientation() const { return orientation_; }
    /// 960 x 640 in landscape, 640 x 960 upright.
    QSizeF canvasSize() const;

    /// Fits the canvas to a screen of this many pixels (the window's drawing area, in device-independent
    /// pixels) with `devicePixelRatio` device pixels to each.
    void setScreenSize(const QSizeF& pixels, double devicePixelRatio = 1);
    /// Device pixels per content unit (for choosing "@2x" images).
    double devicePixelsPerContentUnit() const { return letterbox_.scale * devicePixelRatio_; }
    const Letterbox& letterbox() const { return letterbox_; }
    QPointF screenOrigin() const { return letterbox_.screenOrigin; }
    QSizeF actualContentSize() const { return letterbox_.actualContentSize; }
    /// The whole screen in content units.
    QRectF screenRect() const { return {letterbox_.screenOrigin, letterbox_.actualContentSize}; }

    /// The display objects a touch at `content` reaches, in the order they are asked: each object hit,
    /// topmost first, followed by the groups it is in (innermost first); every object appears once.
    QList<DisplayObject*> touchTargetsAt(const QPointF& content);

private:
    Orientation orientation_;
    QGraphicsScene scene_;
    DisplayGroup* root_;
    DisplayGroup* sceneLayer_;
    DisplayGroup* overlayLayer_;
    DisplayGroup* topLayer_;
    Letterbox letterbox_;
    double devicePixelRatio_ = 1;
};

} // namespace velkor::platform
