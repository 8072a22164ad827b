#include "platform/DisplayImage.h"

#include "platform/ScaledCopies.h"

#include "platform/BandedDraw.h"
#include "platform/DisplayContext.h"
#include "platform/ImageTint.h"
#include "platform/PoolBatch.h"

#include <QPainter>
#include <QtMath>

#include <algorithm>
#include <cmath>

namespace velkor::platform {

DisplayImage* DisplayImage::create(DisplayGroup* parent, const DisplayContext& display, const QString& name,
                                   double width, double height)
{
    LoadedImage image = display.loadImage(name);
    if (image.isNull())
        return nullptr;
    const QRect all = image.image.rect();
    return new DisplayImage(parent, std::move(image), all, width, height);
}

DisplayImage* DisplayImage::create(DisplayGroup* parent, const DisplayContext& display, const QString& name)
{
    LoadedImage image = display.loadImage(name);
    if (image.isNull())
        return nullptr;
    const QRect all = image.image.rect();
    const double w = image.width();
    const double h = image.height();
    return new DisplayImage(parent, std::move(image), all, w, h);
}

DisplayImage* DisplayImage::fromSheet(DisplayGroup* parent, const ImageSheetPtr& sheet, int frame, double width,
                                      double height)
{
    if (!sheet || !sheet->hasFrame(frame))
        return nullptr;
    return new DisplayImage(parent, sheet->image(), sheet->frameRect(frame), width > 0 ? width : sheet->frameWidth(),
                            height > 0 ? height : sheet->frameHeight());
}

DisplayImage::DisplayImage(DisplayGroup* parent, LoadedImage image, QRect source, double width, double height)
    : DisplayObject(parent), image_(std::move(image)), source_(source), width_(std::max(0.0, width)),
      height_(std::max(0.0, height))
{}

void DisplayImage::setSize(double width, double height)
{
    if (std::max(0.0, width) == width_ && std::max(0.0, height) == height_)
        return;
    prepareGeometryChange();
    contentChanged();
    width_ = std::max(0.0, width);
    height_ = std::max(0.0, height);
    invalidate();
}

void DisplayImage::setTint(const Color& tint)
{
    if (tint == tint_)
        return;
    tint_ = tint;
    invalidate();
}

void DisplayImage::setAnchor(double x, double y)
{
    if (Anchor{x, y} == anchor_)
        return;
    prepareGeometryChange();
    contentChanged();
    anchor_ = {x, y};
    invalidate();
}

bool DisplayImage::setMask(const DisplayContext& display, const QString& name)
{
    const LoadedImage mask = display.loadImage(name);
    if (mask.isNull())
        return false;
    mask_ = mask.image.convertToFormat(QImage::Format_Grayscale8);
    maskScale_ = mask.scale;
    invalidate();
    return true;
}

void DisplayImage::clearMask()
{
    mask_ = QImage();
    invalidate();
}

void DisplayImage::setMaskOffset(double x, double y)
{
    if (QPointF(x, y) == maskOffset_)
        return;
    maskOffset_ = {x, y};
    invalidate();
}

void DisplayImage::setSource(const QRect& source)
{
    if (source == source_)
        return;
    std::optional<Look> shown;
    if (!dirty_)
        shown = Look{source_,      contentStamp(), composed_,     opaque_,
                     deviceImage_, deviceLinear_,  deviceOffset_, deviceVisible_};
    if (previous_ && previous_->source == source) {
        // Back to the look shown just before: the same pixels under the same stamp.
        Look& back = *previous_;
        if (transform().type() > QTransform::TxScale)
            prepareGeometryChange(); // its visible part, and with it a turned image's bounding rectangle, may differ
        source_ = source;
        composed_ = std::move(back.composed);
        opaque_ = back.opaque;
        dirty_ = false;
        deviceImage_ = std::move(back.device);
        deviceLinear_ = back.deviceLinear;
        deviceOffset_ = back.deviceOffset;
        deviceVisible_ = back.deviceVisible;
        restoreContentStamp(back.stamp);
        previous_ = std::move(shown);
        return;
    }
    source_ = source;
    invalidate();
    previous_ = std::move(shown);
}

void DisplayImage::setDrawnDirect(bool on)
{
    if (on == drawnDirect_)
        return;
    drawnDirect_ = on;
    deviceImage_ = QImage();
    spare_ = QImage();
    contentChanged();
}

void DisplayImage::invalidate()
{
    // A turned image's bounding rectangle is its visible artwork, which the new pixels may change.
    if (transform().type() > QTransform::TxScale)
        prepareGeometryChange();
    dirty_ = true;
    deviceImage_ = QImage();
    previous_.reset(); // every change but a change of source makes the look before another one
    contentChanged();
}

namespace {

/// The smallest rectangle holding every pixel of a 32-bit `image` for which `shows` is true. Each row is searched from
/// its two ends, so an opaque image costs two pixels a row.
template <typename Shows> QRect shownPixels(const QImage& image, Shows shows)
{
    QRect shown;
    const int width = image.width();
    const int height = image.height();
    for (int y = 0; y < height; ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        int first = 0;
        while (first < width && !shows(line[first]))
            ++first;
        if (first == width)
            continue;
        int last = width - 1;
        while (!shows(line[last]))
            --last;
        shown |= QRect(first, y, last - first + 1, 1);
    }
    return shown;
}

} // namespace

void DisplayImage::applyMask(QImage& image) const
{
    // Each pixel of the drawn image is taken to the object's coordinates and from there into the mask,
    // which is centred on the image and shifted by the offset.
    const QRectF b = box();
    const double unitsPerPixelX = image.width() > 0 ? width_ / image.width() : 0;
    const double unitsPerPixelY = image.height() > 0 ? height_ / image.height() : 0;
    const double maskWidth = double(mask_.width()) / maskScale_;
    const double maskHeight = double(mask_.height()) / maskScale_;
    const double maskLeft = b.center().x() + maskOffset_.x() - maskWidth / 2;
    const double maskTop = b.center().y() + maskOffset_.y() - maskHeight / 2;
    const int imageWidth = image.width();
    const int imageHeight = image.height();
    for (int py = 0; py < imageHeight; ++py) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(py));
        const double ly = b.top() + (py + 0.5) * unitsPerPixelY;
        const int my = int(std::floor((ly - maskTop) * maskScale_));
        const uchar* maskLine = my >= 0 && my < mask_.height() ? mask_.constScanLine(my) : nullptr;
        for (int px = 0; px < imageWidth; ++px) {
            const double lx = b.left() + (px + 0.5) * unitsPerPixelX;
            const int mx = int(std::floor((lx - maskLeft) * maskScale_));
            const int lum = maskLine != nullptr && mx >= 0 && mx < mask_.width() ? maskLine[mx] : 0;
            if (lum == 255)
                continue;
            const QRgb p = line[px];
            line[px] = qRgba(qRed(p) * lum / 255, qGreen(p) * lum / 255, qBlue(p) * lum / 255, qAlpha(p) * lum / 255);
        }
    }
}

