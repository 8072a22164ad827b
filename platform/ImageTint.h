#pragma once

#include "platform/Color.h"

#include <QImage>

namespace velkor::platform {

/// The image with every pixel multiplied by the colour (alpha too), as a tint multiplies artwork.
QImage tintImage(const QImage& image, const Color& tint);

} // namespace velkor::platform
