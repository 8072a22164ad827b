// The window paints each update over the frame layer: after every change its backing image is the same, pixel for
// pixel, as the stage drawn whole.

#include "PlatformFixture.h"
#include "WindowPaint.h"

#include "platform/BrightnessFilter.h"
#include "platform/DisplayCircle.h"
#include "platform/DisplayContext.h"
#include "platform/DisplayImage.h"
#include "platform/DisplayRect.h"
#include "platform/DisplaySprite.h"
#include "platform/DisplayText.h"
#include "platform/StageWindow.h"

#include <QBackingStore>
#include <QCoreApplication>
#include <QDir>
#include <QPaintEvent>
#include <QPainter>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstdint>

namespace velkor::platform {
namespace {

TEST(StageWindowLayer, EachPaintOverTheLayerMatchesTheStageDrawnWhole)
{
    test::WindowCore core;
    StageWindow& window = core.window;
    const DisplayContext display;
    DisplayGroup& g = core.stage.sceneLayer();
    auto* panel = new DisplayRect(&g, 300, 300, 400, 300);
    panel->setFillColor({0.2, 0.3, 0.5, 1});
    auto* dial = new DisplayCircle(&g, 600, 300, 120);
    dial->setFillColor({0.4, 0.4, 0.4, 0.8});
    auto* needle = new DisplayRect(&g, 600, 300, 110, 6);
    needle->setAnchor(0, 0.5);
    needle->setFillColor({1, 0.2, 0.1, 1});
    auto* speed = new DisplayText(&g, display, "0", Font::systemBold(), 90);
    speed->setPosition(300, 300);
    auto* label = new DisplayText(&g, display, "km/h", Font::system(), 30);
    label->setPosition(300, 380);

    window.viewport()->repaint();
    for (int i = 0; i < 12; ++i) {
        SCOPED_TRACE(i);
        needle->setRotation(i * 23);
        speed->setText(QString::number(180 + i * 7));
        if (i == 6)
            label->setColor({1, 1, 0, 1}); // an object of the layer changes
        if (i == 8)
            panel->setPosition(320, 310);
        ASSERT_EQ(test::pixelsOffTheWholeStage(core), 0);
    }
    EXPECT_TRUE(core.stage.frameLayer().holds(dial));
    EXPECT_FALSE(core.stage.frameLayer().holds(needle));
    // The layer lies in memory as the window's image does, row for row.
    const auto* shown = dynamic_cast<const QImage*>(window.backingStore()->paintDevice());
    ASSERT_NE(shown, nullptr);
    const QImage& layer = core.stage.frameLayer().layerImage();
    EXPECT_EQ(std::uintptr_t(layer.constBits()) % 4096, std::uintptr_t(shown->constBits()) % 4096);
    EXPECT_EQ(layer.bytesPerLine(), shown->bytesPerLine());
}

TEST(StageWindowLayer, ObjectsOfTheLayerOverLiveOnesAreDrawnAgainWhereTheyOverlapInEachPaint)
{
    test::WindowCore core;
    StageWindow& window = core.window;
    const DisplayContext display;
    DisplayGroup& g = core.stage.sceneLayer();
    auto* back = new DisplayRect(&g, 480, 320, 900, 600);
    back->setFillColor({0.15, 0.2, 0.25, 1});
    auto* needle = new DisplayRect(&g, 600, 300, 110, 6);
    needle->setAnchor(0, 0.5);
    needle->setFillColor({1, 0.2, 0.1, 1});
    auto* cap = new DisplayCircle(&g, 600, 300, 16); // over the needle
    cap->setFillColor({0.8, 0.8, 0.8, 0.9});
    auto* speed = new DisplayText(&g, display, "0", Font::systemBold(), 90);
    speed->setPosition(300, 300);
    auto* glass = new DisplayGroup(&g); // a filtered pane over the changing speed
    auto* pane = new DisplayRect(glass, 300, 300, 220, 60);
    pane->setFillColor({0.3, 0.6, 0.9, 0.35});
    BrightnessFilter::apply(*glass, 0.2);

    window.viewport()->repaint();
    for (int i = 0; i < 10; ++i) {
        SCOPED_TRACE(i);
        needle->setRotation(i * 31);
        speed->setText(QString::number(200 + i * 3));
        if (i == 6)
            cap->setFillColor({1, 1, 0, 0.9}); // over the live needle, changed
        ASSERT_EQ(test::pixelsOffTheWholeStage(core), 0);
    }
    const FrameLayer& layer = core.stage.frameLayer();
    EXPECT_FALSE(layer.stats().lastRedrawn.isEmpty());
    EXPECT_TRUE(layer.holds(back));
    EXPECT_FALSE(layer.holds(cap)) << "drawn again over the needle";
    EXPECT_FALSE(layer.holds(glass)) << "drawn again over the speed";
}

/// Counts the pixels of the window's paints.
class PaintedPixels : public QObject
{
public:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Paint) {
            for (const QRect& r : static_cast<QPaintEvent*>(event)->region())
                pixels += std::int64_t(r.width()) * r.height();
        }
        return QObject::eventFilter(watched, event);
    }
    std::int64_t pixels = 0;
};

