#include "platform/DisplayText.h"
#include "DisplayRenderSupport.h"
#include "PlatformFixture.h"
#include "WindowPaint.h"
#include "platform/DisplayContext.h"
#include "platform/FontCatalog.h"
#include "platform/LaidLine.h"
#include "platform/StageWindow.h"
#include "support/LogCapture.h"

#include <QBackingStore>
#include <QCoreApplication>
#include <QFontInfo>
#include <QFontMetricsF>
#include <QPainter>

#include <gtest/gtest.h>

#include <optional>

namespace velkor::platform {
namespace {

using testing::TestStage;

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

// A line measured from its own layout measures as the font's metrics measure it: the same width and height to the
// last bit (the box, and so every place, depends on them), and a glyph box holding the glyphs' tight box.
TEST(DisplayText, ALineMeasuresAsTheFontMetricsMeasureIt)
{
    const DisplayContext display;
    TestStage stage;
    const Font digits = Font::file(QString::fromUtf8(kDigitFontPath.data(), kDigitFontPath.size()));
    for (const Font& font : {Font::system(), Font::systemBold(), digits}) {
        const QFontMetricsF metrics(display.font(font, 96));
        for (const QString& line :
             {QStringLiteral("21 Psi"), QStringLiteral("10550"), QStringLiteral("650°"),
              QStringLiteral("Locked 6.650s"), QStringLiteral("Wjfy AV"), QStringLiteral("trailing  "),
              QStringLiteral(" leading"), QStringLiteral("two\nlines")}) {
            SCOPED_TRACE(line.toStdString());
            auto* text = new DisplayText(stage.root, display, line, font, 96);
            const QRectF natural = metrics.boundingRect(QRectF(0, 0, 1e7, 1e7), Qt::AlignHCenter | Qt::AlignTop, line);
            EXPECT_EQ(text->naturalWidth(), natural.width());
            EXPECT_EQ(text->contentHeight(), std::max(natural.height(), metrics.height()));
            if (!line.contains(u'\n')) {
                // Where the text lays its line out: the box's top left, in base-font pixels.
                LaidLine laid;
                LaidLine::Measures m;
                ASSERT_TRUE(laid.measure(display.font(font, 96), Qt::AlignHCenter | Qt::AlignTop, line, m) ||
                            line.front().isSpace());
                if (!line.front().isSpace()) {
                    // (Blanks at the end draw nothing.)
                    const QRectF tight = metrics.tightBoundingRect(line.trimmed()).translated(0, metrics.ascent());
                    EXPECT_TRUE(m.ink.adjusted(-1, -1, 1, 1).contains(tight)) << "the glyphs lie in their box";
                    EXPECT_EQ(m.naturalWidth, natural.width());
                }
            }
        }
    }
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

// A text is measured when its box is asked for, not when it is set: whatever was set since, a measure, the box the
// scene repaints and a frame are those of the last text, as a text made with it gives them.
TEST(DisplayText, TextsSetBetweenFramesMeasureAndShowAsTheLastOne)
{
    test::WindowCore core;
    StageWindow& window = core.window;
    const DisplayContext display;
    DisplayGroup& g = core.stage.sceneLayer();
    auto* speed = new DisplayText(&g, display, "0", Font::systemBold(), 40);
    speed->setPosition(300, 300);
    speed->setAnchor(0, 0.5);
    auto* label = new DisplayText(&g, display, "RPM: 0", Font::system(), 20);
    label->setPosition(100, 100);
    label->setAnchor(0, 0.5);

    // Each step sets texts one after the other with no frame between; a longer text goes back to a short one, so
    // what the long one covered must be cleared.
    const std::vector<std::vector<QString>> steps = {
        {"188888", "1888888888"}, {"12", "7", "1"}, {"1", "1"}, {"", "245"}, {"245", "", "3000000"}, {"42"}};
    window.viewport()->repaint();
    for (std::size_t i = 0; i < steps.size(); ++i) {
        SCOPED_TRACE(i);
        for (const QString& text : steps[i]) {
            speed->setText(text);
            label->setText("RPM: " + text);
        }
        const QString last = steps[i].back();
        const DisplayText fresh(nullptr, display, last, Font::systemBold(), 40); // in no scene
        EXPECT_EQ(speed->text(), last);
        EXPECT_DOUBLE_EQ(speed->naturalWidth(), fresh.naturalWidth());
        EXPECT_DOUBLE_EQ(speed->contentHeight(), fresh.contentHeight());
        ASSERT_EQ(test::pixelsOffTheWholeStage(core), 0);
    }
}

// A text on one line repaints what its glyphs cover, not its whole line box: a read-out changing its digits, its
// box, its alignment or its colour between frames leaves nothing behind, at any size; touches still land anywhere on
// the line box.
TEST(DisplayText, ATextRepaintsItsGlyphsAndLeavesNothingBehind)
{
    test::WindowCore core;
    StageWindow& window = core.window;
    const DisplayContext display;
    DisplayGroup& g = core.stage.sceneLayer();
    struct Setup
    {
        double size;
        double boxWidth;
        DisplayText::Align align;
        QPointF at;
    };
    const std::vector<Setup> setups = {
        {150, 0, DisplayText::Align::Center, {250, 200}}, {11, 0, DisplayText::Align::Left, {40, 40}},
        {24, 170, DisplayText::Align::Right, {700, 80}},  {30, 120, DisplayText::Align::Center, {700, 400}},
        {64, 0, DisplayText::Align::Right, {500, 520}},
    };
    std::vector<DisplayText*> texts;
    for (const Setup& s : setups) {
        auto* text = new DisplayText(&g, display, "0", Font::systemBold(), s.size);
        text->setBoxWidth(s.boxWidth);
        text->setAlign(s.align);
        text->setAnchor(0, 0);
        text->setPosition(s.at.x(), s.at.y());
        texts.push_back(text);
    }
    // The big read-out's glyphs are a good deal smaller than its padded line box; its touch area is the line box.
    texts[0]->setText("200");
    EXPECT_LT(texts[0]->boundingRect().height(), 0.8 * texts[0]->shape().boundingRect().height());
    EXPECT_TRUE(texts[0]->hitTest(texts[0]->shape().boundingRect().topLeft() + QPointF(1, 1)));

    struct Step
    {
        QString text;
        std::optional<DisplayText::Align> align;
        std::optional<Color> color;
    };
    const std::vector<Step> steps = {
        {"313", {}, {}},
        {"7", {}, {}},
        {"Wjgy_|", {}, {}},
        {"10550", DisplayText::Align::Left, {}},
        {"-.", DisplayText::Align::Right, Color{1, 0.2, 0.2, 1}},
        {"A line long enough to wrap in a box of its own", {}, {}},
        {"", {}, {}},
        {"two\nlines", DisplayText::Align::Center, {}},
        {"88", {}, Color{1, 1, 1, 1}},
    };
    window.viewport()->repaint();
    for (std::size_t i = 0; i < steps.size(); ++i) {
        SCOPED_TRACE(steps[i].text.toStdString());
        for (DisplayText* text : texts) {
            text->setText(steps[i].text);
            if (steps[i].align)
                text->setAlign(*steps[i].align);
            if (steps[i].color)
                text->setColor(*steps[i].color);
        }
        ASSERT_EQ(test::pixelsOffTheWholeStage(core), 0);
    }
}

TEST(DisplayText, FontFilesResolveAndMissingOnesFallBackToTheBoldSystemFont)
{
    const DisplayContext display;
    const QFont digits = display.font(Font::file(QString::fromUtf8(kDigitFontPath.data(), kDigitFontPath.size())), 24);
    EXPECT_TRUE(QFontInfo(digits).family().contains("DSEG", Qt::CaseInsensitive))
        << QFontInfo(digits).family().toStdString();

    velkor::test::LogCapture log;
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

} // namespace
} // namespace velkor::platform
