// The window paints each update over the frame layer: after every change its backing image is the same, pixel for
// pixel, as the stage drawn whole.

#include "PlatformFixture.h"
#include "WindowPaint.h"

#include "platform/BrightnessFilter.h"
#include "platform/DisplayCircle.h"
#include "platform/DisplayContext.h"
#include "platform/DisplayRect.h"
#include "platform/DisplayText.h"
#include "platform/StageWindow.h"

#include <QBackingStore>
#include <QCoreApplication>
#include <QPainter>

#include <gtest/gtest.h>

namespace velkor::platform {
namespace {

TEST(StageWindowLayer, EachPaintOverTheLayerMatchesTheStageDrawnWhole)
{
    test::PlatformCore core;
    StageWindow window(core.stage, core.input);
    window.resize(960, 640);
    window.show();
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
        test::paintPending();
        const QImage shown = test::shownImage(window);
        ASSERT_FALSE(shown.isNull());
        const QImage expected = test::stageDrawnWhole(core.stage);
        ASSERT_EQ(shown.size(), expected.size());
        ASSERT_EQ(test::differingPixels(shown, expected), 0);
    }
    EXPECT_TRUE(core.stage.frameLayer().holds(dial));
    EXPECT_FALSE(core.stage.frameLayer().holds(needle));
}

TEST(StageWindowLayer, ObjectsOfTheLayerOverLiveOnesAreDrawnAgainWhereTheyOverlapInEachPaint)
{
    test::PlatformCore core;
    StageWindow window(core.stage, core.input);
    window.resize(960, 640);
    window.show();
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
        test::paintPending();
        const QImage shown = test::shownImage(window);
        ASSERT_FALSE(shown.isNull());
        const QImage expected = test::stageDrawnWhole(core.stage);
        ASSERT_EQ(shown.size(), expected.size());
        ASSERT_EQ(test::differingPixels(shown, expected), 0);
    }
    const FrameLayer& layer = core.stage.frameLayer();
    EXPECT_FALSE(layer.stats().lastRedrawn.isEmpty());
    EXPECT_TRUE(layer.holds(back));
    EXPECT_FALSE(layer.holds(cap)) << "drawn again over the needle";
    EXPECT_FALSE(layer.holds(glass)) << "drawn again over the speed";
}

} // namespace
} // namespace velkor::platform