const QImage& DisplayImage::composedImage() const
{
    if (!dirty_)
        return composed_;
    // The whole artwork is shared, not copied: tinting and masking work on their own copy.
    composed_ = source_ == image_.image.rect() ? image_.image : image_.image.copy(source_);
    if (!tint_.isWhite())
        composed_ = tintImage(composed_, tint_);
    else
        composed_ = composed_.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    if (!mask_.isNull())
        applyMask(composed_);
    opaque_ = shownPixels(composed_, [](QRgb p) { return qAlpha(p) != 0; });
    dirty_ = false;
    return composed_;
}

QRectF DisplayImage::boundingRect() const
{
    // A turned image (a needle: a thin stroke on a dial-sized picture) draws only the turned part of its artwork
    // that shows, so the window repaints that part of it, not its whole turned box, when it turns. A straight
    // image keeps its box.
    if (transform().type() <= QTransform::TxScale)
        return box();
    if (!composedImage().isNull() && opaque_.isNull())
        return {}; // nothing of it shows
    return turnedSource().box;
}

QPainterPath DisplayImage::shape() const
{
    // Touches land on the whole box, turned or not.
    QPainterPath path;
    path.addRect(box());
    return path;
}

DisplayImage::VisiblePart DisplayImage::visiblePart(int margin) const
{
    const QImage& image = composedImage();
    const QRectF b = box();
    if (image.isNull() || image.width() == 0 || image.height() == 0)
        return {image.rect(), b};
    QRect pixels = image.rect();
    if (!opaque_.isNull())
        pixels = opaque_.adjusted(-margin, -margin, margin, margin) & image.rect();
    const double sx = b.width() / image.width();
    const double sy = b.height() / image.height();
    return {pixels, QRectF(b.left() + pixels.left() * sx, b.top() + pixels.top() * sy, pixels.width() * sx,
                           pixels.height() * sy)};
}

QRectF DisplayImage::paintedRect() const
{
    const QImage& image = composedImage();
    if (image.isNull() || image.width() == 0 || image.height() == 0)
        return box();
    if (opaque_.isNull())
        return {};
    // The visible pixels, one artwork pixel wider for the filtered edge.
    return visiblePart(1).box & box();
}

