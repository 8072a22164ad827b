#include "platform/DisplayImage.h"
#include "DisplayRenderSupport.h"
#include "platform/DisplayContext.h"
#include "platform/DisplaySprite.h"
#include "platform/PoolPaint.h"
#include "platform/ScaledCopies.h"
#include "support/LogCapture.h"

#include <QPainter>
#include <QtMath>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <vector>

#include <gtest/gtest.h>

namespace velkor::platform {
namespace {

// An image turned whole (with edge antialiasing unless told otherwise) into a buffer of its covered pixels, then
// copied onto black at the rounded place of the turned box. Drawn on a pool thread, where the raster engine blends
// the turn whole (on this thread it would hand it to the pool in pieces, which may move a filtered pixel by a level).
QImage wholeTurn(const QImage& art, const QRectF& box, double angle, QPointF place, QSize size,
                 QPainter::RenderHints hints = QPainter::Antialiasing | QPainter::SmoothPixmapTransform)
{
    const QTransform linear = QTransform().rotate(angle);
    const QRectF linearBox = linear.mapRect(box);
    QImage buffer(qCeil(linearBox.width()), qCeil(linearBox.height()), QImage::Format_ARGB32_Premultiplied);
    buffer.fill(Qt::transparent);
    paintOnPoolThread([&] {
        QPainter p(&buffer);
        p.setRenderHints(hints);
        p.setTransform(linear * QTransform::fromTranslate(-linearBox.left(), -linearBox.top()));
        p.drawImage(box, art);
    });
    QImage turned(size, QImage::Format_ARGB32_Premultiplied);
    turned.fill(Qt::black);
    QPainter p(&turned);
    const QPointF at = (linear * QTransform::fromTranslate(place.x(), place.y())).mapRect(box).topLeft();
    p.drawImage(QPoint(qRound(at.x()), qRound(at.y())), buffer);
    return turned;
}

using testing::TestStage;
using testing::writeImage;

class DisplayImageTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        writeImage(dir, "plain.png", 40, 20, Qt::red);
        writeImage(dir, "plain@2x.png", 80, 40, Qt::blue);
        writeImage(dir, "only1x.png", 10, 10, Qt::green);
        writeImage(dir, "white.png", 20, 20, Qt::white);
        // A mask 20 x 20: white in the top half, black in the bottom half.
        QImage mask(20, 20, QImage::Format_RGB32);
        mask.fill(Qt::black);
        for (int y = 0; y < 10; ++y)
            for (int x = 0; x < 20; ++x)
                mask.setPixel(x, y, qRgb(255, 255, 255));
        mask.save(QDir(dir.path()).filePath("halfmask.png"));
        // A sheet of 3 x 2 frames of 10 x 10, frame n filled with grey level n * 40.
        QImage sheet(30, 20, QImage::Format_ARGB32);
        for (int frame = 1; frame <= 6; ++frame) {
            const int c = frame * 40;
            for (int y = 0; y < 10; ++y)
                for (int x = 0; x < 10; ++x)
                    sheet.setPixel((frame - 1) % 3 * 10 + x, (frame - 1) / 3 * 10 + y, qRgb(c, c, c));
        }
        sheet.save(QDir(dir.path()).filePath("sheet.png"));
    }

    QTemporaryDir dir;
};

TEST_F(DisplayImageTest, HighResolutionVariantFromOnePointOnePixelsPerUnit)
{
    struct Case
    {
        double pixelsPerUnit;
        int scale;
        QColor colour;
    };
    for (const Case& c :
         {Case{1.0, 1, Qt::red}, Case{1.09, 1, Qt::red}, Case{1.1, 2, Qt::blue}, Case{3.0, 2, Qt::blue}}) {
        const DisplayContext display(AssetDirectory({dir.path()}), c.pixelsPerUnit);
        const LoadedImage image = display.loadImage("plain.png");
        EXPECT_EQ(image.scale, c.scale) << c.pixelsPerUnit;
        EXPECT_EQ(image.image.pixelColor(0, 0), c.colour) << c.pixelsPerUnit;
        EXPECT_DOUBLE_EQ(image.width(), 40);
    }
    // Without an "@2x" file the plain one serves every density.
    const DisplayContext dense(AssetDirectory({dir.path()}), 2.0);
    EXPECT_EQ(dense.loadImage("only1x.png").scale, 1);
}

