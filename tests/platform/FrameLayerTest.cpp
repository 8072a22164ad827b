// The stage's frame layer: frames drawn over the cached layer of unchanged objects are the same, pixel for pixel, as
// frames that draw every object, and a change to an object the layer holds (tint, text, visibility, position,
// turn, opacity, stacking, removal, filter) takes it out of the layer at once, so nothing stale is ever shown. An
// unchanged object over a live one stays in the layer, drawn again only where they overlap.

#include "DisplayRenderSupport.h"
#include "platform/BrightnessFilter.h"
#include "platform/DisplayCircle.h"
#include "platform/DisplayContainer.h"
#include "platform/DisplayContext.h"
#include "platform/DisplayImage.h"
#include "platform/DisplayRect.h"
#include "platform/DisplaySprite.h"
#include "platform/DisplayText.h"
#include "platform/Stage.h"

#include <QCoreApplication>
#include <QPainter>

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace velkor::platform {
namespace {

using testing::writeImage;

/// A stage drawn at 960 x 640 pixels, through its frame layer or without it.
class FrameLayerTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        writeImage(dir, "panel.png", 60, 40, QColor(40, 120, 200, 200));
        writeImage(dir, "dot.png", 16, 16, Qt::white);
        display = std::make_unique<DisplayContext>(AssetDirectory({dir.path()}));
        DisplayGroup& g = stage.sceneLayer();
        background = new DisplayRect(&g, 480, 320, 900, 600);
        background->setFillColor({0.15, 0.15, 0.18, 1});
        panel = DisplayImage::create(&g, *display, "panel.png", 240, 160);
        panel->setPosition(300, 250);
        dial = new DisplayCircle(&g, 650, 300, 90);
        dial->setFillColor({0.3, 0.3, 0.3, 1});
        dial->setStrokeColor({1, 1, 1, 1});
        dial->setStrokeWidth(4);
        needle = DisplayImage::create(&g, *display, "dot.png", 120, 8);
        needle->setAnchor(0, 0.5);
        needle->setPosition(650, 300);
        needle->setTint({1, 0.3, 0.1, 1});
        cap = new DisplayCircle(&g, 650, 300, 14); // above the needle
        cap->setFillColor({0.8, 0.8, 0.8, 1});
        label = new DisplayText(&g, *display, "Oil 98", Font::systemBold(), 40);
        label->setPosition(300, 250);
        label->setColor({0.98, 0.94, 0.2, 1});
        box = new DisplayContainer(&g, 200, 60);
        box->setPosition(300, 520);
        scroller = new DisplayText(box, *display, "1:23.456   1:24.001", Font::system(), 36);
        scroller->setPosition(40, 0);
        badge = DisplayImage::create(&g, *display, "dot.png", 50, 50);
        badge->setPosition(820, 540);
        badge->setTint({0.2, 0.9, 0.3, 0.7});
    }

    QImage draw(bool throughLayer)
    {
        QImage image(qRound(960 * ratio), qRound(640 * ratio), QImage::Format_ARGB32_Premultiplied);
        image.setDevicePixelRatio(ratio);
        image.fill(Qt::red); // every frame fills its whole background
        QPainter painter(&image);
        painter.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform | QPainter::TextAntialiasing);
        if (throughLayer)
            stage.render(&painter, QRectF(0, 0, 960, 640), QRectF(0, 0, 960, 640));
        else
            stage.graphicsScene().render(&painter, QRectF(0, 0, 960, 640), QRectF(0, 0, 960, 640));
        return image;
    }

    /// Draws a frame through the layer and checks it against a frame that draws everything.
    void frameMatches(const std::string& what)
    {
        const QImage cached = draw(true);
        const QImage plain = draw(false);
        ASSERT_EQ(cached.size(), plain.size());
        if (cached == plain)
            return;
        int differing = 0;
        for (int y = 0; y < plain.height(); ++y)
            for (int x = 0; x < plain.width(); ++x)
                differing += cached.pixel(x, y) != plain.pixel(x, y) ? 1 : 0;
        EXPECT_EQ(differing, 0) << what;
    }

    /// Frames until every unchanged object is in the layer: the shortest wait, or longer for an object that left the
    /// layer soon after it joined (at most the longest wait).
    void settle()
    {
        for (std::uint64_t i = 0; i <= FrameLayer::kQuietFrames; ++i)
            frameMatches("settling");
        for (std::uint64_t i = 0; i < FrameLayer::kQuietFrames << FrameLayer::kMostWaitSteps; ++i) {
            if (stage.frameLayer().stats().live == 0)
                break;
            frameMatches("settling longer");
        }
    }

    /// The pixel ratio of the image frames are drawn into.
    double ratio = 1;
    QTemporaryDir dir;
    Stage stage;
    std::unique_ptr<DisplayContext> display;
    DisplayRect* background = nullptr;
    DisplayImage* panel = nullptr;
    DisplayCircle* dial = nullptr;
    DisplayImage* needle = nullptr;
    DisplayCircle* cap = nullptr;
    DisplayText* label = nullptr;
    DisplayContainer* box = nullptr;
    DisplayText* scroller = nullptr;
    DisplayImage* badge = nullptr;
};

