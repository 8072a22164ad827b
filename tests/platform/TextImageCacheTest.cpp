#include "platform/TextImageCache.h"
#include "DisplayRenderSupport.h"
#include "platform/DisplayContext.h"
#include "platform/DisplayText.h"
#include "platform/FontCatalog.h"
#include "platform/LaidLine.h"

#include <QPainter>

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>

namespace velkor::platform {
namespace {

using testing::TestStage;

/// A 200 x 200 area centred on the origin drawn at `scale` device pixels per unit, `ratio` of them to a logical one.
QImage render(TestStage& stage, double scale = 1, double ratio = 1)
{
    const int side = int(200 * scale * ratio);
    QImage image(side, side, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(ratio);
    image.fill(QColor(20, 40, 60));
    QPainter painter(&image);
    painter.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform | QPainter::TextAntialiasing);
    stage.scene.render(&painter, QRectF(0, 0, 200 * scale, 200 * scale), QRectF(-100, -100, 200, 200));
    return image;
}

/// The largest channel difference between two images of one size.
int largestDifference(const QImage& a, const QImage& b)
{
    int largest = 0;
    for (int y = 0; y < a.height(); ++y) {
        for (int x = 0; x < a.width(); ++x) {
            const QRgb p = a.pixel(x, y);
            const QRgb q = b.pixel(x, y);
            largest = std::max({largest, std::abs(qRed(p) - qRed(q)), std::abs(qGreen(p) - qGreen(q)),
                                std::abs(qBlue(p) - qBlue(q)), std::abs(qAlpha(p) - qAlpha(q))});
        }
    }
    return largest;
}

/// Qt's own drawing of the text as DisplayText lays it out, without the pictures.
class DirectText : public DisplayObject
{
public:
    DirectText(DisplayGroup* parent, const DisplayText& like) : DisplayObject(parent), like_(like) {}
    QRectF boundingRect() const override { return like_.boundingRect(); }

protected:
    void draw(QPainter* painter) override
    {
        const double k = like_.size() / 96;
        const QRectF b = like_.anchor().box(like_.contentWidth(), like_.contentHeight());
        const int horizontal = like_.align() == DisplayText::Align::Left    ? Qt::AlignLeft
                               : like_.align() == DisplayText::Align::Right ? Qt::AlignRight
                                                                            : Qt::AlignHCenter;
        painter->save();
        painter->setRenderHint(QPainter::TextAntialiasing);
        painter->setRenderHint(QPainter::Antialiasing);
        painter->translate(b.topLeft());
        painter->scale(k, k);
        painter->setFont(font_);
        painter->setPen(like_.color().toQColor());
        painter->drawText(QRectF(0, 0, b.width() / k, b.height() / k + 96),
                          horizontal | Qt::AlignTop | (like_.boxWidth() > 0 ? Qt::TextWordWrap : 0), like_.text());
        painter->restore();
    }

public:
    QFont font_;

private:
    const DisplayText& like_;
};

struct Case
{
    QString text;
    Font font;
    double size;
    DisplayText::Align align;
    double box;
    QPointF at;
    double scale;
    double ratio;
    double alpha;
};

/// The case's text on the stage.
DisplayText* textOf(TestStage& stage, const DisplayContext& display, const Case& c)
{
    auto* text = new DisplayText(stage.root, display, c.text, c.font, c.size);
    text->setAlign(c.align);
    text->setBoxWidth(c.box);
    text->setPosition(c.at.x(), c.at.y());
    text->setColor({0.98, 0.94, 0.2, 1});
    text->setAlpha(c.alpha);
    return text;
}

/// Qt's own drawing of `text` beside it, in the same place.
DirectText* directOf(TestStage& stage, const DisplayContext& display, const DisplayText& text, const Case& c)
{
    auto* direct = new DirectText(stage.root, text);
    direct->font_ = display.font(c.font, 96);
    direct->setPosition(c.at.x(), c.at.y());
    direct->setAlpha(c.alpha);
    return direct;
}

// Large texts come from pictures of their glyphs; what they show differs from Qt drawing the outlines directly by at
// most a few levels on antialiased edge pixels, at every scale and pixel ratio, placement and opacity.
TEST(TextImageCache, LargeTextsMatchTheirDirectDrawing)
{
    const DisplayContext display;
    const Font digits = Font::file(QString::fromUtf8(kDigitFontPath.data(), kDigitFontPath.size()));
    const Case cases[] = {
        {"206", Font::systemBold(), 80, DisplayText::Align::Center, 0, {0.3, 10.7}, 1, 1, 1},
        {"0.300", Font::systemBold(), 70, DisplayText::Align::Center, 0, {-2.45, 0}, 1, 1, 1},
        {"4", digits, 150, DisplayText::Align::Center, 0, {0, 0}, 1, 1, 1},
        {"1:23.456", digits, 48, DisplayText::Align::Right, 260, {95, 0.5}, 1.5, 1, 1},
        {"1:23.456", digits, 36, DisplayText::Align::Right, 190, {95, 0.5}, 2, 1, 1},
        {"12 L", Font::system(), 48, DisplayText::Align::Left, 160, {-80, 0.25}, 1, 2, 1},
        {"Wy", Font::systemBold(), 90, DisplayText::Align::Center, 0, {0.5, 0.5}, 1, 1, 0.6},
        {"88", Font::systemBold(), 40, DisplayText::Align::Center, 0, {0.1, 0.9}, 1.6875, 1, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        TestStage stage;
        DisplayText* text = textOf(stage, display, c);
        const QImage cached = render(stage, c.scale, c.ratio);
        EXPECT_GT(text->imageCache().pictures(), 0u) << "drawn from pictures";
        const int made = text->imageCache().made();
        EXPECT_EQ(render(stage, c.scale, c.ratio), cached) << "a second frame is the same";
        EXPECT_EQ(text->imageCache().made(), made) << "from the same pictures";

        text->setVisible(false);
        directOf(stage, display, *text, c);
        const QImage plain = render(stage, c.scale, c.ratio);
        EXPECT_LE(largestDifference(cached, plain), 4);
        TestStage empty;
        EXPECT_NE(cached, render(empty, c.scale, c.ratio)) << "something was drawn";
    }
}

// A text drawn directly is laid out once and drawn again from that layout: exactly what Qt's drawText draws, for
// plain and bold fonts, every alignment, in a box or not, at any place, scale and pixel ratio, a second frame and a
// changed text alike.
TEST(TextImageCache, DirectTextsDrawExactlyAsQtDrawsThem)
{
    const DisplayContext display;
    const Font digits = Font::file(QString::fromUtf8(kDigitFontPath.data(), kDigitFontPath.size()));
    const Case cases[] = {
        {"21 Psi", Font::systemBold(), 20, DisplayText::Align::Center, 0, {0.3, 10.7}, 1, 1, 1},
        {"km/h", Font::system(), 24.5, DisplayText::Align::Left, 0, {-60.45, 3}, 1, 1, 1},
        {"650°", Font::systemBold(), 18, DisplayText::Align::Right, 120, {90, -0.25}, 1.5, 1, 1},
        {"Monza (Italy)", Font::system(), 14, DisplayText::Align::Center, 180, {0, 40.5}, 1, 2, 0.8},
        {"1:23.456", digits, 22, DisplayText::Align::Right, 190, {95, 0.5}, 1, 1, 1},
        {"Wjfy AV", Font::systemBold(), 30, DisplayText::Align::Left, 150, {-80, -30}, 1.25, 1, 1},
        {"trailing  ", Font::system(), 16, DisplayText::Align::Right, 0, {10, 10}, 1, 1, 1},
        {" leading", Font::system(), 16, DisplayText::Align::Right, 160, {10, 10}, 1, 1, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        TestStage stage;
        DisplayText* text = textOf(stage, display, c);
        DirectText* direct = directOf(stage, display, *text, c);
        const auto shown = [&](bool laid) {
            text->setVisible(laid);
            direct->setVisible(!laid);
            return render(stage, c.scale, c.ratio);
        };
        const QImage first = shown(true);
        EXPECT_EQ(text->imageCache().pictures(), 0u) << "drawn directly";
        EXPECT_EQ(first, shown(false));
        EXPECT_EQ(shown(true), first) << "again from the same layout";
        text->setText(c.text + "7");
        EXPECT_EQ(shown(true), shown(false)) << "a changed text";
    }
}

// Small texts are left to Qt's own glyph cache; turned texts and texts wrapped on several lines are drawn directly.
TEST(TextImageCache, SmallTurnedAndWrappedTextsAreDrawnDirectly)
{
    const DisplayContext display;
    TestStage stage;
    auto* small = new DisplayText(stage.root, display, "206", Font::systemBold(), 40);
    auto* turned = new DisplayText(stage.root, display, "206", Font::systemBold(), 80);
    turned->setRotation(30);
    auto* wrapped = new DisplayText(stage.root, display, "12 34", Font::systemBold(), 80);
    wrapped->setBoxWidth(120);
    render(stage);
    EXPECT_EQ(small->imageCache().pictures(), 0u);
    EXPECT_EQ(turned->imageCache().pictures(), 0u);
    EXPECT_EQ(wrapped->imageCache().pictures(), 0u);
    render(stage, 2);
    EXPECT_GT(small->imageCache().pictures(), 0u) << "80 device pixels at scale 2";
}

// A text whose digits change every update draws them from the set made as each first showed.
TEST(TextImageCache, ChangingDigitsComeFromThePicturesOfTheirGlyphs)
{
    const DisplayContext display;
    TestStage stage;
    auto* speed = new DisplayText(stage.root, display, "200", Font::systemBold(), 80);
    const auto sweep = [&] {
        for (int v = 200; v < 300; v += 7) {
            speed->setText(QString::number(v));
            render(stage);
        }
    };
    sweep();
    const int made = speed->imageCache().made();
    EXPECT_LT(made, 15 * 3) << "digits are shared between the values";
    sweep();
    EXPECT_EQ(speed->imageCache().made(), made) << "every value again from the pictures already made";
    EXPECT_LE(speed->imageCache().bytes(), TextImageCache::kMaxBytes);
}

// Glyphs set so close that their pixels may touch come from slabs side by side, one per glyph: together they show
// exactly the picture of the whole line (the line drawn onto a clear image, then over the background: no pixel is
// drawn twice or left out), and a read-out changing its value on every update is made of slabs shown before.
TEST(TextImageCache, TouchingGlyphsComeFromSlabsThatShowTheWholeLine)
{
    const DisplayContext display;
    const Case cases[] = {
        {"WAVE", Font::systemBold(), 120, DisplayText::Align::Center, 0, {0.3, 10.7}, 1, 1, 1},
        {"AVA", Font::systemBold(), 90, DisplayText::Align::Right, 190, {95, -0.4}, 1.5, 1, 1},
        {"LTAV", Font::system(), 70, DisplayText::Align::Left, 0, {-90, 0.25}, 1, 2, 0.7},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        TestStage stage;
        DisplayText* text = textOf(stage, display, c);
        const QImage cached = render(stage, c.scale, c.ratio);
        EXPECT_EQ(text->imageCache().pictures(), std::size_t(c.text.size())) << "a slab per glyph";

        // The whole line's picture: the line drawn directly onto a clear image, then over the background.
        text->setVisible(false);
        directOf(stage, display, *text, c);
        const int side = int(200 * c.scale * c.ratio);
        QImage line(side, side, QImage::Format_ARGB32_Premultiplied);
        line.setDevicePixelRatio(c.ratio);
        line.fill(Qt::transparent);
        {
            QPainter painter(&line);
            painter.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform |
                                   QPainter::TextAntialiasing);
            stage.scene.render(&painter, QRectF(0, 0, 200 * c.scale, 200 * c.scale), QRectF(-100, -100, 200, 200));
        }
        QImage whole(side, side, QImage::Format_ARGB32_Premultiplied);
        whole.setDevicePixelRatio(c.ratio);
        whole.fill(QColor(20, 40, 60));
        {
            QPainter painter(&whole);
            painter.drawImage(QPointF(0, 0), line);
        }
        EXPECT_EQ(cached, whole);
    }

    // Revs changing on every update: the slabs of digits with the same neighbours are shared between the values.
    TestStage stage;
    auto* revs = new DisplayText(stage.root, display, "10000", Font::systemBold(), 110);
    const auto sweep = [&](int from) {
        for (int v = from; v < from + 2000; v += 37) {
            revs->setText(QString::number(v));
            render(stage);
        }
        return revs->imageCache().made();
    };
    const int made = sweep(10000);
    EXPECT_EQ(sweep(10000), made) << "every value again from the slabs already made";
    // Values never shown need fewer new pictures than there are values (a picture of each whole line would be one
    // per value).
    const int values = (2000 + 36) / 37;
    EXPECT_LT(sweep(10005) - made, values);
}

// A text whose scale changes on every frame (a caption under an auto zoom) is drawn directly at each new scale: its
// pictures stay those of the first scale and it shows what Qt's direct drawing shows; a scale that returns earns its
// pictures again, and only the last scales' pictures are kept.
TEST(TextImageCache, AScaleThatKeepsChangingIsDrawnDirectly)
{
    const DisplayContext display;
    TestStage stage;
    auto* caption = new DisplayText(stage.root, display, "P3 Driver", Font::systemBold(), 70);
    caption->setColor({0.98, 0.94, 0.2, 1});
    auto* direct = new DirectText(stage.root, *caption);
    direct->font_ = display.font(Font::systemBold(), 96);
    direct->setVisible(false);
    const auto drawnDirectly = [&](double scale) {
        caption->setVisible(false);
        direct->setVisible(true);
        const QImage plain = render(stage, scale);
        direct->setVisible(false);
        caption->setVisible(true);
        return plain;
    };

    render(stage);
    const int firstSet = caption->imageCache().made();
    const std::size_t firstBytes = caption->imageCache().bytes();
    ASSERT_GT(firstSet, 0);
    for (int step = 1; step <= 150; ++step) {
        const double scale = 1 + step * 0.01;
        const QImage shown = render(stage, scale);
        if (step % 30 == 0) {
            SCOPED_TRACE(scale);
            EXPECT_LE(largestDifference(shown, drawnDirectly(scale)), 0) << "drawn directly";
        }
    }
    EXPECT_EQ(caption->imageCache().made(), firstSet) << "no set for scales seen once";
    EXPECT_EQ(caption->imageCache().bytes(), firstBytes);

    // A scale drawn again soon after earns pictures; two scales in turn (a window and a review image) keep both sets;
    // a third drops the oldest.
    const auto madeBy = [&](std::initializer_list<double> scales) {
        const int before = caption->imageCache().made();
        for (const double scale : scales)
            render(stage, scale);
        return caption->imageCache().made() - before;
    };
    EXPECT_EQ(madeBy({1.5}), 0);
    const int setAt15 = madeBy({1.5});
    EXPECT_GT(setAt15, 0);
    EXPECT_EQ(madeBy({2.0}), 0);
    const int setAt2 = madeBy({2.0});
    EXPECT_GT(setAt2, 0);
    EXPECT_EQ(madeBy({1.5, 2.0, 1.5, 2.0}), 0) << "both kept";
    EXPECT_EQ(caption->imageCache().pictures(), std::size_t(setAt15 + setAt2)) << "those of 1 dropped";
    const int setAt17 = madeBy({1.7, 1.7});
    EXPECT_GT(setAt17, 0);
    EXPECT_EQ(caption->imageCache().pictures(), std::size_t(setAt2 + setAt17)) << "those of 1.5 dropped";
    const QImage cached = render(stage, 2.0);
    EXPECT_LE(largestDifference(cached, drawnDirectly(2.0)), 4);
}

// Whatever a text went through, it shows what a new text with its last properties shows: nothing stale is kept.
TEST(TextImageCache, EveryChangeShowsWhatANewTextWouldShow)
{
    const DisplayContext display;
    const Font digits = Font::file(QString::fromUtf8(kDigitFontPath.data(), kDigitFontPath.size()));
    struct Change
    {
        const char* name;
        std::function<void(DisplayText&)> apply;
    };
    const Change changes[] = {
        {"text", [](DisplayText& t) { t.setText("317"); }},
        {"font", [&](DisplayText& t) { t.setFont(digits); }},
        {"colour",
         [](DisplayText& t) {
             t.setColor({0.2, 0.9, 0.3, 1});
         }},
        {"size", [](DisplayText& t) { t.setSize(95); }},
        {"opacity", [](DisplayText& t) { t.setAlpha(0.5); }},
        {"turn", [](DisplayText& t) { t.setRotation(12); }},
        {"squeeze", [](DisplayText& t) { t.setXScale(0.8); }},
        {"alignment",
         [](DisplayText& t) {
             t.setBoxWidth(190);
             t.setAlign(DisplayText::Align::Right);
         }},
        {"place", [](DisplayText& t) { t.setPosition(3.37, -1.61); }},
    };
    for (const Change& change : changes) {
        SCOPED_TRACE(change.name);
        TestStage used;
        auto* text = new DisplayText(used.root, display, "206", Font::systemBold(), 80);
        render(used);
        change.apply(*text);
        const QImage after = render(used);

        TestStage fresh;
        auto* same = new DisplayText(fresh.root, display, "206", Font::systemBold(), 80);
        change.apply(*same);
        EXPECT_EQ(after, render(fresh));
    }
}

// A line whose glyphs are read from the text's own layout (the one it measured itself with) makes the same pictures
// in the same places as a line laid out again for them: the same pixels, for every font, alignment, box, place and
// scale, and for texts the text's layout does not take (a mnemonic sign, a wrapped box), which are laid out again.
TEST(TextImageCache, GlyphsTakenFromTheTextsLayoutMakeTheSamePictures)
{
    const DisplayContext display;
    const Font digits = Font::file(QString::fromUtf8(kDigitFontPath.data(), kDigitFontPath.size()));
    struct LineCase
    {
        QString text;
        Font font;
        int flags;
        double width;
        QTransform place;
    };
    const LineCase cases[] = {
        {"206", Font::systemBold(), Qt::AlignHCenter, 300, QTransform::fromTranslate(3.3, 10.71)},
        {"12500", Font::systemBold(), Qt::AlignRight, 400, QTransform::fromTranslate(-20.25, 0).scale(1.6875, 1.6875)},
        {"1:23.456", digits, Qt::AlignLeft, 500, QTransform::fromTranslate(0.5, 0.5).scale(0.75, 0.75)},
        {"Wy AV", Font::system(), Qt::AlignHCenter | Qt::TextWordWrap, 600, QTransform::fromScale(1.25, 1.25)},
        {"R&D 7", Font::systemBold(), Qt::AlignLeft, 500, QTransform()},
        {"5", digits, Qt::AlignHCenter, 200, QTransform::fromTranslate(0.37, 0.61).scale(2, 2)},
    };
    for (const LineCase& c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        const QFont font = display.font(c.font, 96);
        const auto draw = [&](LaidLine* laid, TextImageCache& cache) {
            QImage image(640, 320, QImage::Format_ARGB32_Premultiplied);
            image.fill(QColor(20, 40, 60));
            QPainter painter(&image);
            painter.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing);
            const TextImageCache::Line line{
                c.text, font, c.flags, QRectF(0, 0, c.width, 200), c.place, QColor(250, 240, 50), laid};
            const bool drawn = cache.draw(painter, line, [&](QPainter& p) {
                p.setTransform(c.place, true);
                p.setFont(font);
                p.setPen(line.colour);
                p.drawText(line.rect, line.flags, line.text);
            });
            EXPECT_TRUE(drawn);
            return image;
        };
        LaidLine laid;
        LaidLine::Measures measures;
        laid.measure(font, c.flags, c.text, measures); // as the text does when its value changes
        TextImageCache shared;
        TextImageCache own;
        const QImage fromShared = draw(&laid, shared);
        EXPECT_EQ(fromShared, draw(nullptr, own));
        EXPECT_EQ(shared.made(), own.made());
        EXPECT_EQ(fromShared, draw(&laid, shared)) << "a second frame from the same pictures";
    }
}

} // namespace
} // namespace velkor::platform