/// The device pixels of `image` that are not black: where something was drawn.
QRect drawnPixels(const QImage& image)
{
    QRect drawn;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (qGray(image.pixel(x, y)) > 8)
                drawn |= QRect(x, y, 1, 1);
    return drawn;
}

// An image covers its box at every density and device pixel ratio, straight or turned, from its "@2x" file or its
// plain one: the 40 x 20 unit image at (10, 20) of a 100 x 100 area.
TEST_F(DisplayImageTest, CoversItsBoxAtEveryPixelRatio)
{
    struct Case
    {
        double pixelsPerUnit; ///< the density the artwork is picked for
        double scale;         ///< logical pixels per content unit of the render
        double ratio;         ///< device pixels per logical pixel
        double rotation;
    };
    for (const Case c : {Case{1, 1, 1, 0}, Case{2, 2, 1, 0}, Case{2, 1, 2, 0}, Case{2, 1.5, 2, 0}, Case{2, 2, 1, 90},
                         Case{2, 1, 2, 90}, Case{1, 1, 2, 0}, Case{2, 1, 2, 180}}) {
        SCOPED_TRACE(::testing::Message() << c.pixelsPerUnit << " " << c.scale << " " << c.ratio << " " << c.rotation);
        const DisplayContext display(AssetDirectory({dir.path()}), c.pixelsPerUnit);
        TestStage stage;
        DisplayImage* image = DisplayImage::create(stage.root, display, "plain.png");
        ASSERT_NE(image, nullptr);
        EXPECT_EQ(image->width(), 40);
        image->setPosition(30, 30);
        image->setRotation(c.rotation);
        const double side = 100 * c.scale * c.ratio;
        const int n = static_cast<int>(side);
        QImage out(n, n, QImage::Format_ARGB32_Premultiplied);
        out.setDevicePixelRatio(c.ratio);
        out.fill(Qt::black);
        {
            QPainter painter(&out);
            stage.scene.render(&painter, QRectF(0, 0, 100 * c.scale, 100 * c.scale), QRectF(0, 0, 100, 100));
        }
        const double k = c.scale * c.ratio; // device pixels per unit
        const bool turned = int(c.rotation) % 180 != 0;
        const double w = (turned ? 20 : 40) * k;
        const double h = (turned ? 40 : 20) * k;
        const QRect expected(qRound(30 * k - w / 2), qRound(30 * k - h / 2), qRound(w), qRound(h));
        const QRect drawn = drawnPixels(out);
        EXPECT_NEAR(drawn.left(), expected.left(), 1);
        EXPECT_NEAR(drawn.top(), expected.top(), 1);
        EXPECT_NEAR(drawn.width(), expected.width(), 2);
        EXPECT_NEAR(drawn.height(), expected.height(), 2);
    }
}

