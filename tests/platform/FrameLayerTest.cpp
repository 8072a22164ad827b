// The stage's frame layer: frames drawn over the cached layer of unchanged objects are the same, pixel for pixel, as
// frames that draw every object, and a change to an object the layer holds (tint, text, visibility, position,
// turn, opacity, stacking, removal) takes it out of the layer at once, so nothing stale is ever shown.

#include "DisplayRenderSupport.h"
#include "platform/DisplayCircle.h"
#include "platform/DisplayContainer.h"
#include "platform/DisplayContext.h"
#include "platform/DisplayImage.h"
#include "platform/DisplayRect.h"
#include "platform/DisplayText.h"
#include "platform/Stage.h"

#include <QCoreApplication>
#include <QPainter>

#include <gtest/gtest.h>

#include <functional>
#include <string>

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
        QImage image(960, 640, QImage::Format_ARGB32_Premultiplied);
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
        int differing = 0;
        for (int y = 0; y < plain.height(); ++y)
            for (int x = 0; x < plain.width(); ++x)
                differing += cached.pixel(x, y) != plain.pixel(x, y) ? 1 : 0;
        EXPECT_EQ(differing, 0) << what;
    }

    /// Frames until every unchanged object is in the layer.
    void settle()
    {
        for (std::uint64_t i = 0; i <= FrameLayer::kQuietFrames; ++i)
            frameMatches("settling");
    }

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
        if (changed != nullptr) {
            // Out of the layer, or (a change of stacking) the layer made again in the new order.
            EXPECT_TRUE(!layer.holds(changed) || layer.stats().lastRemade == QRegion(0, 0, 960, 640));
        }
        if (std::string(c.name) != "shown") {
            EXPECT_TRUE(remade) << "the layer is made again where the object was";
        }
        settle();
        if (changed != nullptr) {
            EXPECT_TRUE(layer.holds(changed)) << "back in the layer once unchanged";
        }
    }
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    frameMatches("after the removed object is gone");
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