namespace {

/// The smallest rectangle holding every pixel of `image` that is not fully transparent (premultiplied pixels).
QRect visiblePixels(const QImage& image)
{
    if (image.format() != QImage::Format_ARGB32_Premultiplied)
        return image.rect();
    return shownPixels(image, [](QRgb p) { return p != 0; });
}

} // namespace

DisplayImage::DeviceFit DisplayImage::deviceFit(const QTransform& toDevice) const
{
    DeviceFit fit;
    fit.linear = QTransform(toDevice.m11(), toDevice.m12(), toDevice.m21(), toDevice.m22(), 0, 0);
    fit.linearBox = fit.linear.mapRect(box());
    fit.straight = fit.linear.type() <= QTransform::TxScale;
    // A turned image keeps its filtered edges whole; a straight one covers the pixels its box rounds to.
    fit.size = fit.straight ? QSize(qRound(fit.linearBox.width()), qRound(fit.linearBox.height()))
                            : QSize(qCeil(fit.linearBox.width()), qCeil(fit.linearBox.height()));
    fit.copied = !drawnDirect_ && !fit.size.isEmpty() && fit.size.width() <= kMaxDeviceSide &&
                 fit.size.height() <= kMaxDeviceSide;
    return fit;
}

void DisplayImage::prepareFrame(const QTransform& toDevice, double ratio, PoolBatch& batch)
{
    const DeviceFit fit = deviceFit(toDevice);
    if (fit.copied && (deviceImage_.isNull() || deviceLinear_ != fit.linear))
        makeDeviceImage(fit, ratio, &batch);
}

void DisplayImage::draw(QPainter* painter)
{
    // The composed image is drawn once at the size, turn and mirroring it covers on the device and then copied as
    // it is: scaling and filtering a large image on every frame is what a full-screen redraw would otherwise
    // spend its time on. A move alone keeps the cached pixels. The device copy is made in the device's own pixels
    // (a window on a screen of pixel ratio 2 has twice as many as its logical size) and carries that ratio, so it
    // covers its box whatever ratio the artwork file had.
    // The painter's combined transform already ends in device pixels (it includes the device's ratio).
    const double ratio = painter->device() != nullptr ? painter->device()->devicePixelRatio() : 1.0;
    const QTransform toDevice = painter->combinedTransform();
    const DeviceFit fit = deviceFit(toDevice);
    if (!fit.copied) {
        // Only the visible part of the artwork, one pixel wider for the filter.
        const QImage& image = composedImage();
        if (image.isNull() || opaque_.isEmpty())
            return;
        const auto [source, target] = visiblePart(1);
        painter->setRenderHint(QPainter::SmoothPixmapTransform);
        const QRect rows = toDevice.mapRect(target).toAlignedRect();
        if (!fit.straight || rows.height() <= kEdgedBandRows) {
            painter->drawImage(target, image, source);
            return;
        }
        // In bands of rows, each clipped on the device: Qt hands a tall filtered draw to its threads, which costs
        // more than the draw. An antialiasing painter makes up to three spans a row of it (a partly covered pixel
        // each side of its box), so the bands are short enough for three spans a row.
        painter->save();
        const QTransform world = painter->worldTransform();
        for (int top = rows.top(); top <= rows.bottom(); top += kEdgedBandRows) {
            painter->setWorldTransform(QTransform::fromScale(1 / ratio, 1 / ratio));
            painter->setClipRect(
                QRect(rows.left(), top, rows.width(), std::min(kEdgedBandRows, rows.bottom() + 1 - top)));
            painter->setWorldTransform(world);
            painter->drawImage(target, image, source);
        }
        painter->restore();
        return;
    }
    // A copy made ahead of the frame for another device is made again.
    if (deviceImage_.isNull() || deviceLinear_ != fit.linear || deviceImage_.devicePixelRatio() != ratio)
        makeDeviceImage(fit, ratio, nullptr);
    if (deviceVisible_.isEmpty())
        return;
    const QPointF at = toDevice.mapRect(box()).topLeft();
    const QPoint origin = QPoint(qRound(at.x()), qRound(at.y())) + deviceOffset_ + deviceVisible_.topLeft();
    painter->save();
    painter->resetTransform();
    // Fully transparent pixels leave the device as it is: only the visible ones are blended.
    drawImageInBands(*painter, QPointF(origin.x() / ratio, origin.y() / ratio), deviceImage_, deviceVisible_);
    painter->restore();
}