// Images taller than the raster engine's band are drawn exactly as one draw of them: a turned one with a clear edge
// is turned without antialiasing in bands of rows, one without a clear edge with antialiasing, in bands for a quarter
// turn, else in one go (on a pool thread), a straight one is copied in bands.
TEST_F(DisplayImageTest, TallImagesDrawAsOneDrawWould)
{
    QImage art(60, 200, QImage::Format_ARGB32);
    for (int y = 0; y < art.height(); ++y)
        for (int x = 0; x < art.width(); ++x)
            art.setPixel(x, y, qRgba((x * 4) & 255, (y * 3) & 255, 128, 100 + (x + y) % 150));
    art.save(QDir(dir.path()).filePath("tall.png"));
    // The same with a clear margin of two pixels all round (the least that counts as a clear edge).
    QImage clear = art;
    for (int y = 0; y < clear.height(); ++y)
        for (int x = 0; x < clear.width(); ++x)
            if (x < 2 || y < 2 || x >= clear.width() - 2 || y >= clear.height() - 2)
                clear.setPixel(x, y, qRgba(0, 0, 0, 0));
    clear.save(QDir(dir.path()).filePath("tallclear.png"));
    const DisplayContext display(AssetDirectory({dir.path()}));
    TestStage stage;
    struct Case
    {
        const char* name;
        QPainter::RenderHints hints; ///< of the whole turn it looks like
        double angle;
        QPointF at;
        QSizeF size = {60, 200};
    };
    const QPainter::RenderHints smooth = QPainter::SmoothPixmapTransform;
    const QPainter::RenderHints edged = QPainter::Antialiasing | smooth;
    for (const Case& c :
         {Case{"tall.png", edged, 37, {3.3, -2.6}}, Case{"tall.png", edged, 90, {3.3, -2.6}, {60.7, 201.35}},
          Case{"tall.png", edged, 270, {-0.45, 7.15}, {59.2, 198.6}}, Case{"tallclear.png", smooth, 37, {3.3, -2.6}},
          Case{"tallclear.png", smooth, 0.2, {0.5, 0.5}}, Case{"tallclear.png", smooth, 88.8, {-1.7, 4.1}},
          Case{"tallclear.png", smooth, 163, {0.1, -9.9}}, Case{"tallclear.png", smooth, 251.5, {7.45, 2.55}}}) {
        SCOPED_TRACE(::testing::Message() << c.name << " " << c.angle);
        TestStage turnedStage;
        DisplayImage* image = DisplayImage::create(turnedStage.root, display, c.name);
        ASSERT_NE(image, nullptr);
        image->setSize(c.size.width(), c.size.height());
        image->setPosition(c.at.x(), c.at.y());
        image->setRotation(c.angle);
        const QImage drawn = testing::renderArea(turnedStage.scene, QRectF(-100, -150, 200, 300));

        // The same turn drawn in one go into a buffer of its covered pixels, then copied at the rounded place.
        const QRectF box(-c.size.width() / 2, -c.size.height() / 2, c.size.width(), c.size.height());
        const QImage expected = wholeTurn(image->composedImage(), box, c.angle, QPointF(100 + c.at.x(), 150 + c.at.y()),
                                          drawn.size(), c.hints);
        EXPECT_EQ(drawn, expected);
    }

    // Turned, then straight again.
    DisplayImage* image = DisplayImage::create(stage.root, display, "tall.png");
    ASSERT_NE(image, nullptr);
    image->setPosition(3.3, -2.6);
    image->setRotation(37);
    const QImage drawn = testing::renderArea(stage.scene, QRectF(-100, -150, 200, 300));
    image->setRotation(0);
    image->setPosition(7, 4);
    QImage straight(drawn.size(), QImage::Format_ARGB32_Premultiplied);
    straight.fill(Qt::black);
    {
        QPainter p(&straight);
        p.drawImage(QPoint(100 + 7 - 30, 150 + 4 - 100), image->composedImage());
    }
    EXPECT_EQ(testing::renderArea(stage.scene, QRectF(-100, -150, 200, 300)), straight);
}

