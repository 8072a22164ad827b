/*
 * Renders a private scene holding the group into an image, then draws that image over the layer's
 * box. Until the first invalidate() there is no image and nothing is drawn.
 */
#include "platform/DisplaySnapshot.h"

#include "platform/DisplayContext.h"
#include "platform/DisplayGroup.h"

#include <QGraphicsScene>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace velkor::platform {

DisplaySnapshot::DisplaySnapshot(DisplayGroup* parent, const DisplayContext& display, double width, double height)
    : DisplayObject(parent), display_(display), width_(std::max(0.0, width)), height_(std::max(0.0, height)),
      scene_(std::make_unique<QGraphicsScene>()), group_(new DisplayGroup)
{
    scene_->addItem(group_);
}

// Defined here because the unique_ptr needs the complete QGraphicsScene, which the header only
// forward declares.
DisplaySnapshot::~DisplaySnapshot() = default;

void DisplaySnapshot::invalidate()
{
    const double density = std::max(1.0, display_.pixelsPerUnit());
    // Rounds up and keeps at least one pixel: 100.2 units at density 2 give 201, and a zero width
    // gives 1.
    const QSize pixels(std::max(1, int(std::ceil(width_ * density))), std::max(1, int(std::ceil(height_ * density))));
    QImage texture(pixels, QImage::Format_ARGB32_Premultiplied);
    texture.fill(Qt::transparent);
    {
        QPainter painter(&texture);
        painter.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform | QPainter::TextAntialiasing);
        // The source is the box centred on the group's origin, so content beyond it is cut off.
        scene_->render(&painter, QRectF(QPointF(0, 0), QSizeF(pixels)), boundingRect(), Qt::IgnoreAspectRatio);
    }
    texture_ = std::move(texture);
    contentChanged();
}

QRectF DisplaySnapshot::boundingRect() const
{
    return {-width_ / 2, -height_ / 2, width_, height_};
}

void DisplaySnapshot::draw(QPainter* painter)
{
    if (texture_.isNull())
        return;
    painter->setRenderHint(QPainter::SmoothPixmapTransform);
    painter->drawImage(boundingRect(), texture_);
}

} // namespace velkor::platform
