/*
 * Nests a movable content group in a clipping container, cancelling the container's position so
 * that the content can use the parent's coordinates.
 */
#include "charts/PlotSurface.h"

#include "platform/DisplayContainer.h"
#include "platform/DisplayGroup.h"

namespace velkor::charts {

PlotSurface::PlotSurface(platform::DisplayGroup* parent, const QRectF& area)
    : area_(area), clip_(new platform::DisplayContainer(parent, area.width(), area.height())),
      content_(new platform::DisplayGroup(clip_))
{
    clip_->setPosition(area.center().x(), area.center().y());
    setOffset(0, 0);
}

void PlotSurface::setOffset(double dx, double dy)
{
    offsetX_ = dx;
    offsetY_ = dy;
    // With the area centred at (100, 50) and no offset, the content goes to (-100, -50) inside the
    // clip.
    content_->setPosition(dx - area_.center().x(), dy - area_.center().y());
}

} // namespace velkor::charts