// A tall image drawn from its artwork on every frame (its size follows a zoom), filtered at a fractional place under
// an antialiasing painter (up to three spans a row), is drawn in bands short enough that Qt never hands a blend to its
// pool: it looks the same drawn on this thread as on a pool thread, where Qt blends everything itself.
TEST_F(DisplayImageTest, ADirectDrawLooksTheSameWhetherOrNotQtMayUseItsPool)
{
    QImage art(128, 64, QImage::Format_ARGB32);
    for (int y = 0; y < art.height(); ++y)
        for (int x = 0; x < art.width(); ++x)
            art.setPixel(x, y,
                         qRgba((x * 37 + y * 11) & 255, (x * 5 + y * 67) & 255, (x * y) & 255, 60 + (x + 3 * y) % 190));
    art.save(QDir(dir.path()).filePath("pin.png"));
    const DisplayContext display(AssetDirectory({dir.path()}));
    TestStage stage;
    DisplayImage* image = DisplayImage::create(stage.root, display, "pin.png", 128, 64);
    ASSERT_NE(image, nullptr);
    image->setDrawnDirect(true);
    image->setAlpha(0.8);
    const auto render = [&stage] {
        QImage out(960, 640, QImage::Format_ARGB32_Premultiplied);
        out.fill(Qt::black);
        QPainter painter(&out);
        painter.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform);
        stage.scene.render(&painter, QRectF(0, 0, 960, 640), QRectF(-160, -120, 240, 160), Qt::IgnoreAspectRatio);
        return out;
    };
    for (const double scale : {1.3, 2.07, 2.71, 3.33}) {
        for (const QPointF at : {QPointF(0.37, -0.21), QPointF(-11.9, 5.55)}) {
            SCOPED_TRACE(::testing::Message() << scale << " at " << at.x() << "," << at.y());
            image->setScales(scale, scale);
            image->setPosition(at.x(), at.y());
            const QImage here = render();
            QImage pooled;
            paintOnPoolThread([&] { pooled = render(); });
            EXPECT_EQ(here, pooled);
        }
    }
}

TEST_F(DisplayImageTest, FailedLoadMakesNoObjectAndLogs)
{
    const DisplayContext display(AssetDirectory({dir.path()}));
    TestStage stage;
    test::LogCapture log;
    EXPECT_EQ(DisplayImage::create(stage.root, display, "nothing.png", 10, 10), nullptr);
    EXPECT_EQ(DisplayImage::create(stage.root, display, "../plain.png"), nullptr);
    EXPECT_EQ(DisplaySprite::create(stage.root, display.loadSheet("nothing.png", 10, 10)), nullptr);
    EXPECT_EQ(stage.root->numChildren(), 0);
    EXPECT_TRUE(log.contains("[DISPLAY] cannot load image \"nothing.png\""));
    EXPECT_TRUE(log.contains("refusing asset name outside the asset directory: ../plain.png"));
}

TEST_F(DisplayImageTest, SizeStretchTintRotationAndMirroring)
{
    const DisplayContext display(AssetDirectory({dir.path()}));
    TestStage stage;
    DisplayImage* image = DisplayImage::create(stage.root, display, "white.png", 40, 10);
    ASSERT_NE(image, nullptr);
    image->setTint({1, 0.5, 0, 0.5});
    QColor c = stage.pixel(15, 0);
    EXPECT_NEAR(c.red(), 128, 3); // half opaque over black
    EXPECT_NEAR(c.green(), 64, 3);
    EXPECT_EQ(c.blue(), 0);
    EXPECT_EQ(stage.pixel(0, 8).red(), 0); // 10 high only

    image->setTint({1, 1, 1, 1});
    image->setRotation(90);
    EXPECT_EQ(stage.pixel(0, 15).red(), 255);
    EXPECT_EQ(stage.pixel(15, 0).red(), 0);

    image->setRotation(0);
    image->setAnchor(0, 0.5); // from the position to the right ...
    image->setXScale(-1);     // ... mirrored: to the left
    EXPECT_EQ(stage.pixel(-20, 0).red(), 255);
    EXPECT_EQ(stage.pixel(20, 0).red(), 0);
}

TEST_F(DisplayImageTest, MaskShowsWhiteHalfAndFollowsOffsetAndMirroring)
{
    const DisplayContext display(AssetDirectory({dir.path()}));
    for (double xScale : {1.0, -1.0}) {
        TestStage stage;
        DisplayImage* image = DisplayImage::create(stage.root, display, "white.png", 20, 20);
        ASSERT_NE(image, nullptr);
        image->setXScale(xScale);
        ASSERT_TRUE(image->setMask(display, "halfmask.png"));
        EXPECT_EQ(stage.pixel(0, -5).red(), 255) << xScale; // upper half shown
        EXPECT_EQ(stage.pixel(0, 5).red(), 0) << xScale;    // lower half hidden

        // Moved down by 10 the mask shows the lower half; its upper half is outside the mask.
        image->setMaskOffset(0, 10);
        EXPECT_EQ(stage.pixel(0, -5).red(), 0) << xScale;
        EXPECT_EQ(stage.pixel(0, 5).red(), 255) << xScale;

        // Moved right by 15 in the image's own axes: the mask covers only its right quarter, which a
        // mirrored image shows on the left.
        image->setMaskOffset(15, 0);
        EXPECT_EQ(stage.pixel(8 * xScale, -5).red(), 255) << xScale;
        EXPECT_EQ(stage.pixel(-8 * xScale, -5).red(), 0) << xScale;
    }
}