TEST_F(FrameLayerTest, UnchangedObjectsJoinTheLayerAndFramesStayTheSame)
{
    frameMatches("first frame");
    EXPECT_FALSE(stage.frameLayer().holds(panel)) << "new objects are drawn live";
    settle();
    const FrameLayer& layer = stage.frameLayer();
    for (const DisplayObject* o :
         std::initializer_list<const DisplayObject*>{background, panel, dial, needle, cap, label, scroller, badge})
        EXPECT_TRUE(layer.holds(o));
    EXPECT_EQ(layer.stats().live, 0);

    // The needle turns every frame: it alone is drawn live; the cap above it overlaps it and goes live too, the
    // rest stays in the layer.
    for (int i = 0; i < 6; ++i) {
        needle->setRotation(-120 + i * 37);
        frameMatches("needle at frame " + std::to_string(i));
        EXPECT_FALSE(layer.holds(needle));
        EXPECT_FALSE(layer.holds(cap)) << "above a live object it overlaps";
        EXPECT_TRUE(layer.holds(dial)) << "below the needle";
        EXPECT_TRUE(layer.holds(panel));
    }
    const int full = layer.stats().fullRebuilds;
    for (int i = 0; i < 4; ++i) {
        needle->setRotation(i * 11);
        frameMatches("steady needle");
    }
    EXPECT_EQ(layer.stats().fullRebuilds, full) << "a moving needle does not re-make the whole layer";
}

TEST_F(FrameLayerTest, AChangeToAnObjectOfTheLayerTakesItOutAtOnce)
{
    struct Change
    {
        const char* name;
        std::function<DisplayObject*()> apply;
    };
    const std::vector<Change> changes = {
        {"tint",
         [&] {
             panel->setTint({0.3, 1, 0.3, 1});
             return panel;
         }},
        {"text",
         [&] {
             label->setText("Oil 99");
             return label;
         }},
        {"colour",
         [&] {
             label->setColor({1, 0, 0, 1});
             return label;
         }},
        {"hidden",
         [&] {
             badge->setVisible(false);
             return nullptr;
         }},
        {"shown",
         [&] {
             badge->setVisible(true);
             return badge;
         }},
        {"moved",
         [&] {
             badge->setPosition(700, 560);
             return badge;
         }},
        {"turned",
         [&] {
             panel->setRotation(15);
             return panel;
         }},
        {"scaled",
         [&] {
             dial->setScales(0.8, 0.8);
             return dial;
         }},
        {"faded",
         [&] {
             panel->setAlpha(0.4);
             return panel;
         }},
        {"group moved",
         [&] {
             box->setPosition(320, 500);
             return scroller;
         }},
        {"clip resized",
         [&] {
             box->setSize(120, 40);
             return scroller;
         }},
        {"to the back",
         [&] {
             cap->toBack();
             return cap;
         }},
        {"to the front",
         [&] {
             panel->toFront();
             return panel;
         }},
        {"removed",
         [&] {
             label->removeSelf();
             label = nullptr;
             return nullptr;
         }},
    };
    settle();
    for (const Change& c : changes) {
        SCOPED_TRACE(c.name);
        DisplayObject* changed = c.apply();
        frameMatches(std::string("right after: ") + c.name);
        const FrameLayer& layer = stage.frameLayer();
        const bool remade = !layer.stats().lastRemade.isEmpty();
        if (std::string(c.name) == "shown") {
            // Shown again as it was: back in the layer at once, the layer made again where it shows.
            EXPECT_TRUE(layer.holds(changed));
            EXPECT_TRUE((QRegion(795, 515, 50, 50) - layer.stats().lastRemade).isEmpty());
        } else if (changed != nullptr) {
            // Out of the layer, or (a change of stacking) the layer made again in the new order.
            EXPECT_TRUE(!layer.holds(changed) || layer.stats().lastRemade == QRegion(0, 0, 960, 640));
        }
        EXPECT_TRUE(remade) << "the layer is made again where the object was";
        settle();
        if (changed != nullptr) {
            EXPECT_TRUE(layer.holds(changed)) << "back in the layer once unchanged";
        }
    }
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    frameMatches("after the removed object is gone");
}

