/*
 * Multiplies an image by a colour in fixed point, on a premultiplied copy, so the caller's image
 * keeps its pixels.
 */
#include "platform/ImageTint.h"

#include <algorithm>
#include <cstdint>

namespace velkor::platform {

QImage tintImage(const QImage& image, const Color& tint)
{
    QImage out = image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    // Factors run from 0 to 256, not 255, so 1.0 becomes 256 and the later shift by 8 gives the
    // channel back unchanged; 0.5 becomes 128, which takes 200 to 100. The clamp keeps products
    // within a byte.
    auto factor = [](double v) { return std::uint32_t(std::clamp(v, 0.0, 1.0) * 256.0 + 0.5); };
    const std::uint32_t fa = factor(tint.a);
    // Premultiplied: the colour channels carry the alpha factor as well.
    const std::uint32_t fr = factor(tint.r * tint.a);
    const std::uint32_t fg = factor(tint.g * tint.a);
    const std::uint32_t fb = factor(tint.b * tint.a);
    const int width = out.width();
    const int height = out.height();
    for (int y = 0; y < height; ++y) {
        auto* line = reinterpret_cast<QRgb*>(out.scanLine(y));
        for (int x = 0; x < width; ++x) {
            const QRgb p = line[x];
            line[x] = qRgba(int((std::uint32_t(qRed(p)) * fr) >> 8), int((std::uint32_t(qGreen(p)) * fg) >> 8),
                            int((std::uint32_t(qBlue(p)) * fb) >> 8), int((std::uint32_t(qAlpha(p)) * fa) >> 8));
        }
    }
    return out;
}

} // namespace velkor::platform