TEST_F(DisplayImageTest, MaskFollowsTheOwnersScale)
{
    const DisplayContext display(AssetDirectory({dir.path()}));
    TestStage stage;
    auto* owner = new DisplayGroup(stage.root);
    owner->setScales(2, 2);
    DisplayImage* image = DisplayImage::create(owner, display, "white.png", 20, 20);
    ASSERT_TRUE(image->setMask(display, "halfmask.png"));
    EXPECT_EQ(stage.pixel(0, -15).red(), 255);
    EXPECT_EQ(stage.pixel(0, 15).red(), 0);
}

TEST_F(DisplayImageTest, SheetFramesRowByRowAndSpritesChangeFrame)
{
    const DisplayContext display(AssetDirectory({dir.path()}));
    const ImageSheetPtr sheet = display.loadSheet("sheet.png", 10, 10);
    ASSERT_NE(sheet, nullptr);
    EXPECT_EQ(sheet->frameCount(), 6);
    EXPECT_EQ(sheet->frameRect(5), QRect(10, 10, 10, 10));
    EXPECT_TRUE(sheet->frameRect(7).isEmpty());

    TestStage stage;
    DisplaySprite* sprite = DisplaySprite::create(stage.root, sheet, 2, 40, 40);
    ASSERT_NE(sprite, nullptr);
    EXPECT_EQ(stage.pixel(0, 0).red(), 80);
    sprite->setFrame(6);
    EXPECT_EQ(sprite->frame(), 6);
    EXPECT_EQ(stage.pixel(0, 0).red(), 240);
    sprite->setFrame(9); // no such frame
    EXPECT_EQ(sprite->frame(), 6);

    DisplayImage* still = DisplayImage::fromSheet(stage.root, sheet, 4);
    ASSERT_NE(still, nullptr);
    EXPECT_DOUBLE_EQ(still->width(), 10);
    EXPECT_EQ(DisplayImage::fromSheet(stage.root, sheet, 0), nullptr);
}

// A sprite back on the frame it showed just before takes that look up again under the stamp it had then (the caches
// that know the look find it); two frames back, or any other change in between (tint, size, anchor), is a new look.
// (The sheet's frame n is grey n * 40.)
TEST_F(DisplayImageTest, ASpriteBackOnItsPreviousFrameShowsItUnderItsEarlierStamp)
{
    const DisplayContext display(AssetDirectory({dir.path()}));
    const ImageSheetPtr sheet = display.loadSheet("sheet.png", 10, 10);
    ASSERT_NE(sheet, nullptr);
    TestStage stage;
    DisplaySprite* sprite = DisplaySprite::create(stage.root, sheet, 2, 40, 40);
    ASSERT_NE(sprite, nullptr);
    const auto look = [&](int red, int green) {
        const QColor c = stage.pixel(0, 0);
        EXPECT_EQ(c.red(), red);
        EXPECT_EQ(c.green(), green);
    };
    look(80, 80);
    const std::uint64_t two = sprite->contentStamp();
    sprite->setFrame(5);
    look(200, 200);
    const std::uint64_t five = sprite->contentStamp();
    EXPECT_NE(five, two);
    for (int i = 0; i < 3; ++i) {
        sprite->setFrame(2);
        EXPECT_EQ(sprite->contentStamp(), two);
        look(80, 80);
        sprite->setFrame(5);
        EXPECT_EQ(sprite->contentStamp(), five);
        look(200, 200);
    }

    struct Case
    {
        const char* what;
        std::function<void()> between; ///< done on frame 2, before going to frame 5 and back
        int red;                       ///< frame 2's red at the centre afterwards
        int green;
    };
    const std::vector<Case> cases{
        {"two frames back", [&] { sprite->setFrame(3), sprite->setFrame(4); }, 80, 80},
        {"tinted",
         [&] {
             sprite->setTint({1, 0, 0, 1});
         },
         80, 0},
        {"tint taken off",
         [&] {
             sprite->setTint({1, 1, 1, 1});
         },
         80, 80},
        {"resized", [&] { sprite->setSize(60, 60); }, 80, 80},
        {"anchored elsewhere", [&] { sprite->setAnchor(0.4, 0.4); }, 80, 80},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        sprite->setFrame(2);
        const std::uint64_t before = sprite->contentStamp();
        c.between();
        sprite->setFrame(2);
        const std::uint64_t now = sprite->contentStamp();
        EXPECT_NE(now, before);
        look(c.red, c.green);
        sprite->setFrame(5);
        look(200, c.green == 0 ? 0 : 200);
        sprite->setFrame(2);
        EXPECT_EQ(sprite->contentStamp(), now) << "the look just before is found again";
        look(c.red, c.green);
    }

    // A frame never drawn leaves no look behind: back from it, the frame before is found again.
    sprite->setFrame(2);
    look(80, 80);
    const std::uint64_t shown = sprite->contentStamp();
    sprite->setFrame(4);
    sprite->setFrame(2);
    EXPECT_EQ(sprite->contentStamp(), shown);
    look(80, 80);
    sprite->setFrame(4);
    EXPECT_NE(sprite->contentStamp(), shown);
    look(160, 160);
}