TEST_F(FrameLayerTest, AnUnchangedObjectOverALiveOneStaysInTheLayerDrawnAgainOnlyWhereTheyOverlap)
{
    // A scrolling list in its clip, a frame around it and a header over the top of it (as a chart under a page
    // header), at each pixel ratio.
    auto* rim = new DisplayRect(&stage.sceneLayer(), 300, 520, 210, 70);
    rim->setFillColor({0, 0, 0, 0});
    rim->setStrokeColor({0.9, 0.9, 0.9, 0.8});
    rim->setStrokeWidth(3);
    auto* header = new DisplayRect(&stage.sceneLayer(), 300, 490, 260, 20);
    header->setFillColor({0.1, 0.4, 0.8, 0.6});
    for (const double r : {1.0, 2.0}) {
        SCOPED_TRACE(r);
        ratio = r;
        settle();
        const FrameLayer& layer = stage.frameLayer();
        const int full = layer.stats().fullRebuilds;
        for (int i = 0; i < 8; ++i) {
            scroller->setPosition(31 - i * 9, 0);
            if (i == 5)
                rim->setStrokeColor({1, 0.2, 0.2, 1}); // a change over the live list shows at once
            frameMatches("scrolled " + std::to_string(i));
            EXPECT_FALSE(layer.holds(scroller));
            if (i < 5 || i > 5 + int(FrameLayer::kQuietFrames)) {
                EXPECT_FALSE(layer.holds(rim)) << "drawn again over the list";
                EXPECT_LE(layer.stats().live, 3) << "the list, and the rim and header where they cover it";
                EXPECT_TRUE(layer.holds(background));
                EXPECT_TRUE(layer.holds(badge)) << "above the list, elsewhere";
                EXPECT_TRUE(layer.holds(label));
                // Only the overlap, inside the list's clip, is drawn again.
                const QRect again = layer.stats().lastRedrawn.boundingRect();
                EXPECT_FALSE(again.isEmpty());
                EXPECT_TRUE(QRect(198, 488, 204, 64).contains(again))
                    << again.x() << "," << again.y() << " " << again.width() << "x" << again.height();
            }
        }
        EXPECT_EQ(layer.stats().fullRebuilds, full) << "the list scrolls over the layer";
    }
}