void DisplayImage::makeDeviceImage(const DeviceFit& fit, double ratio, PoolBatch* batch)
{
    const QTransform& linear = fit.linear;
    const QRectF& linearBox = fit.linearBox;
    const QSize size = fit.size;
    const bool straight = fit.straight;
    const QImage& image = composedImage();
    if (!straight && !deviceImage_.isNull() && !deviceShared_ && deviceImage_.constBits() != image.constBits())
        spare_ = std::move(deviceImage_);
    deviceImage_ = QImage();
    deviceOffset_ = QPoint(0, 0);
    deviceLinear_ = linear;
    // Images showing the same artwork at the same size, tint and turn share one copy (no mask: a mask is each
    // image's own).
    ScaledCopies::Key key{source_, tint_, size, ratio, linear.m11() < 0, linear.m22() < 0, {}, {0, 0, 0, 0}};
    if (!straight) {
        key.box = box();
        key.turn[0] = linear.m11();
        key.turn[1] = linear.m12();
        key.turn[2] = linear.m21();
        key.turn[3] = linear.m22();
    }
    ScaledCopies* copies = mask_.isNull() && ScaledCopies::keeps(size) ? image_.copies.get() : nullptr;
    deviceShared_ = copies != nullptr;
    if (const ScaledCopies::Copy* copy = copies != nullptr ? copies->find(key) : nullptr) {
        deviceImage_ = copy->image;
        deviceVisible_ = copy->visible;
        deviceOffset_ = copy->offset;
        deviceImage_.setDevicePixelRatio(ratio);
        return;
    }
    if (straight) {
        deviceImage_ =
            image.size() == size ? image : image.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        if (key.mirrorX || key.mirrorY)
            deviceImage_ = deviceImage_.mirrored(key.mirrorX, key.mirrorY);
        deviceVisible_ = visiblePixels(deviceImage_);
        deviceImage_.setDevicePixelRatio(ratio);
        if (copies != nullptr)
            copies->put(key, {deviceImage_, deviceVisible_, deviceOffset_});
        return;
    }
    // A needle turns on every update. Only the part of the artwork that shows is turned (a needle is a thin
    // stroke on a dial-sized picture), two artwork pixels wider for the filter, into the part of the turned
    // box it covers; its pixels are drawn again into the same buffer each time (a shared copy gets a buffer
    // of its own). (Qt would hand a tall turn to its threads a few rows at a time. An unantialiased turn and
    // a quarter turn are drawn here in bands that lay out every row as one draw would; any other antialiased
    // one is drawn in one go on a pool thread, where Qt blends it whole: its rows may hold many spans each,
    // which the threads would split where one draw does not. Ahead of a frame, the frame's turns of that kind go
    // to the pool together.)
    const VisiblePart turned = turnedSource();
    const QRect source = turned.pixels;
    const QRectF sourceBox = turned.box;
    // With a transparent margin all round, every pixel the turned part's edge cuts is transparent: the edge
    // needs no antialiasing, and Qt turns the part on its own path, several times faster.
    const bool clearEdge = !opaque_.isNull() && source == opaque_.adjusted(-2, -2, 2, 2);
    const QRect area =
        linear.mapRect(sourceBox).translated(-linearBox.topLeft()).toAlignedRect().adjusted(-1, -1, 1, 1) &
        QRect(QPoint(0, 0), size);
    if (copies != nullptr || spare_.size() != area.size() || spare_.format() != QImage::Format_ARGB32_Premultiplied)
        spare_ = QImage(area.size(), QImage::Format_ARGB32_Premultiplied);
    deviceImage_ = std::move(spare_);
    spare_ = QImage();
    deviceImage_.setDevicePixelRatio(1);
    deviceImage_.fill(Qt::transparent);
    deviceOffset_ = area.topLeft();
    deviceVisible_ = QRect(QPoint(0, 0), area.size());
    const QTransform turn =
        linear * QTransform::fromTranslate(-linearBox.left() - area.left(), -linearBox.top() - area.top());
    // Shared once drawn: painting into an image that a shared copy also holds would paint a copy of it.
    const auto finish = [this, copies, key, ratio] {
        deviceImage_.setDevicePixelRatio(ratio);
        if (copies != nullptr)
            copies->put(key, {deviceImage_, deviceVisible_, deviceOffset_});
    };
    // A quarter turn lays the turned box's edges along the rows and columns: its antialiased rows have at
    // most three spans each.
    const bool quarterTurn = linear.m11() == 0 && linear.m22() == 0;
    if (clearEdge || quarterTurn) {
        turnInBands(deviceImage_, turn, sourceBox, image, source, !clearEdge);
        finish();
        return;
    }
    const auto paint = [this, turn, sourceBox, &image, source] {
        QPainter p(&deviceImage_);
        p.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform);
        p.setTransform(turn);
        p.drawImage(sourceBox, image, source);
    };
    if (batch != nullptr) {
        batch->add(paint, finish);
        return;
    }
    paintOnPoolThread(paint);
    finish();
}

} // namespace velkor::platform