// The whole artwork is shared with the loaded image, not copied: a tint or a mask on one image never reaches another
// image of the same file.
TEST_F(DisplayImageTest, TintAndMaskWorkOnTheirOwnCopyOfASharedArtwork)
{
    const DisplayContext display(AssetDirectory({dir.path()}));
    TestStage stage;
    DisplayImage* masked = DisplayImage::create(stage.root, display, "white.png", 20, 20);
    DisplayImage* tinted = DisplayImage::create(stage.root, display, "white.png", 20, 20);
    DisplayImage* plain = DisplayImage::create(stage.root, display, "white.png", 20, 20);
    ASSERT_TRUE(masked != nullptr && tinted != nullptr && plain != nullptr);
    masked->setPosition(-50, 0);
    tinted->setPosition(0, 0);
    plain->setPosition(50, 0);
    ASSERT_TRUE(masked->setMask(display, "halfmask.png"));
    tinted->setTint({0, 1, 0, 1});
    EXPECT_EQ(stage.pixel(-50, 5).red(), 0) << "masked";
    EXPECT_EQ(stage.pixel(0, 0).red(), 0) << "tinted";
    EXPECT_EQ(stage.pixel(50, 5), QColor(Qt::white));
    EXPECT_EQ(stage.pixel(50, -5), QColor(Qt::white));
    EXPECT_EQ(display.loadImage("white.png").image.pixelColor(10, 15), QColor(Qt::white));
}

