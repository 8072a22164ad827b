// Writes the app's artwork, sounds and fonts into an asset directory:
//   velkor_artwork <asset dir>
// Every image of the manifest is drawn at 1x and "@2x"; the run fails when a drawing is missing, has no
// entry in the manifest, or a file cannot be written. Missing Debian font files only warn: the app then
// falls back to the bold system font.
#include "platform/AssetManifest.h"
#include "tools/artwork/ArtKit.h"
#include "tools/artwork/FontCopy.h"
#include "tools/artwork/SoundSynth.h"

#include <QDir>
#include <QGuiApplication>
#include <QImage>

#include <cstdio>
#include <map>
#include <string>

using velkor::platform::ImageAsset;

namespace {

// Draws one asset at the given scale. The piece must have the callback that fits the asset,
// drawFrame for a sheet and draw otherwise; main checks this before calling.
QImage render(const ImageAsset& asset, const velkor::artwork::ArtPiece& piece, int scale)
{
    QImage image(asset.width * scale, asset.height * scale, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform | QPainter::TextAntialiasing);
    // The drawing code works in 1x coordinates at either scale; the painter's transform maps them
    // to the larger image, so "@2x" is drawn anew and not enlarged from the 1x pixels.
    p.scale(scale, scale);
    if (asset.isSheet()) {
        for (int frame = 1; frame <= asset.frameCount; ++frame) {
            // Frames count from 1 and fill the sheet row by row: with 4 columns, frame 6 lands in
            // column 1 of row 1, both counted from 0.
            const int col = (frame - 1) % asset.columns();
            const int row = (frame - 1) / asset.columns();
            p.save();
            p.translate(col * asset.frameWidth, row * asset.frameHeight);
            // The clip is set after the translation, so it covers just this frame's cell and keeps
            // a drawing from spilling into its neighbours. The restore below undoes both.
            p.setClipRect(QRectF(0, 0, asset.frameWidth, asset.frameHeight));
            piece.drawFrame(p, frame);
            p.restore();
        }
    } else {
        piece.draw(p);
    }
    return image;
}

QString variantName(std::string_view file, int scale)
{
    QString name = QString::fromUtf8(file.data(), qsizetype(file.size()));
    if (scale == 2) {
        name.insert(name.lastIndexOf('.'), "@2x");
    }
    return name;
}

} // namespace

int main(int argc, char** argv)
{
    // Has to happen before the QGuiApplication is constructed, as that is when Qt picks its
    // platform plugin. A value set by the caller is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    QGuiApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: velkor_artwork <asset dir>\n");
        return 2;
    }
    const QDir out(QString::fromLocal8Bit(argv[1]));
    if (!out.mkpath(".") || !out.mkpath("fonts")) {
        std::fprintf(stderr, "[ARTWORK] cannot create %s\n", argv[1]);
        return 1;
    }
    velkor::artwork::loadFaces();

    std::map<std::string, velkor::artwork::ArtPiece> pieces;
    for (const auto& list : {velkor::artwork::instrumentArt(), velkor::artwork::carArt(), velkor::artwork::iconArt(),
                             velkor::artwork::panelArt(), velkor::artwork::captionArt()}) {
        for (const auto& piece : list) {
            // emplace leaves an existing entry alone and reports false, which is how two drawings
            // for the same file are noticed.
            if (!pieces.emplace(std::string(piece.file), piece).second) {
                std::fprintf(stderr, "[ARTWORK] %s is drawn twice\n", std::string(piece.file).c_str());
                return 1;
            }
        }
    }
    int failures = 0;
    for (const ImageAsset& asset : velkor::platform::kImageAssets) {
        const auto it = pieces.find(std::string(asset.file));
        if (it == pieces.end() || (asset.isSheet() ? !it->second.drawFrame : !it->second.draw)) {
            std::fprintf(stderr, "[ARTWORK] no drawing for %s\n", std::string(asset.file).c_str());
            ++failures;
            continue;
        }
        for (int scale : {1, 2}) {
            const QString name = variantName(asset.file, scale);
            if (!render(asset, it->second, scale).save(out.filePath(name), "PNG")) {
                std::fprintf(stderr, "[ARTWORK] cannot write %s\n", qPrintable(out.filePath(name)));
                ++failures;
            }
        }
        // Drawn pieces leave the map, so whatever remains after the loop has no manifest entry.
        // The iterator is invalid from here on.
        pieces.erase(it);
    }
    for (const auto& [file, piece] : pieces) {
        std::fprintf(stderr, "[ARTWORK] %s is drawn but not in the manifest\n", file.c_str());
        ++failures;
    }
    // Sounds add at most one failure, however many of them could not be written.
    failures += velkor::artwork::writeSounds(out) ? 0 : 1;
    velkor::artwork::copyFonts(out);
    return failures == 0 ? 0 : 1;
}
