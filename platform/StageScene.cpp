/*
 * Draws the background through the frame layer while the shared pointer is set, and plain black
 * otherwise.
 */
#include "platform/StageScene.h"

#include "platform/FrameLayer.h"

#include <QPainter>

namespace velkor::platform {

void StageScene::drawBackground(QPainter* painter, const QRectF& rect)
{
    if (layer_ != nullptr)
        layer_->drawBackground(painter, rect);
    else
        painter->fillRect(rect, Qt::black);
}

} // namespace velkor::platform
