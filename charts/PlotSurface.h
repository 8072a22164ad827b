#pragma once

#include <QRectF>

namespace velkor::platform {
class DisplayContainer;
class DisplayGroup;
} // namespace velkor::platform

namespace velkor::charts {

/// The plot kit's clipped surface: a content group that shows only inside one rectangle of its parent and can be
/// moved inside it (a chart's scrolling lines). The content keeps the parent's coordinates, so what is put into it
/// lies where it would lie in the parent, shifted by the offset.
class PlotSurface
{
public:
    /// A surface over `area` (parent coordinates), inserted into `parent` on top of its children.
    PlotSurface(platform::DisplayGroup* parent, const QRectF& area);

    platform::DisplayGroup& content() { return *content_; }
    const QRectF& area() const { return area_; }

    /// Moves the content by (dx, dy) from where it was made.
    void setOffset(double dx, double dy);
    double offsetY() const { return offsetY_; }

    /// The clipping container itself (its visibility shows and hides the whole surface).
    platform::DisplayContainer& clip() { return *clip_; }

private:
    QRectF area_;
    platform::DisplayContainer* clip_;
    platform::DisplayGroup* content_;
    double offsetX_ = 0;
    double offsetY_ = 0;
};

} // namespace velkor::charts