TEST_F(FrameLayerTest, AFilteredObjectIsHeldWholeAndEachChangeOfItShows)
{
    // A filtered group with children over the needle, which turns under it on some frames.
    auto* lit = new DisplayGroup(&stage.sceneLayer());
    lit->setPosition(650, 300);
    auto* plate = new DisplayRect(lit, 0, 0, 150, 60);
    plate->setFillColor({0.5, 0.2, 0.2, 0.7});
    auto* value = new DisplayText(lit, *display, "8000", Font::systemBold(), 30);
    BrightnessFilter* filter = BrightnessFilter::apply(*lit, 0.4);
    const FrameLayer& layer = stage.frameLayer();
    struct Change
    {
        const char* name;
        std::function<void()> apply;
    };
    const std::vector<Change> changes = {
        {"brighter", [&] { filter->setIntensity(0.6); }},
        {"child's text", [&] { value->setText("8500"); }},
        {"child moved", [&] { plate->setPosition(10, 5); }},
        {"child hidden", [&] { value->setVisible(false); }},
        {"child shown", [&] { value->setVisible(true); }},
        {"darker", [&] { filter->setIntensity(-0.3); }},
        {"no change at all", [] {}},
        {"strength 0", [&] { filter->setIntensity(0); }},
        {"group moved", [&] { lit->setPosition(640, 310); }},
    };
    for (const double r : {1.0, 2.0}) {
        SCOPED_TRACE(r);
        ratio = r;
        settle();
        EXPECT_TRUE(layer.holds(lit));
        EXPECT_EQ(layer.stats().live, 0);
        for (const Change& c : changes) {
            SCOPED_TRACE(c.name);
            c.apply();
            frameMatches(std::string("right after: ") + c.name);
            EXPECT_EQ(layer.holds(lit), std::string(c.name) == "no change at all");
            settle();
            EXPECT_TRUE(layer.holds(lit)) << "back in the layer once unchanged";
            // The needle turns under it: the held picture is drawn again over it, clipped.
            for (int i = 0; i < 3; ++i) {
                needle->setRotation(i * 29);
                frameMatches("needle under the filter");
            }
            EXPECT_FALSE(layer.stats().lastRedrawn.isEmpty());
            settle();
        }
        filter->setIntensity(0.4);
        value->setText("8000");
        plate->setPosition(0, 0);
        lit->setPosition(650, 300);
    }
    lit->setGraphicsEffect(nullptr);
    frameMatches("filter gone");
    EXPECT_FALSE(layer.holds(lit));
}

TEST_F(FrameLayerTest, ABackgroundFlashingBetweenAFewLooksIsServedFromKeptLayers)
{
    // Three looks of a full-screen background (plain, and two tinted and filtered copies shown in turn), with the
    // needle turning and a label over it.
    std::vector<DisplayImage*> looks;
    for (const Color& tint : {Color{1, 1, 1, 1}, Color{1, 1, 0, 1}, Color{1, 0, 0, 1}}) {
        DisplayImage* look = DisplayImage::create(&stage.sceneLayer(), *display, "panel.png", 960, 640);
        look->setPosition(480, 320);
        look->setTint(tint);
        look->toBack();
        if (looks.size() > 0)
            BrightnessFilter::apply(*look, 0.4);
        looks.push_back(look);
    }
    const auto show = [&looks](std::size_t shown) {
        for (std::size_t i = 0; i < looks.size(); ++i)
            looks[i]->setVisible(i == shown);
    };
    show(0);
    settle();
    const FrameLayer& layer = stage.frameLayer();
    // Plain, yellow, red, yellow, red ...: after the first few frames no frame makes the layer whole again.
    int full = 0;
    int reused = 0;
    for (int i = 0; i < 14; ++i) {
        SCOPED_TRACE(i);
        show(i == 0 ? 0 : 1 + i % 2);
        needle->setRotation(i * 13);
        if (i == 9)
            label->setText("Oil 101"); // held in the kept layers too: each one shows the new text
        frameMatches("flash " + std::to_string(i));
        if (i == 5) {
            full = layer.stats().fullRebuilds;
            reused = layer.stats().reused;
        }
        EXPECT_LE(layer.stats().kept + 1, int(FrameLayer::kKeptLayers));
    }
    EXPECT_EQ(layer.stats().fullRebuilds, full);
    EXPECT_GE(layer.stats().reused, reused + 8);
    EXPECT_TRUE(layer.holds(looks[2]));
    EXPECT_TRUE(layer.holds(label));

    // A change of the look in a kept layer (its filter's strength) shows at once.
    looks[1]->graphicsEffect()->setEnabled(true);
    dynamic_cast<BrightnessFilter*>(looks[1]->graphicsEffect())->setIntensity(0.2);
    show(1);
    frameMatches("yellow, weaker");
    EXPECT_FALSE(layer.holds(looks[1]));
    show(2);
    frameMatches("red after the change");
    show(1);
    frameMatches("yellow again");
}

