#pragma once

#include "platform/Anchor.h"
#include "platform/Color.h"
#include "platform/DisplayObject.h"
#include "platform/ImageSheet.h"

#include <QImage>
#include <QPainterPath>
#include <QPointF>
#include <QTransform>

#include <cstdint>
#include <optional>

namespace velkor::platform {

class DisplayContext;

/// An image of the assets drawn at a size in content units around its anchor. It can be tinted (every
/// pixel multiplied by a colour), stretched unevenly (setSize), turned and mirrored (the object's rotation
/// and negative scales), and cut by a luminance mask: white parts of the mask show the image, black parts
/// and everything outside the mask hide it. The mask is centred on the image, moves with its offset and,
/// being in the image's own coordinates, mirrors and scales with it.
class DisplayImage : public DisplayObject
{
public:
    /// The image file `name` drawn at width x height; null (with a log line) when it cannot be loaded.
    static DisplayImage* create(DisplayGroup* parent, const DisplayContext& display, const QString& name, double width,
                                double height);
    /// The same at the image's own size in content units.
    static DisplayImage* create(DisplayGroup* parent, const DisplayContext& display, const QString& name);
    /// One frame of a sheet, at the frame's size unless a size is given; null for a missing sheet or frame.
    static DisplayImage* fromSheet(DisplayGroup* parent, const ImageSheetPtr& sheet, int frame, double width = 0,
                                   double height = 0);

    double width() const { return width_; }
    double height() const { return height_; }
    void setSize(double width, double height);

    const Color& tint() const { return tint_; }
    void setTint(const Color& tint);

    const Anchor& anchor() const { return anchor_; }
    void setAnchor(double x, double y);

    /// Cuts the image with the mask file `name`; false (mask unchanged) when it cannot be loaded.
    bool setMask(const DisplayContext& display, const QString& name);
    void clearMask();
    bool hasMask() const { return !mask_.isNull(); }
    QPointF maskOffset() const { return maskOffset_; }
    void setMaskOffset(double x, double y);

    /// Drawn from the artwork through the painter's filter on every frame instead of from a device copy: for an image
    /// whose size changes on nearly every frame (a pin on a map that zooms with the speed), where a copy would be
    /// made and used once. Off by default.
    void setDrawnDirect(bool on);
    bool isDrawnDirect() const { return drawnDirect_; }

    /// The pixels drawn: the source cut by the frame, tinted and masked (device pixels of the artwork).
    const QImage& composedImage() const;

    QRectF boundingRect() const override;
    QPainterPath shape() const override;
    QRectF paintedRect() const override;
    void prepareFrame(const QTransform& toDevice, double ratio, PoolBatch& batch) override;

protected:
    void draw(QPainter* painter) override;
    DisplayImage(DisplayGroup* parent, LoadedImage image, QRect source, double width, double height);
    /// Shows another part of the image (a sprite's frame).
    void setSource(const QRect& source);

private:
    QRectF box() const { return anchor_.box(width_, height_); }
    /// The visible pixels of the composed image, `margin` pixels wider for the filter (the whole image when none
    /// is known yet), and the part of the box they cover.
    struct VisiblePart
    {
        QRect pixels;
        QRectF box;
    };
    VisiblePart visiblePart(int margin) const;
    /// What a turn draws: the visible part two pixels wider.
    VisiblePart turnedSource() const { return visiblePart(2); }
    void invalidate();
    void applyMask(QImage& image) const;
    /// How the image covers a device under a transform: the transform's linear part, the box under it, the size of
    /// a device copy, and whether one is made (else the artwork is drawn through the painter's filter).
    struct DeviceFit
    {
        QTransform linear;
        QRectF linearBox;
        QSize size;
        bool straight = true;
        bool copied = false;
    };
    DeviceFit deviceFit(const QTransform& toDevice) const;
    /// Makes the device copy for `fit`; a turn that goes to Qt's pool goes to `batch` when there is one.
    void makeDeviceImage(const DeviceFit& fit, double ratio, PoolBatch* batch);

    LoadedImage image_;
    QRect source_;
    double width_;
    double height_;
    Color tint_;
    Anchor anchor_;
    QImage mask_; ///< greyscale luminance
    int maskScale_ = 1;
    QPointF maskOffset_;
    mutable QImage composed_;
    mutable bool dirty_ = true;
    mutable QRect opaque_; ///< pixels of the composed image that are not fully transparent
    // The composed image as it last covered the device: scaled, turned and mirrored by `deviceLinear_`.
    static constexpr int kMaxDeviceSide = 4096;
    QImage deviceImage_;
    QImage spare_;              ///< the last device copy of a turned image, kept to be drawn into again
    bool deviceShared_ = false; ///< the device copy is one of the artwork's shared copies
    bool drawnDirect_ = false;
    QTransform deviceLinear_;
    QPoint deviceOffset_; ///< where the device copy starts inside the device box of the whole image
    QRect deviceVisible_; ///< the pixels of the device copy that are not fully transparent
    /// The look shown before the last change of source (a sprite's frame): its pixels and content stamp, taken up
    /// again when the source returns to it with nothing else changed in between, so a sprite flipping between two
    /// frames is neither composed again nor new to the caches that know it by its stamp.
    struct Look
    {
        QRect source;
        std::uint64_t stamp = 0;
        QImage composed;
        QRect opaque;
        QImage device;
        QTransform deviceLinear;
        QPoint deviceOffset;
        QRect deviceVisible;
    };
    std::optional<Look> previous_;
};

} // namespace velkor::platform
