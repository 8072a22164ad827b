#include "platform/DisplaySnapshot.h"
#include "DisplayRenderSupport.h"
#include "platform/BrightnessFilter.h"
#include "platform/DisplayContext.h"
#include "platform/DisplayRect.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include <algorithm>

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

// The filter as first written: every pixel computed directly.
QImage directlyFiltered(QImage image, double intensity)
{
    const int add = int(std::clamp(intensity, -1.0, 1.0) * 255);
    for (int y = 0; y < image.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            const QRgb p = line[x];
            const int a = qAlpha(p);
            auto shift = [&](int c) { return std::clamp(c + add * a / 255, 0, a); };
            line[x] = qRgba(shift(qRed(p)), shift(qGreen(p)), shift(qBlue(p)), a);
        }
    }
    return image;
}

TEST(BrightnessFilter, FiltersEveryPixelAsTheDirectFormula)
{
    // Every alpha with many channel values, premultiplied.
    QImage source(256, 64, QImage::Format_ARGB32_Premultiplied);
    for (int y = 0; y < source.height(); ++y)
        for (int a = 0; a < 256; ++a) {
            const int c = (y * 37 + a * 11) % (a + 1);
            source.setPixel(a, y, qRgba(c, (c * 3) % (a + 1), a - c, a));
        }
    for (double intensity : {-1.0, -0.5, -0.013, 0.0, 0.2, 0.25, 0.777, 1.0})
        EXPECT_EQ(BrightnessFilter::filtered(source, intensity), directlyFiltered(source, intensity)) << intensity;
}

TEST(BrightnessFilter, ShowsTheCurrentSourceAndStrengthAcrossItsCache)
{
    TestStage stage;
    auto* group = new DisplayGroup(stage.root);
    auto* rect = new DisplayRect(group, 0, 0, 40, 40);
    rect->setFillColor(Color::grey(0.5));
    BrightnessFilter* filter = BrightnessFilter::apply(*group, 0.25);
    for (int round = 0; round < 3; ++round) {
        // Flashing between strengths and sources: each paint shows the present pair, not a cached other.
        filter->setIntensity(0.25);
        rect->setFillColor(Color::grey(0.5));
        EXPECT_NEAR(stage.pixel(0, 0).red(), 128 + 64, 3);
        EXPECT_NEAR(stage.pixel(0, 0).red(), 128 + 64, 3); // unchanged: from the cache
        rect->setFillColor({0, 0, 0.5, 1});
        EXPECT_NEAR(stage.pixel(0, 0).red(), 64, 3);
        EXPECT_NEAR(stage.pixel(0, 0).blue(), 128 + 64, 3);
        filter->setIntensity(0.5);
        EXPECT_NEAR(stage.pixel(0, 0).red(), 128, 3);
        filter->setIntensity(-0.25);
        EXPECT_EQ(stage.pixel(0, 0).red(), 0);
        EXPECT_NEAR(stage.pixel(0, 0).blue(), 64, 3);
    }
}

TEST(BrightnessFilter, AnObjectWithoutChildrenShowsItsPresentLookAfterEachChangeAndWhenShownAgain)
{
    // Found again by its state, never by an older one: each change (content, strength, place, opacity, hidden and
    // shown, changed while hidden) shows.
    TestStage stage;
    auto* rect = new DisplayRect(stage.root, 0, 0, 40, 40);
    rect->setFillColor(Color::grey(0.5));
    BrightnessFilter* filter = BrightnessFilter::apply(*rect, 0.25);
    struct Step
    {
        const char* name;
        std::function<void()> apply;
        int red; ///< at the origin
    };
    const std::vector<Step> steps = {
        {"first", [] {}, 192},
        {"again", [] {}, 192},
        {"stronger", [&] { filter->setIntensity(0.5); }, 255},
        {"back", [&] { filter->setIntensity(0.25); }, 192},
        {"darker fill", [&] { rect->setFillColor(Color::grey(0.25)); }, 128},
        {"hidden", [&] { rect->setVisible(false); }, 0},
        {"changed while hidden", [&] { rect->setFillColor(Color::grey(0.5)); }, 0},
        {"shown", [&] { rect->setVisible(true); }, 192},
        {"moved away", [&] { rect->setPosition(60, 0); }, 0},
        {"moved back", [&] { rect->setPosition(0, 0); }, 192},
        {"half opacity", [&] { rect->setAlpha(0.5); }, 96}, // once, not again over its own source
    };
    for (const Step& s : steps) {
        s.apply();
        EXPECT_NEAR(stage.pixel(0, 0).red(), s.red, 3) << s.name;
    }
}

} // namespace
} // namespace velkor::platform
