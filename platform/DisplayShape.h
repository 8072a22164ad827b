#pragma once

#include "platform/Anchor.h"
#include "platform/DeviceImagePlace.h"
#include "platform/DisplayObject.h"
#include "platform/Gradient.h"

#include <QBrush>
#include <QImage>
#include <QPen>

#include <cstdint>
#include <optional>

namespace velkor::platform {

class DisplayContext;

/// Base of the drawn shapes: a fill (a colour, or a two-stop gradient multiplied by a tint) and a stroke
/// (colour, width, optionally painted with a stroke image).
class DisplayShape : public DisplayObject
{
public:
    explicit DisplayShape(DisplayGroup* parent);

    const Color& fillColor() const { return fill_; }
    /// A plain fill; replaces any gradient.
    void setFillColor(const Color& c);
    /// A gradient fill; the fill colour set afterwards through setFillTint multiplies it.
    void setFillGradient(const Gradient& gradient);
    void setFillTint(const Color& tint);
    const std::optional<Gradient>& fillGradient() const { return gradient_; }
    const Color& fillTint() const { return tint_; }

    const Color& strokeColor() const { return stroke_; }
    void setStrokeColor(const Color& c);
    double strokeWidth() const { return strokeWidth_; }
    void setStrokeWidth(double width);
    /// Paints the stroke with an image of the assets, multiplied by the stroke colour. False (and no
    /// change) when the image cannot be loaded.
    bool setStrokeImage(const DisplayContext& display, const QString& name);

    const Anchor& anchor() const { return anchor_; }
    void setAnchor(double x, double y);

    /// A shape in plain colours drawn the same way twice is copied from images of its fill and its stroke (off by
    /// default; circles turn it on): a clipped redraw of a large disc then costs its clipped pixels, not its outline.
    void setShapeImagesEnabled(bool on);
    bool hasShapeImages() const { return !fillImage_.isNull() || !strokeImage2_.isNull(); }

    /// A closed shape fills and strokes its outline; the line draws its own way.
    QRectF boundingRect() const override;
    QPainterPath shape() const override { return outline(); }

protected:
    void draw(QPainter* painter) override;
    /// The outline in the object's own coordinates.
    virtual QPainterPath outline() const { return {}; }

    QBrush fillBrush(const QRectF& box) const;
    QPen strokePen() const;
    /// Space the stroke takes outside the outline.
    double strokeMargin() const { return strokeWidth_ > 0 ? strokeWidth_ / 2 + 1 : 0; }

    Anchor anchor_;

private:
    Color fill_;
    std::optional<Gradient> gradient_;
    Color tint_;
    Color stroke_ = Color::grey(0.5);
    double strokeWidth_ = 0;
    QImage strokeImage_;
    int strokeImageScale_ = 1;
    QBrush strokeBrush_; ///< the stroke image times the stroke colour, made when either changes

    void refreshStrokeBrush();
    bool drawFromImages(QPainter* painter, const QPainterPath& path, const QBrush& brush, const QPen& pen);

    bool imagesEnabled_ = false;
    QImage fillImage_;    ///< the fill alone, over transparent
    QImage strokeImage2_; ///< the stroke alone, over transparent
    QPoint imageCorner_;  ///< of both images, from the device pixel of the shape's origin
    DeviceImageLook imageLook_;
    DeviceImageLook lastLook_;
};

} // namespace velkor::platform