TEST(StageWindowLayer, ATurnedNeedleRepaintsItsVisibleArtworkNotItsWholeBox)
{
    // A needle drawn as dial-sized artwork: a thin stroke from the centre to the right, transparent elsewhere.
    QTemporaryDir dir;
    QImage artwork(200, 200, QImage::Format_ARGB32);
    artwork.fill(Qt::transparent);
    for (int y = 97; y < 103; ++y)
        for (int x = 100; x < 190; ++x)
            artwork.setPixel(x, y, qRgba(255, 60, 20, 255));
    ASSERT_TRUE(artwork.save(QDir(dir.path()).filePath("needle.png")));
    QImage mask(200, 200, QImage::Format_RGB32); // white on the left half only
    mask.fill(Qt::black);
    for (int y = 0; y < 200; ++y)
        for (int x = 0; x < 100; ++x)
            mask.setPixel(x, y, qRgb(255, 255, 255));
    ASSERT_TRUE(mask.save(QDir(dir.path()).filePath("leftmask.png")));

    test::WindowCore core;
    StageWindow& window = core.window;
    const DisplayContext display(AssetDirectory({dir.path()}));
    DisplayGroup& g = core.stage.sceneLayer();
    auto* dial = new DisplayCircle(&g, 480, 320, 210);
    dial->setFillColor({0.3, 0.3, 0.35, 1});
    DisplayImage* needle = DisplayImage::create(&g, display, "needle.png", 400, 400);
    ASSERT_NE(needle, nullptr);
    needle->setPosition(480, 320);
    PaintedPixels painted;
    window.viewport()->installEventFilter(&painted);

    window.viewport()->repaint();
    needle->setRotation(1);
    test::paintPending();
    for (int i = 0; i < 14; ++i) {
        SCOPED_TRACE(i);
        painted.pixels = 0;
        needle->setRotation(2 + i * 3);
        if (i == 5)
            needle->setTint({0.2, 1, 0.4, 1}); // new pixels, same shape
        if (i == 8) {
            // The artwork's visible part moves: the stroke is cut away and only the mask's offset shows it again.
            ASSERT_TRUE(needle->setMask(display, "leftmask.png"));
        }
        if (i == 10)
            needle->setMaskOffset(120, 0);
        if (i == 12)
            needle->clearMask();
        ASSERT_EQ(test::pixelsOffTheWholeStage(core), 0);
        // A turn of a few degrees repaints the stroke's old and new places, far less than the turned box of
        // 400 x 400 units.
        if (i != 8 && i != 10 && i != 12) {
            EXPECT_LT(painted.pixels, 40000);
        }
    }
    // Touches still land anywhere on the box.
    const QPointF corner = needle->localToContent(QPointF(-190, -190));
    EXPECT_TRUE(needle->hitTest(needle->contentToLocal(corner)));
}

// A turned sprite flipping between two frames whose strokes lie apart (a needle sheet): a frame taken back as it
// was shown before brings its own visible part, so each paint covers the stroke it leaves as well as the one it shows.
TEST(StageWindowLayer, ATurnedSpriteBackOnItsEarlierFrameRepaintsWhereEitherFrameShows)
{
    QTemporaryDir dir;
    QImage art(400, 200, QImage::Format_ARGB32); // frame 0: stroke to the right; frame 1: stroke upwards
    art.fill(Qt::transparent);
    for (int i = 100; i < 190; ++i)
        for (int k = 97; k < 103; ++k) {
            art.setPixel(i, k, qRgba(255, 60, 20, 255));
            art.setPixel(200 + k, 200 - i, qRgba(40, 220, 90, 255));
        }
    ASSERT_TRUE(art.save(QDir(dir.path()).filePath("sheet.png")));

    test::WindowCore core;
    StageWindow& window = core.window;
    const DisplayContext display(AssetDirectory({dir.path()}));
    DisplayGroup& g = core.stage.sceneLayer();
    auto* dial = new DisplayRect(&g, 480, 320, 500, 500);
    dial->setFillColor({0.3, 0.3, 0.35, 1});
    const ImageSheetPtr sheet = display.loadSheet("sheet.png", 200, 200);
    ASSERT_NE(sheet, nullptr);
    DisplaySprite* needle = DisplaySprite::create(&g, sheet, 1, 400, 400);
    ASSERT_NE(needle, nullptr);
    needle->setPosition(480, 320);
    needle->setRotation(10);
    window.viewport()->repaint();
    test::paintPending();
    for (int i = 0; i < 8; ++i) {
        SCOPED_TRACE(i);
        needle->setFrame(i % 2 == 0 ? 2 : 1);
        if (i == 5)
            needle->setRotation(14);
        ASSERT_EQ(test::pixelsOffTheWholeStage(core), 0);
    }
}

} // namespace
} // namespace velkor::platform
