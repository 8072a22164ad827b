// Images of one artwork turned alike (a track map's car markers on a map that turns with the car) share one turned
// device copy, an image turned back upright inside a turned group is drawn as a straight one (the turns cancel up to
// rounding, which the transform's type ignores), and an image drawn from its artwork on every frame looks like one
// drawn from its copy. Whatever changes (the turn, the size, the tint, the frame of the artwork, the visibility, the
// mirroring), a long-lived scene drawing from the shared copies shows exactly what a scene made afresh in the same
// state shows.

#include "DisplayRenderSupport.h"
#include "platform/DisplayContext.h"
#include "platform/DisplayImage.h"
#include "platform/DisplaySprite.h"
#include "platform/ScaledCopies.h"

#include <QPainter>

#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

namespace velkor::platform {
namespace {

constexpr int kMarkers = 6;

/// What the scene shows: the turn and scale of the group holding the markers, and each marker's look.
struct Look
{
    double angle = 0;
    double groupScale = 1;
    std::array<double, kMarkers> size{};
    std::array<Color, kMarkers> tint{};
    std::array<int, kMarkers> frame{};
    std::array<bool, kMarkers> visible{};
    std::array<double, kMarkers> xScale{};
};

Look startLook()
{
    Look look;
    look.angle = 33;
    for (int i = 0; i < kMarkers; ++i) {
        look.size[i] = 24;
        look.tint[i] = Color{0.42, 0.66, 0.85, 1};
        look.frame[i] = 1;
        look.visible[i] = true;
        look.xScale[i] = 1;
    }
    return look;
}

/// A 960 x 640 stage at 1.5 device pixels per unit with a turning group of sprites of one sheet.
struct MarkerScene
{
    MarkerScene(const QString& assetDir, const Look& look) : display(AssetDirectory({assetDir}))
    {
        scene.addItem(root);
        map = new DisplayGroup(root);
        map->setPosition(480, 320);
        sheet = display.loadSheet(QStringLiteral("arrows.png"), 16, 16, 2);
        for (int i = 0; i < kMarkers; ++i) {
            DisplaySprite* s = DisplaySprite::create(map, sheet, 1, 24, 24);
            s->setPosition(-150 + 61.3 * i, 17.7 * (i % 3) - 20);
            markers.push_back(s);
        }
        apply(look);
    }

    void apply(const Look& look)
    {
        map->setRotation(look.angle);
        map->setScales(look.groupScale, look.groupScale);
        for (int i = 0; i < kMarkers; ++i) {
            DisplaySprite* s = markers[std::size_t(i)];
            s->setSize(look.size[i], look.size[i]);
            s->setTint(look.tint[i]);
            s->setFrame(look.frame[i]);
            s->setVisible(look.visible[i]);
            s->setScales(look.xScale[i], 1);
        }
    }

    QImage draw()
    {
        QImage image(1440, 960, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::black);
        QPainter painter(&image);
        painter.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform);
        scene.render(&painter, QRectF(0, 0, 1440, 960), QRectF(0, 0, 960, 640), Qt::IgnoreAspectRatio);
        return image;
    }

    DisplayContext display;
    QGraphicsScene scene;
    DisplayGroup* root = new DisplayGroup;
    DisplayGroup* map = nullptr;
    ImageSheetPtr sheet;
    std::vector<DisplaySprite*> markers;
};

class SharedTurnedCopiesTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Two frames of 16 x 16 that look different under every turn and mirroring: an arrow pointing right with a
        // soft edge, and a block in the top left corner.
        QImage art(32, 16, QImage::Format_ARGB32);
        art.fill(Qt::transparent);
        for (int y = 0; y < 16; ++y) {
            for (int x = 0; x < 16; ++x) {
                if (x >= 2 && std::abs(y - 8) <= (16 - x) / 2)
                    art.setPixel(x, y, qRgba(255, 255 - 12 * x, 40 + 10 * y, x == 2 ? 128 : 255));
                if (x < 9 && y < 7)
                    art.setPixel(16 + x, y, qRgba(200, 255, 90, 255));
            }
        }
        art.save(QDir(dir.path()).filePath("arrows.png"));
    }

    QTemporaryDir dir;
};

