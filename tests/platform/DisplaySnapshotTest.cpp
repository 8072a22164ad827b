#include "platform/DisplaySnapshot.h"
#include "DisplayRenderSupport.h"
#include "platform/BrightnessFilter.h"
#include "platform/DisplayContext.h"
#include "platform/DisplayRect.h"

#include <gtest/gtest.h>

namespace velkor::platform {
namespace {

using testing::TestStage;

TEST(DisplaySnapshot, ShowsItsContentAsOfTheLastInvalidate)
{
    const DisplayContext display(AssetDirectory(), 2.0);
    TestStage stage;
    auto* layer = new DisplaySnapshot(stage.root, display, 100, 100);
    layer->setPosition(10, 0);
    auto* rect = new DisplayRect(&layer->group(), -25, 0, 50, 100);
    rect->setFillColor({1, 0, 0, 1});
    EXPECT_EQ(stage.pixel(-15, 0).red(), 0); // nothing until the first invalidate

    layer->invalidate();
    EXPECT_EQ(layer->texture().size(), QSize(200, 200)); // at the display's density
    EXPECT_EQ(stage.pixel(-15, 0).red(), 255);           // the left half of the layer
    EXPECT_EQ(stage.pixel(35, 0).red(), 0);

    rect->setFillColor({0, 1, 0, 1});
    EXPECT_EQ(stage.pixel(-15, 0).red(), 255); // still the cached content
    layer->invalidate();
    EXPECT_EQ(stage.pixel(-15, 0).green(), 255);
    EXPECT_EQ(stage.pixel(-15, 0).red(), 0);

    // Content outside the layer is cut off.
    rect->setPosition(-80, 0);
    layer->invalidate();
    EXPECT_EQ(stage.pixel(-55, 0).green(), 0);
}

TEST(BrightnessFilter, BrightensAndDarkensAGroup)
{
    TestStage stage;
    auto* group = new DisplayGroup(stage.root);
    auto* rect = new DisplayRect(group, 0, 0, 40, 40);
    rect->setFillColor(Color::grey(0.5));
    BrightnessFilter* filter = BrightnessFilter::apply(*group, 0.25);
    EXPECT_NEAR(stage.pixel(0, 0).red(), 128 + 64, 3);
    filter->setIntensity(-1);
    EXPECT_EQ(stage.pixel(0, 0).red(), 0);
    filter->setIntensity(0);
    EXPECT_NEAR(stage.pixel(0, 0).red(), 128, 2);
    filter->setIntensity(5); // clamped to 1
    EXPECT_DOUBLE_EQ(filter->intensity(), 1);
    EXPECT_EQ(stage.pixel(0, 0).red(), 255);
    EXPECT_EQ(stage.pixel(30, 0).red(), 0); // outside the group nothing is brightened
}

} // namespace
} // namespace velkor::platform
