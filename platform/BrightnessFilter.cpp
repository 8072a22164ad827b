#include "platform/BrightnessFilter.h"

#include "platform/DisplayObject.h"

#include <QPainter>

#include <algorithm>

namespace velkor::platform {

BrightnessFilter* BrightnessFilter::apply(DisplayObject& object, double intensity)
{
    auto* filter = new BrightnessFilter(intensity);
    object.setGraphicsEffect(filter);
    return filter;
}

BrightnessFilter::BrightnessFilter(double intensity) : intensity_(std::clamp(intensity, -1.0, 1.0))
{}

void BrightnessFilter::setIntensity(double intensity)
{
    intensity = std::clamp(intensity, -1.0, 1.0);
    if (intensity == intensity_)
        return;
    intensity_ = intensity;
    update();
}

void BrightnessFilter::draw(QPainter* painter)
{
    if (intensity_ == 0) {
        drawSource(painter);
        return;
    }
    QPoint offset;
    const QPixmap source = sourcePixmap(Qt::DeviceCoordinates, &offset, QGraphicsEffect::PadToEffectiveBoundingRect);
    if (source.isNull())
        return;
    QImage image = source.toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied);
    const int add = int(intensity_ * 255);
    for (int y = 0; y < image.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            const QRgb p = line[x];
            const int a = qAlpha(p);
            // Premultiplied channels stay within 0..alpha; the change scales with the pixel's coverage.
            auto shift = [&](int c) { return std::clamp(c + add * a / 255, 0, a); };
            line[x] = qRgba(shift(qRed(p)), shift(qGreen(p)), shift(qBlue(p)), a);
        }
    }
    painter->save();
    painter->setWorldTransform(QTransform());
    painter->drawImage(offset, image);
    painter->restore();
}

} // namespace velkor::platform
