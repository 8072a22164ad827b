// The generated asset directory holds every file the app loads, at its stated size and layout.
#include "platform/AssetManifest.h"
#include "platform/DisplayContext.h"
#include "platform/FontCatalog.h"

#include <QDir>
#include <QFile>
#include <QFontDatabase>
#include <QImage>
#include <QtEndian>

#include <gtest/gtest.h>

namespace velkor::platform {
namespace {

// Passes the length along, because a string_view need not end in a null character.
QString qs(std::string_view s)
{
    return QString::fromUtf8(s.data(), qsizetype(s.size()));
}

// The build must define VELKOR_ASSET_DIR as a string literal, since QStringLiteral accepts nothing
// else.
const QDir kAssets(QStringLiteral(VELKOR_ASSET_DIR));

TEST(Artwork, EveryImageExistsAtItsSizeInBothVariants)
{
    for (const ImageAsset& asset : kImageAssets) {
        const QString name = qs(asset.file);
        for (int scale : {1, 2}) {
            const QString file = scale == 1 ? name : DisplayContext::highResolutionName(name);
            const QImage image(kAssets.filePath(file));
            // A file that is missing or cannot be decoded gives a null image, which ends the test
            // here with the file's name.
            ASSERT_FALSE(image.isNull()) << file.toStdString();
            EXPECT_EQ(image.size(), QSize(asset.width * scale, asset.height * scale)) << file.toStdString();
        }
        if (asset.isSheet()) {
            // Frames must tile the sheet without a remainder. The sheet may have spare cells, but
            // not fewer cells than frames: 4 columns and 2 rows allow up to 8.
            EXPECT_EQ(asset.width % asset.frameWidth, 0) << name.toStdString();
            EXPECT_EQ(asset.height % asset.frameHeight, 0) << name.toStdString();
            EXPECT_LE(asset.frameCount, asset.columns() * (asset.height / asset.frameHeight)) << name.toStdString();
        }
    }
}

TEST(Artwork, NeedlesPointStraightDownAtRest)
{
    for (const char* file : {"tachoneedle.png", "needle.png"}) {
        const QImage needle(kAssets.filePath(file));
        ASSERT_FALSE(needle.isNull()) << file;
        // The centre serves as both x and y, so the needle image is taken to be square. At a width
        // of 256, c is 128 and reach is 96, which puts the probes at 224 and 32 on each axis.
        const int c = needle.width() / 2;
        const int reach = needle.width() * 3 / 8;
        EXPECT_GT(qAlpha(needle.pixel(c, c + reach)), 200) << file; // the pointer below the hub
        EXPECT_EQ(qAlpha(needle.pixel(c, c - reach)), 0) << file;   // nothing far above it
        EXPECT_EQ(qAlpha(needle.pixel(c + reach, c)), 0) << file;   // nor to the sides
        EXPECT_EQ(qAlpha(needle.pixel(c - reach, c)), 0) << file;
    }
}

TEST(Artwork, TyreMaskCoversTheTyreAndHidesTheRest)
{
    const QImage mask(kAssets.filePath("tyremask.png"));
    const QImage tyres(kAssets.filePath("tyre.png"));
    ASSERT_FALSE(mask.isNull());
    ASSERT_FALSE(tyres.isNull());
    for (int y = 0; y < 128; ++y) {
        for (int x = 0; x < 128; ++x) {
            // Every pixel of the tyre in frame 2 lies under the white part of the mask.
            if (qAlpha(tyres.pixel(128 + x, y)) > 0) {
                // An ASSERT, so the first wrong pixel ends the test instead of up to 16384
                // failures being listed. Frame 2 starts at column 128 of the sheet, hence the
                // shift in x there but not in the mask.
                ASSERT_EQ(qGray(mask.pixel(x, y)), 255) << x << "," << y;
            }
        }
    }
    // A point near the left edge at mid height must be black, so a mask that is white all over
    // fails.
    EXPECT_EQ(qGray(mask.pixel(2, 64)), 0);
}

TEST(Artwork, BeepsAre22050HzMonoPcm)
{
    for (std::string_view name : kSoundAssets) {
        QFile file(kAssets.filePath(qs(name)));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << name;
        const QByteArray wav = file.readAll();
        // The fields below are read at fixed offsets, which needs the whole 44-byte header to be
        // there.
        ASSERT_GT(wav.size(), 44) << name;
        EXPECT_EQ(wav.left(4), "RIFF");
        EXPECT_EQ(wav.mid(8, 8), "WAVEfmt ");
        auto u16 = [&](int at) { return qFromLittleEndian<quint16>(wav.constData() + at); };
        auto u32 = [&](int at) { return qFromLittleEndian<quint32>(wav.constData() + at); };
        EXPECT_EQ(u16(20), 1); // PCM
        EXPECT_EQ(u16(22), 1); // mono
        EXPECT_EQ(u32(24), 22050u);
        EXPECT_EQ(u16(34), 16);
        // Offset 40 holds the data size only when the data chunk directly follows a 16-byte format
        // chunk. A mono sample of 16 bits takes 2 bytes.
        const quint32 samples = u32(40) / 2;
        EXPECT_GT(samples, 22050u / 20) << name; // audible, at least 50 ms
        EXPECT_LT(samples, 22050u) << name;      // and short
    }
}

TEST(Artwork, EveryCatalogueFontIsALoadableFontFile)
{
    for (const FontAsset& font : kFontAssets) {
        const QString path = kAssets.filePath(qs(font.path));
        ASSERT_TRUE(QFile::exists(path)) << font.path;
        const int id = QFontDatabase::addApplicationFont(path);
        // Qt returns -1 for a font it cannot load.
        EXPECT_GE(id, 0) << font.path;
        EXPECT_FALSE(QFontDatabase::applicationFontFamilies(id).isEmpty()) << font.path;
    }
    // Each path the app uses by name must also be in the catalogue, or the loop above would not
    // have checked its file.
    for (std::string_view named :
         {kDigitFontPath, kCaptionFontPath, kHudCaptionFontPath, kDialNumeralFontPath, kMonospaceFontPath}) {
        EXPECT_TRUE(std::any_of(kFontAssets.begin(), kFontAssets.end(), [&](const FontAsset& f) {
            return f.path == named;
        })) << named;
    }
    // Font numbers count from 1 and indices from 0, so "Font 05" is entry 4. Adding or moving a
    // font means changing these lines too.
    EXPECT_EQ(kFontAssets.size(), 19u);
    EXPECT_EQ(kFontAssets[4].path, kDigitFontPath);        // "Font 05"
    EXPECT_EQ(kFontAssets[15].path, kDialNumeralFontPath); // "Font 16"
    EXPECT_EQ(kFontAssets[16].path, kMonospaceFontPath);   // "Font 17"
}

} // namespace
} // namespace velkor::platform
