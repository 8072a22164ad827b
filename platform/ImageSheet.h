#pragma once

#include <QImage>
#include <QRect>

#include <memory>

namespace velkor::platform {

/// An image loaded for display: the pixels and how many pixels make one content unit (1, or 2 for "@2x").
class ScaledCopies;

struct LoadedImage
{
    QImage image;
    int scale = 1;
    /// The device copies made of this picture, shared by every image drawn from it (set by the display context).
    std::shared_ptr<ScaledCopies> copies;

    bool isNull() const { return image.isNull(); }
    /// Size in content units.
    double width() const { return double(image.width()) / scale; }
    double height() const { return double(image.height()) / scale; }
};

/// An image cut into equal frames, numbered from 1 row by row from the top left.
class ImageSheet
{
public:
    /// frameWidth and frameHeight are in content units; frameCount 0 takes every whole frame of the image.
    ImageSheet(LoadedImage image, int frameWidth, int frameHeight, int frameCount = 0);

    const LoadedImage& image() const { return image_; }
    int frameWidth() const { return frameWidth_; }
    int frameHeight() const { return frameHeight_; }
    int frameCount() const { return frameCount_; }
    bool hasFrame(int frame) const { return frame >= 1 && frame <= frameCount_; }

    /// The pixel rectangle of a frame; empty when the frame does not exist.
    QRect frameRect(int frame) const;

private:
    LoadedImage image_;
    int frameWidth_;
    int frameHeight_;
    int columns_;
    int frameCount_;
};

using ImageSheetPtr = std::shared_ptr<const ImageSheet>;

} // namespace velkor::platform
