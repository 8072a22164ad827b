#pragma once

#include "platform/AssetDirectory.h"
#include "platform/Font.h"
#include "platform/ImageSheet.h"

#include <QFont>
#include <QHash>

namespace velkor::platform {

/// What display objects need from the screen and the assets: the device pixels per content unit (which
/// picks the "@2x" artwork), image and sheet loading with a cache, and font resolution. One instance is
/// made at start and handed to every screen; it must outlive the objects made with it.
class DisplayContext
{
public:
    /// From this many device pixels per content unit on, images come from their "@2x" files.
    static constexpr double kHighResolutionFrom = 1.1;

    explicit DisplayContext(AssetDirectory assets = AssetDirectory::standard(), double pixelsPerUnit = 1.0);

    const AssetDirectory& assets() const { return assets_; }

    double pixelsPerUnit() const { return pixelsPerUnit_; }
    /// Images loaded afterwards use the variant for the new density.
    void setPixelsPerUnit(double pixels) { pixelsPerUnit_ = pixels; }
    bool prefersHighResolution() const { return pixelsPerUnit_ >= kHighResolutionFrom; }

    /// "tyre.png" -> "tyre@2x.png".
    static QString highResolutionName(const QString& name);

    /// Loads an image (the "@2x" file when the density asks for it and the file exists, else the plain one).
    /// A missing or unreadable file gives a null image and a log line.
    LoadedImage loadImage(const QString& name) const;

    /// Loads an image sheet with the frame layout of the asset manifest; null (and a log line) when the
    /// image fails or the manifest does not describe it as a sheet.
    ImageSheetPtr loadSheet(const QString& name) const;
    /// Loads an image sheet with an explicit frame layout (content units).
    ImageSheetPtr loadSheet(const QString& name, int frameWidth, int frameHeight, int frameCount = 0) const;

    /// A Qt font for `font` at a whole pixel size. A font file that cannot be found or loaded falls back to
    /// the bold system font, with one log line per file.
    QFont font(const Font& font, int pixelSize) const;

private:
    QString familyOfFile(const QString& assetPath, QString* styleName) const;

    struct LoadedFace
    {
        QString family;
        QString style;
    };

    AssetDirectory assets_;
    double pixelsPerUnit_;
    mutable QHash<QString, LoadedImage> images_;
    mutable QHash<QString, LoadedFace> faces_; ///< by asset path; an empty family marks a failed file
};

} // namespace velkor::platform