TEST_F(SharedTurnedCopiesTest, MarkersTurnedAlikeShareOneCopyAndEveryChangeShowsAsAFreshDraw)
{
    Look look = startLook();
    MarkerScene scene(dir.path(), look);
    {
        const QImage first = scene.draw();
        EXPECT_EQ(testing::differingPixels(first, MarkerScene(dir.path(), look).draw()), 0);
        EXPECT_EQ(scene.sheet->image().copies->size(), 1u) << "six markers, one turned copy";
    }

    const std::vector<std::pair<std::string, std::function<void(Look&)>>> changes{
        {"the map turns", [](Look& l) { l.angle = 34.5; }},
        {"the map turns on", [](Look& l) { l.angle = 187.25; }},
        {"the zoom changes", [](Look& l) { l.groupScale = 1.37; }},
        {"one marker grows", [](Look& l) { l.size[2] = 30; }},
        {"one marker is tinted",
         [](Look& l) {
             l.tint[4] = Color{0, 1, 0, 1};
         }},
        {"all markers tinted alike",
         [](Look& l) {
             l.tint.fill(Color{1, 0.5, 0.2, 1});
         }},
        {"one marker shows the other frame", [](Look& l) { l.frame[1] = 2; }},
        {"one marker is hidden", [](Look& l) { l.visible[3] = false; }},
        {"the hidden marker shows again after a turn",
         [](Look& l) {
             l.visible[3] = true;
             l.angle = 12;
         }},
        {"one marker is mirrored", [](Look& l) { l.xScale[5] = -1; }},
        {"the map stands straight", [](Look& l) { l.angle = 0; }},
        {"the map turns back to where it was", [](Look& l) { l.angle = 34.5; }},
    };
    for (const auto& [what, change] : changes) {
        change(look);
        scene.apply(look);
        const QImage kept = scene.draw();
        const QImage fresh = MarkerScene(dir.path(), look).draw();
        EXPECT_EQ(testing::differingPixels(kept, fresh), 0) << what;
        EXPECT_LE(scene.sheet->image().copies->size(), ScaledCopies::kMaxCopies) << what;
    }
}

TEST_F(SharedTurnedCopiesTest, AnImageTurnedBackUprightInATurnedGroupIsDrawnStraight)
{
    // A pin kept upright on a turning map: its turn cancels the map's up to rounding.
    for (const double angle : {17.0, 33.3, 145.0, 271.9}) {
        SCOPED_TRACE(angle);
        const DisplayContext display(AssetDirectory({dir.path()}));
        testing::TestStage upright;
        testing::TestStage turned;
        DisplayImage* plain = DisplayImage::create(upright.root, display, "arrows.png", 64, 32);
        auto* map = new DisplayGroup(turned.root);
        map->setRotation(angle);
        DisplayImage* pin = DisplayImage::create(map, display, "arrows.png", 64, 32);
        ASSERT_TRUE(plain != nullptr && pin != nullptr);
        pin->setRotation(-angle);
        plain->setTint({0.2, 0.9, 0.3, 1});
        pin->setTint({0.2, 0.9, 0.3, 1});
        const QImage a = testing::renderArea(upright.scene, QRectF(-100, -100, 200, 200), 1.5);
        const QImage b = testing::renderArea(turned.scene, QRectF(-100, -100, 200, 200), 1.5);
        EXPECT_EQ(testing::differingPixels(a, b), 0);
        EXPECT_EQ(display.loadImage("arrows.png").copies->size(), 1u) << "one straight copy serves both";
    }
}

TEST_F(SharedTurnedCopiesTest, AnImageDrawnDirectLooksLikeOneDrawnFromItsCopyAtEverySize)
{
    // A pin whose size follows the zoom: drawn from the artwork on every frame, as its device copy would show it
    // up to the filter's rounding, and nothing of an earlier size or tint stays.
    const DisplayContext display(AssetDirectory({dir.path()}));
    testing::TestStage copied;
    testing::TestStage direct;
    DisplayImage* a = DisplayImage::create(copied.root, display, "arrows.png", 64, 32);
    DisplayImage* b = DisplayImage::create(direct.root, display, "arrows.png", 64, 32);
    ASSERT_TRUE(a != nullptr && b != nullptr);
    b->setDrawnDirect(true);
    EXPECT_TRUE(b->isDrawnDirect());
    for (const double scale : {1.0, 1.5, 2.25, 2.6, 3.1, 1.2}) {
        for (const Color& tint : {Color{1, 1, 1, 1}, Color{0.2, 0.9, 0.3, 1}}) {
            SCOPED_TRACE(scale);
            for (DisplayImage* image : {a, b}) {
                image->setScales(scale, scale);
                image->setTint(tint);
            }
            const QImage x = testing::renderArea(copied.scene, QRectF(-100, -100, 200, 200), 1.5);
            const QImage y = testing::renderArea(direct.scene, QRectF(-100, -100, 200, 200), 1.5);
            // The same place (the direct draw keeps the part of a pixel the copy rounds away) and the same colour.
            const auto measure = [](const QImage& image) {
                QRect box;
                double red = 0;
                double green = 0;
                for (int py = 0; py < image.height(); ++py) {
                    for (int px = 0; px < image.width(); ++px) {
                        const QRgb p = image.pixel(px, py);
                        if (qRed(p) + qGreen(p) + qBlue(p) > 30)
                            box |= QRect(px, py, 1, 1);
                        red += qRed(p);
                        green += qGreen(p);
                    }
                }
                return std::tuple{box, red, green};
            };
            const auto [boxX, redX, greenX] = measure(x);
            const auto [boxY, redY, greenY] = measure(y);
            EXPECT_FALSE(boxX.isEmpty());
            EXPECT_LE(std::abs(boxX.left() - boxY.left()), 1);
            EXPECT_LE(std::abs(boxX.right() - boxY.right()), 1);
            EXPECT_LE(std::abs(boxX.top() - boxY.top()), 1);
            EXPECT_LE(std::abs(boxX.bottom() - boxY.bottom()), 1);
            EXPECT_NEAR(redY, redX, 0.04 * redX);
            EXPECT_NEAR(greenY, greenX, 0.04 * greenX);
        }
    }
}

} // namespace
} // namespace velkor::platform
