#pragma once

#include "platform/DisplayGroup.h"
#include "platform/FrameLayer.h"
#include "platform/Letterbox.h"
#include "platform/StageScene.h"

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

    /// The cache of unchanged objects that frames drawn by the window and by render() are drawn over.
    FrameLayer& frameLayer() { return *frameLayer_; }
    const FrameLayer& frameLayer() const { return *frameLayer_; }

    /// Draws the `source` area of the stage (content units) into `target` of the painter's image through the frame
    /// layer, as QGraphicsScene::render would draw it; a painter on anything but an image draws without the layer.
    void render(QPainter* painter, const QRectF& target, const QRectF& source,
                Qt::AspectRatioMode mode = Qt::KeepAspectRatio);

private:
    Orientation orientation_;
    const FrameLayer* backgroundLayer_ = nullptr; ///< what the scene's background asks; set once the layer exists
    StageScene scene_;
    DisplayGroup* root_;
    DisplayGroup* sceneLayer_;
    DisplayGroup* overlayLayer_;
    DisplayGroup* topLayer_;
    std::unique_ptr<FrameLayer> frameLayer_;
    Letterbox letterbox_;
    double devicePixelRatio_ = 1;
};

} // namespace velkor::platform
