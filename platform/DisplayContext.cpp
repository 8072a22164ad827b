#include "platform/DisplayContext.h"

#include "platform/ScaledCopies.h"

#include "base/Log.h"
#include "platform/AssetManifest.h"
#include "platform/FontCatalog.h"

#include <QFontDatabase>
#include <QRawFont>

namespace velkor::platform {

DisplayContext::DisplayContext(AssetDirectory assets, double pixelsPerUnit)
    : assets_(std::move(assets)), pixelsPerUnit_(pixelsPerUnit)
{}

QString DisplayContext::highResolutionName(const QString& name)
{
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    const qsizetype slash = name.lastIndexOf(QLatin1Char('/'));
    if (dot <= slash + 1)
        return name + QStringLiteral("@2x");
    return name.left(dot) + QStringLiteral("@2x") + name.mid(dot);
}

LoadedImage DisplayContext::loadImage(const QString& name) const
{
    const bool high = prefersHighResolution();
    const QString key = (high ? QStringLiteral("2:") : QStringLiteral("1:")) + name;
    if (const auto it = images_.constFind(key); it != images_.constEnd())
        return *it;

    LoadedImage loaded;
    if (high) {
        const QString path = assets_.find(highResolutionName(name));
        if (!path.isEmpty() && loaded.image.load(path))
            loaded.scale = 2;
    }
    if (loaded.isNull()) {
        const QString path = assets_.find(name);
        if (path.isEmpty() || !loaded.image.load(path)) {
            logLine("[DISPLAY] cannot load image \"" + name.toStdString() + "\"");
            return {};
        }
        loaded.scale = 1;
    }
    loaded.image = loaded.image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    // Qt marks an "@2x" file as ratio 2; here the pixels per content unit are `scale`, and each drawing decides
    // how many device pixels it covers, so the pixels carry no ratio of their own.
    loaded.image.setDevicePixelRatio(1);
    loaded.copies = std::make_shared<ScaledCopies>();
    images_.insert(key, loaded);
    return loaded;
}

ImageSheetPtr DisplayContext::loadSheet(const QString& name) const
{
    const ImageAsset* asset = findImageAsset(name.toStdString());
    if (asset == nullptr || !asset->isSheet()) {
        logLine("[DISPLAY] no frame layout for image sheet \"" + name.toStdString() + "\"");
        return nullptr;
    }
    return loadSheet(name, asset->frameWidth, asset->frameHeight, asset->frameCount);
}

ImageSheetPtr DisplayContext::loadSheet(const QString& name, int frameWidth, int frameHeight, int frameCount) const
{
    LoadedImage image = loadImage(name);
    if (image.isNull())
        return nullptr;
    return std::make_shared<const ImageSheet>(std::move(image), frameWidth, frameHeight, frameCount);
}

QString DisplayContext::familyOfFile(const QString& assetPath, QString* styleName) const
{
    if (const auto it = faces_.constFind(assetPath); it != faces_.constEnd()) {
        *styleName = it->style;
        return it->family;
    }
    LoadedFace face;
    const QString path = assets_.find(assetPath);
    const int id = path.isEmpty() ? -1 : QFontDatabase::addApplicationFont(path);
    const QStringList families = id >= 0 ? QFontDatabase::applicationFontFamilies(id) : QStringList();
    if (families.isEmpty()) {
        logLine("[DISPLAY] font \"" + assetPath.toStdString() + "\" not found, using the bold system font");
    } else {
        face.family = families.front();
        // The same family may also be installed on the system in other weights: ask for this file's style.
        face.style = QRawFont(path, 12).styleName();
    }
    faces_.insert(assetPath, face);
    *styleName = face.style;
    return face.family;
}

QFont DisplayContext::font(const Font& spec, int pixelSize) const
{
    QFont font = QFontDatabase::systemFont(QFontDatabase::GeneralFont);
    bool bold = spec.kind() != Font::Kind::System;
    QString family;
    QString style;
    if (spec.kind() == Font::Kind::Family) {
        font.setFamily(spec.name());
        bold = false;
    } else if (spec.kind() == Font::Kind::File) {
        family = familyOfFile(spec.name(), &style);
        bold = family.isEmpty();
    }
    if (family.isEmpty() && spec.kind() != Font::Kind::Family) {
        // The system fonts (and a missing file's stand-in) are our own copy of a face with common sans metrics:
        // the platform's default (DejaVu Sans on Debian) is far wider than the faces the layouts were drawn for.
        const std::string_view file = bold ? kSystemBoldFontPath : kSystemFontPath;
        family = familyOfFile(QString::fromUtf8(file.data(), qsizetype(file.size())), &style);
    }
    if (!family.isEmpty()) {
        font.setFamilies({family});
        font.setStyleName(style);
    }
    if (bold)
        font.setBold(true);
    font.setPixelSize(std::max(1, pixelSize));
    // Unhinted outlines keep widths proportional to the size, so measured widths do not depend on the screen.
    font.setHintingPreference(QFont::PreferNoHinting);
    return font;
}

} // namespace velkor::platform
