#pragma once

#include "platform/DisplayObject.h"

#include <QImage>

#include <memory>

class QGraphicsScene;

namespace velkor::platform {

class DisplayContext;

/// A render-to-texture layer: objects put into group() are drawn once into a cached texture when
/// invalidate() is called, and the layer shows that texture until the next invalidate. Costly drawings
/// that rarely change (a dial scale of a hundred ticks) cost one image draw per frame this way.
class DisplaySnapshot : public DisplayObject
{
public:
    /// A layer of width x height content units centred on its position; the group's origin is its centre.
    /// `display` gives the texture's pixel density and must outlive the layer.
    DisplaySnapshot(DisplayGroup* parent, const DisplayContext& display, double width, double height);
    ~DisplaySnapshot() override;

    /// The content; changes to it show only after invalidate().
    DisplayGroup& group() { return *group_; }

    /// Renders the group into the texture now.
    void invalidate();

    double width() const { return width_; }
    double height() const { return height_; }
    const QImage& texture() const { return texture_; }

    QRectF boundingRect() const override;

protected:
    void draw(QPainter* painter) override;

private:
    const DisplayContext& display_;
    double width_;
    double height_;
    std::unique_ptr<QGraphicsScene> scene_; ///< off-screen scene that owns the group
    DisplayGroup* group_;
    QImage texture_;
};

} // namespace velkor::platform
