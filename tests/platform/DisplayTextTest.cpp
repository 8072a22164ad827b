#include "platform/DisplayText.h"
#include "DisplayRenderSupport.h"
#include "platform/DisplayContext.h"
#include "platform/FontCatalog.h"
#include "support/LogCapture.h"

#include <QFontInfo>

#include <gtest/gtest.h>

namespace velkor::platform {
namespace {

using testing::TestStage;

Color colorOf(const QColor& c)
{
    return {c.redF(), c.greenF(), c.blueF(), c.alphaF()};
}

TEST(DisplayText, WidthGrowsWithTheSizeAndFractionalSizesCount)
{
    const DisplayContext display;
    TestStage stage;
    auto* small = new DisplayText(stage.root, display, "0123456789", Font::systemBold(), 20);
    auto* half = new DisplayText(stage.root, display, "0123456789", Font::systemBold(), 20.5);
    auto* big = new DisplayText(stage.root, display, "0123456789", Font::systemBold(), 40);
    EXPECT_GT(small->naturalWidth(), 50);
    EXPECT_NEAR(big->naturalWidth(), 2 * small->naturalWidth(), 0.01);
    EXPECT_NEAR(half->naturalWidth(), small->naturalWidth() * 20.5 / 20, 0.01);
    EXPECT_NEAR(big->contentHeight(), 2 * small->contentHeight(), 0.01);
    EXPECT_GT(big->naturalWidth(),
              (new DisplayText(stage.root, display, "01", Font::systemBold(), 40))->naturalWidth());
}

TEST(DisplayText, HorizontalScaleSqueezesTheDrawnTextNotTheMeasuredWidth)
{
    const DisplayContext display;
    TestStage stage;
    auto* text = new DisplayText(stage.root, display, "A long driver name", Font::system(), 24);
    const double natural = text->naturalWidth();
    text->setXScale(100 / natural); // squeeze to 100 units, as the pages do
    EXPECT_DOUBLE_EQ(text->naturalWidth(), natural);
    const QRectF drawn = text->mapRectToScene(QRectF(-natural / 2, 0, natural, 1));
    EXPECT_NEAR(drawn.width(), 100, 1e-6);
}

TEST(DisplayText, RightEdgeOfABoxAndWrapping)
{
    const DisplayContext display;
    TestStage stage;
    auto* text = new DisplayText(stage.root, display, "1:23.456", Font::systemBold(), 24);
    text->setBoxWidth(170);
    text->setAlign(DisplayText::Align::Right);
    text->setAnchor(1, 0.5);
    text->setPosition(74, -4);
    text->setColor({0.98, 0.94, 0.2, 1});
    EXPECT_DOUBLE_EQ(text->contentWidth(), 170);
    const QRectF box = text->mapRectToScene(QRectF(-170, -text->contentHeight() / 2, 170, text->contentHeight()));
    EXPECT_DOUBLE_EQ(box.right(), 74);
    // The glyphs stand at the right of the box: ink just left of the right edge, none at the left end.
    const QImage image = testing::renderArea(stage.scene, QRectF(-100, -50, 200, 100));
    auto inkInColumns = [&](int from, int to) {
        int ink = 0;
        for (int x = from; x < to; ++x)
            for (int y = 0; y < image.height(); ++y)
                ink += qRed(image.pixel(x, y)) > 128 ? 1 : 0;
        return ink;
    };
    EXPECT_GT(inkInColumns(100 + 74 - 30, 100 + 74), 0);
    EXPECT_EQ(inkInColumns(100 + 74 - 170, 100 + 74 - 130), 0);

    const double oneLine = text->contentHeight();
    text->setText("A message long enough to need three lines at this width, or even four");
    text->setSize(16);
    EXPECT_GT(text->contentHeight(), 2.5 * oneLine * 16 / 24);
}

TEST(DisplayText, FontFilesResolveAndMissingOnesFallBackToTheBoldSystemFont)
{
    const DisplayContext display;
    const QFont digits = display.font(Font::file(QString::fromUtf8(kDigitFontPath.data(), kDigitFontPath.size())), 24);
    EXPECT_TRUE(QFontInfo(digits).family().contains("DSEG", Qt::CaseInsensitive))
        << QFontInfo(digits).family().toStdString();

    test::LogCapture log;
    const QFont missing = display.font(Font::file("fonts/none.ttf"), 24);
    EXPECT_TRUE(missing.bold());
    EXPECT_TRUE(log.contains("[DISPLAY] font \"fonts/none.ttf\" not found, using the bold system font"));
    display.font(Font::file("fonts/none.ttf"), 30);
    EXPECT_EQ(std::count_if(log.lines.begin(), log.lines.end(),
                            [](const std::string& l) { return l.find("not found") != std::string::npos; }),
              1); // once per file

    // The system fonts are Liberation Sans, whose widths match the common sans faces the layouts assume.
    for (const Font& system : {Font::system(), Font::systemBold(), Font::file("fonts/none.ttf")})
        EXPECT_EQ(QFontInfo(display.font(system, 20)).family(), "Liberation Sans");
    EXPECT_FALSE(display.font(Font::system(), 20).bold());
    EXPECT_TRUE(display.font(Font::fromSetting("systemFontBold"), 20).bold());
    EXPECT_EQ(Font::fromSetting("fonts/dash2.ttf"), Font::file("fonts/dash2.ttf"));
    EXPECT_EQ(Font::fromSetting("systemFont"), Font::system());
}

// Large texts come from images of their recent looks; every pixel must be what drawing afresh gives, at any
// sub-pixel position, scale, colour and background, and a change of text, colour or size must show at once.
TEST(DisplayText, LargeTextsFromTheirImagesMatchDrawingAfreshExactly)
{
    const DisplayContext display;
    struct Case
    {
        QString text;
        double size;
        double x;
        double y;
        double scale;
        QColor colour;
    };
    const Case cases[] = {
        {"7", 180, 0, 0, 1, Qt::white},
        {"123", 90, 0.37, -0.61, 1, QColor(255, 40, 20)},
        {"R", 64, 10.5, 3.25, 1, QColor(30, 200, 90, 128)},
        {"8888", 70, -3.3, 7.9, 1.5, Qt::yellow},
        {"245", 48, 1.1, 2.2, 2, QColor(0, 128, 255, 200)}, // large on the device only
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text.toStdString() + " at " + std::to_string(c.size));
        TestStage cachedStage;
        TestStage freshStage;
        // A background the text blends over, so alpha and coverage both count.
        for (TestStage* stage : {&cachedStage, &freshStage}) {
            auto* back = new DisplayText(stage->root, display, "WWWWWW", Font::systemBold(), 30);
            back->setColor(colorOf(QColor(90, 60, 160)));
            back->setImageCacheEnabled(false);
        }
        auto* cached = new DisplayText(cachedStage.root, display, c.text, Font::systemBold(), c.size);
        auto* fresh = new DisplayText(freshStage.root, display, c.text, Font::systemBold(), c.size);
        fresh->setImageCacheEnabled(false);
        for (DisplayText* t : {cached, fresh}) {
            t->setColor(colorOf(c.colour));
            t->setPosition(c.x, c.y);
        }
        const QRectF area(-100, -100, 200, 200);
        const QImage expected = testing::renderArea(freshStage.scene, area, c.scale);
        EXPECT_EQ(testing::renderArea(cachedStage.scene, area, c.scale), expected); // a first look: afresh
        EXPECT_EQ(cached->cachedImages(), 0U);
        EXPECT_EQ(testing::renderArea(cachedStage.scene, area, c.scale), expected); // it came back: made
        EXPECT_EQ(cached->cachedImages(), 1U);
        EXPECT_EQ(testing::renderArea(cachedStage.scene, area, c.scale), expected); // from the image
        EXPECT_EQ(cached->cachedImages(), 1U);

        for (DisplayText* t : {cached, fresh}) {
            t->setText(c.text + "1");
            t->setColor(colorOf(Qt::green));
        }
        for (int twice = 0; twice < 2; ++twice)
            EXPECT_EQ(testing::renderArea(cachedStage.scene, area, c.scale),
                      testing::renderArea(freshStage.scene, area, c.scale));
        for (DisplayText* t : {cached, fresh}) {
            t->setText(c.text);
            t->setSize(c.size * 1.1);
        }
        for (int twice = 0; twice < 2; ++twice)
            EXPECT_EQ(testing::renderArea(cachedStage.scene, area, c.scale),
                      testing::renderArea(freshStage.scene, area, c.scale));
        EXPECT_EQ(cached->cachedImages(), 1U); // a new size starts afresh
    }
}

TEST(DisplayText, SmallTextsAndFadedTextsAreDrawnAfresh)
{
    const DisplayContext display;
    TestStage stage;
    auto* small = new DisplayText(stage.root, display, "12", Font::systemBold(), 20);
    auto* faded = new DisplayText(stage.root, display, "34", Font::systemBold(), 120);
    faded->setAlpha(0.5);
    for (int times = 0; times < 3; ++times)
        testing::renderArea(stage.scene, QRectF(-100, -100, 200, 200));
    EXPECT_EQ(small->cachedImages(), 0U);
    EXPECT_EQ(faded->cachedImages(), 0U);
}

} // namespace
} // namespace velkor::platform
