/*
 * Cuts an image into a grid of equal frames once, at construction, and afterwards turns a frame
 * number into a pixel rectangle by arithmetic on the stored column count.
 */
#include "platform/ImageSheet.h"

#include <algorithm>

namespace velkor::platform {

ImageSheet::ImageSheet(LoadedImage image, int frameWidth, int frameHeight, int frameCount)
    : image_(std::move(image)), frameWidth_(std::max(1, frameWidth)), frameHeight_(std::max(1, frameHeight))
{
    const int pxW = frameWidth_ * image_.scale;
    const int pxH = frameHeight_ * image_.scale;
    columns_ = std::max(0, image_.image.width() / pxW);
    const int rows = std::max(0, image_.image.height() / pxH);
    const int whole = columns_ * rows;
    frameCount_ = frameCount > 0 ? std::min(frameCount, whole) : whole;
}

QRect ImageSheet::frameRect(int frame) const
{
    if (!hasFrame(frame))
        return {};
    const int pxW = frameWidth_ * image_.scale;
    const int pxH = frameHeight_ * image_.scale;
    // With 4 columns, frame 6 has index 5, so it lies in column 1, row 1. hasFrame() is false for
    // a sheet with no columns, which keeps the divisor above zero.
    return {((frame - 1) % columns_) * pxW, ((frame - 1) / columns_) * pxH, pxW, pxH};
}

} // namespace velkor::platform