TEST_F(FrameLayerTest, AValueChangingEveryFewFramesStopsPassingThroughTheLayer)
{
    // A value that changes every third frame (a brake temperature) would join the layer after two quiet frames and
    // leave it on the next change, making the layer again where it lies twice for every change. After a few such
    // short stays it waits longer before it joins, so it stays live; every frame still shows its current text, and
    // once it keeps still it joins the layer again.
    settle();
    for (int i = 0; i < 8; ++i)
        draw(true); // long in the layer
    const FrameLayer& layer = stage.frameLayer();
    ASSERT_TRUE(layer.holds(label));
    int early = 0;
    int late = 0;
    for (int i = 0; i < 90; ++i) {
        if (i % 3 == 0)
            label->setText(QStringLiteral("Oil %1").arg(100 + i / 3));
        const int before = layer.stats().fullRebuilds + layer.stats().partialRebuilds;
        frameMatches("changing value, frame " + std::to_string(i));
        const int count = layer.stats().fullRebuilds + layer.stats().partialRebuilds - before;
        (i < 30 ? early : late) += count;
        if (i % 3 == 0) {
            EXPECT_FALSE(layer.holds(label)) << "a changed text is drawn live at once";
        }
    }
    EXPECT_GE(early, 3) << "it leaves, joins after the shortest wait and leaves again";
    EXPECT_EQ(late, 0) << "then it stays live";
    EXPECT_FALSE(layer.holds(label));

    // Unchanged from now on: it joins again, later than an object that seldom changes, at the latest after the
    // longest wait.
    constexpr std::uint64_t kLongestWait = FrameLayer::kQuietFrames << FrameLayer::kMostWaitSteps;
    label->setText("Oil 98");
    frameMatches("its last change");
    std::uint64_t frames = 0;
    while (!layer.holds(label) && frames <= kLongestWait) {
        frameMatches("value unchanged");
        ++frames;
    }
    EXPECT_TRUE(layer.holds(label));
    EXPECT_GT(frames, FrameLayer::kQuietFrames) << "it waited longer than a value that seldom changes";

    // A change right after it joined takes it out at once and shows.
    label->setText("Oil 99");
    frameMatches("changed once more");
    EXPECT_FALSE(layer.holds(label));

    // A long stay in the layer brings its wait down again, step by step, to that of any other object.
    for (int round = 0; round <= FrameLayer::kMostWaitSteps + 1; ++round) {
        for (std::uint64_t k = 0; k <= 3 * kLongestWait && !layer.holds(label); ++k)
            frameMatches("waiting to join");
        ASSERT_TRUE(layer.holds(label));
        for (std::uint64_t k = 0; k < 2 * kLongestWait; ++k)
            draw(true); // staying in the layer
        label->setText(QStringLiteral("Oil %1").arg(round));
        frameMatches("a seldom change");
    }
    settle();
    EXPECT_TRUE(layer.holds(label)) << "back to joining after the shortest wait";
}