// A turned image whose artwork has a clear margin all round is turned without antialiasing its edge (the edge cuts
// only clear pixels): it looks as the antialiased turn of it, its filtered pixels within a few levels (Qt's faster
// path interpolates with less precision).
TEST_F(DisplayImageTest, ATurnedImageWithAClearMarginLooksAsItsAntialiasedTurn)
{
    QImage art(40, 160, QImage::Format_ARGB32);
    art.fill(Qt::transparent);
    for (int y = 12; y < 148; ++y)
        for (int x = 14; x < 26; ++x)
            art.setPixel(x, y, qRgba(250, (y * 3) & 255, (x * 9) & 255, 255));
    art.save(QDir(dir.path()).filePath("needle.png"));
    const DisplayContext display(AssetDirectory({dir.path()}));
    TestStage stage;
    DisplayImage* image = DisplayImage::create(stage.root, display, "needle.png");
    ASSERT_NE(image, nullptr);
    for (const double angle : {12.0, 37.0, 90.0, 141.5, 200.0, 313.0}) {
        SCOPED_TRACE(angle);
        image->setRotation(angle);
        image->setPosition(1.3, -0.6);
        const QImage drawn = testing::renderArea(stage.scene, QRectF(-100, -100, 200, 200));

        const QImage expected = wholeTurn(image->composedImage(), QRectF(-20, -80, 40, 160), angle,
                                          QPointF(100 + 1.3, 100 - 0.6), drawn.size());
        int differing = 0;
        int worst = 0;
        int lit = 0;
        for (int y = 0; y < drawn.height(); ++y) {
            for (int x = 0; x < drawn.width(); ++x) {
                const QRgb a = drawn.pixel(x, y);
                const QRgb b = expected.pixel(x, y);
                lit += b != qRgb(0, 0, 0) ? 1 : 0;
                if (a == b)
                    continue;
                ++differing;
                worst = std::max({worst, std::abs(qRed(a) - qRed(b)), std::abs(qGreen(a) - qGreen(b)),
                                  std::abs(qBlue(a) - qBlue(b))});
            }
        }
        EXPECT_GT(lit, 1200);
        EXPECT_LE(differing, lit / 4);
        EXPECT_LE(worst, 12);
    }
}

TEST_F(DisplayImageTest, ImagesOfOneArtworkShareTheirCopiesOnlyWhereSizeTintAndMirroringAgree)
{
    // Left half white, right half grey: a copy at the wrong size, tint or mirroring shows at once.
    QImage art(16, 16, QImage::Format_ARGB32);
    art.fill(Qt::white);
    for (int y = 0; y < 16; ++y)
        for (int x = 8; x < 16; ++x)
            art.setPixel(x, y, qRgb(100, 100, 100));
    art.save(QDir(dir.path()).filePath("halves.png"));
    const DisplayContext display(AssetDirectory({dir.path()}));
    TestStage stage;
    DisplayImage* a = DisplayImage::create(stage.root, display, "halves.png", 16, 16);
    DisplayImage* b = DisplayImage::create(stage.root, display, "halves.png", 16, 16);
    ASSERT_TRUE(a != nullptr && b != nullptr);
    a->setPosition(-40, 0);
    b->setPosition(40, 0);
    EXPECT_EQ(stage.pixel(-44, 0).red(), 255);
    EXPECT_EQ(stage.pixel(36, 0).red(), 255);
    EXPECT_EQ(stage.pixel(-36, 0).red(), 100);
    EXPECT_EQ(stage.pixel(44, 0).red(), 100);
    EXPECT_EQ(display.loadImage("halves.png").copies->size(), 1u) << "one copy serves both";

    b->setTint({1, 0, 0, 1});
    EXPECT_EQ(stage.pixel(36, 0).green(), 0) << "a tinted image has its own copy";
    EXPECT_EQ(stage.pixel(-44, 0).green(), 255);
    b->setTint({1, 1, 1, 1});
    b->setXScale(-1);
    EXPECT_EQ(stage.pixel(36, 0).red(), 100) << "mirrored";
    EXPECT_EQ(stage.pixel(44, 0).red(), 255);
    EXPECT_EQ(stage.pixel(-44, 0).red(), 255);
    a->setScales(2, 2);
    EXPECT_EQ(stage.pixel(-52, 0).red(), 255) << "twice the size";
    EXPECT_EQ(stage.pixel(-30, 0).red(), 100);
    EXPECT_EQ(stage.pixel(44, 0).red(), 255) << "the other keeps its own look";
}

TEST(DisplayAssets, ManifestSheetsLoadWithTheirFrameLayout)
{
    const DisplayContext display;
    const ImageSheetPtr leds = display.loadSheet("leds.png");
    ASSERT_NE(leds, nullptr);
    EXPECT_EQ(leds->frameCount(), 8);
    EXPECT_EQ(leds->frameRect(7), QRect(160, 80, 80, 80));
    test::LogCapture log;
    EXPECT_EQ(display.loadSheet("cog.png"), nullptr);
    EXPECT_TRUE(log.contains("no frame layout for image sheet \"cog.png\""));
}

} // namespace
} // namespace velkor::platform