// Sprites flipping between two frames on every frame (shift lights between two stages), over a background flashing
// between two looks: each frame shows every sprite's present frame and tint, as a frame drawing everything does.
TEST_F(FrameLayerTest, SpritesFlippingBetweenTwoFramesShowThePresentOneEveryFrame)
{
    QImage art(20, 10, QImage::Format_ARGB32);
    for (int y = 0; y < 10; ++y)
        for (int x = 0; x < 20; ++x)
            art.setPixel(x, y, x < 10 ? qRgb(250, 200, 0) : qRgb(230, 20, 10));
    art.save(QDir(dir.path()).filePath("lights.png"));
    const ImageSheetPtr sheet = display->loadSheet("lights.png", 10, 10);
    ASSERT_NE(sheet, nullptr);
    std::vector<DisplaySprite*> lights;
    for (int i = 0; i < 4; ++i) {
        DisplaySprite* light = DisplaySprite::create(&stage.sceneLayer(), sheet, 1, 40, 40);
        ASSERT_NE(light, nullptr);
        light->setPosition(120 + i * 60, 60);
        lights.push_back(light);
    }
    std::vector<DisplayImage*> looks;
    for (const Color& tint : {Color{1, 1, 0, 1}, Color{1, 0, 0, 1}}) {
        DisplayImage* look = DisplayImage::create(&stage.sceneLayer(), *display, "panel.png", 960, 640);
        look->setPosition(480, 320);
        look->setTint(tint);
        look->toBack();
        BrightnessFilter::apply(*look, 0.3);
        looks.push_back(look);
    }
    settle();
    Color tint1{1, 1, 1, 1};
    for (int i = 0; i < 14; ++i) {
        SCOPED_TRACE(i);
        const int frame = 1 + i % 2;
        for (DisplaySprite* light : lights)
            light->setFrame(frame);
        looks[0]->setVisible(frame == 1);
        looks[1]->setVisible(frame == 2);
        if (i == 6) {
            tint1 = {0.2, 0.2, 1, 1}; // a new look of one light between two flips
            lights[1]->setTint(tint1);
        }
        if (i == 9)
            lights[2]->setVisible(false);
        frameMatches("flip " + std::to_string(i));
        const QImage shown = draw(true);
        const QRgb base = frame == 1 ? qRgb(250, 200, 0) : qRgb(230, 20, 10);
        EXPECT_EQ(shown.pixel(120, 60), base);
        const QColor tinted = shown.pixelColor(180, 60);
        EXPECT_NEAR(tinted.red(), qRed(base) * tint1.r, 1.5);
        EXPECT_NEAR(tinted.green(), qGreen(base) * tint1.g, 1.5);
        EXPECT_EQ(shown.pixel(300, 60), base);
    }
}

// The frame copies rows of the layer onto the device: a layer made for a device lies in memory as the device does
// (each row starting at the same place in a memory page, rows as long), which copies rows twice as fast as rows that
// start at different places, and shows the same frames.
TEST_F(FrameLayerTest, ALayerLiesInMemoryAsItsDeviceDoes)
{
    struct Device
    {
        int pageOffset;
        int extraBytesPerLine;
    };
    for (const Device d : {Device{16, 0}, Device{1040, 0}, Device{4092, 0}, Device{512, 64}}) {
        SCOPED_TRACE(d.pageOffset);
        const qsizetype bytesPerLine = 960 * 4 + d.extraBytesPerLine;
        std::vector<uchar> memory(std::size_t(bytesPerLine) * 640 + 8192);
        uchar* first = memory.data() + (std::size_t(d.pageOffset) + 4096 - std::uintptr_t(memory.data()) % 4096) % 4096;
        QImage device(first, 960, 640, bytesPerLine, QImage::Format_ARGB32_Premultiplied);
        stage.frameLayer().setEnabled(false); // the next frame makes a new layer
        stage.frameLayer().setEnabled(true);
        for (int i = 0; i < 4; ++i) {
            needle->setRotation(i * 23);
            device.fill(Qt::red);
            {
                QPainter painter(&device);
                painter.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform |
                                       QPainter::TextAntialiasing);
                stage.render(&painter, QRectF(0, 0, 960, 640), QRectF(0, 0, 960, 640));
            }
            EXPECT_EQ(device.copy(), draw(false)) << "frame " << i;
        }
        const QImage& layer = stage.frameLayer().layerImage();
        ASSERT_FALSE(layer.isNull());
        EXPECT_EQ(std::uintptr_t(layer.constBits()) % 4096, std::uintptr_t(d.pageOffset));
        EXPECT_EQ(layer.bytesPerLine(), bytesPerLine);
    }
}

TEST_F(FrameLayerTest, OffDrawsEverythingEveryFrame)
{
    stage.frameLayer().setEnabled(false);
    settle();
    EXPECT_FALSE(stage.frameLayer().holds(panel));
    EXPECT_EQ(stage.frameLayer().stats().frames, 0);
}

} // namespace
} // namespace velkor::platform
