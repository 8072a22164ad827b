// A group drawn as one picture over a live object: frames over the stage's frame layer show the same pixels as frames
// drawn whole, the picture is drawn once while nothing of it changes, every change of its content shows at once,
// and the picture looks like the content drawn object by object.

#include "platform/PictureGroup.h"
#include "DisplayRenderSupport.h"
#include "platform/DisplayContext.h"
#include "platform/DisplayImage.h"
#include "platform/DisplayRect.h"
#include "platform/DisplayText.h"
#include "platform/Stage.h"

#include <QPainter>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace velkor::platform {
namespace {

using testing::writeImage;

/// How a frame is drawn: the image's device pixel ratio and the scale of the 960 x 640 stage onto its logical pixels.
struct Target
{
    double ratio;
    double scale;
};

/// A column of a backdrop, rows of texts and an icon over a bar that moves on every frame.
class PictureGroupTest : public ::testing::TestWithParam<Target>
{
protected:
    void SetUp() override
    {
        writeImage(dir, "dot.png", 16, 16, Qt::white);
        display = std::make_unique<DisplayContext>(AssetDirectory({dir.path()}));
        DisplayGroup& g = stage.sceneLayer();
        bar = new DisplayRect(&g, 100, 300, 700, 40);
        bar->setFillColor({1, 1, 1, 1});
        picture = new PictureGroup(&g);
        picture->setPosition(20.25, 10);
        const Column column = build(picture->content());
        texts = column.texts;
        icon = column.icon;
        picture->refresh();
    }

    struct Column
    {
        std::vector<DisplayText*> texts;
        DisplayImage* icon = nullptr;
    };

    /// The column's objects inside `into`.
    Column build(DisplayGroup& into)
    {
        Column column;
        auto* backdrop = new DisplayRect(&into, 0, 0, 220, 460);
        backdrop->setAnchor(0, 0);
        backdrop->setFillColor({0.2, 0.2, 0, 0.8});
        for (int i = 0; i < 20; ++i) {
            auto* band = new DisplayRect(&into, 110, 11 + 22 * i, 220, 22);
            band->setFillColor({1, 1, 1, i % 2 ? 0.0 : 0.12});
            auto* text = new DisplayText(&into, *display, QStringLiteral("Driver %1").arg(i + 1), Font::system(), 16);
            text->setAnchor(0, 0.5);
            text->setPosition(8, 11 + 22 * i);
            text->setColor({0.98, 0.94, 0.2, 1});
            column.texts.push_back(text);
        }
        column.icon = DisplayImage::create(&into, *display, "dot.png", 18, 18);
        column.icon->setPosition(200, 33);
        column.icon->setTint({0.9, 0.1, 0.1, 1});
        return column;
    }

    /// A frame of `stage`, through its frame layer or drawn whole.
    static QImage draw(Stage& stage, bool throughLayer)
    {
        const Target t = GetParam();
        const QRectF logical(0, 0, 960 * t.scale, 640 * t.scale);
        QImage image(qRound(logical.width() * t.ratio), qRound(logical.height() * t.ratio),
                     QImage::Format_ARGB32_Premultiplied);
        image.setDevicePixelRatio(t.ratio);
        image.fill(Qt::red);
        QPainter painter(&image);
        painter.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform | QPainter::TextAntialiasing);
        if (throughLayer)
            stage.render(&painter, logical, QRectF(0, 0, 960, 640));
        else
            stage.graphicsScene().render(&painter, logical, QRectF(0, 0, 960, 640));
        return image;
    }
    QImage draw(bool throughLayer) { return draw(stage, throughLayer); }

    static int differing(const QImage& a, const QImage& b, int tolerance = 0)
    {
        int n = 0;
        for (int y = 0; y < a.height(); ++y) {
            for (int x = 0; x < a.width(); ++x) {
                const QRgb p = a.pixel(x, y);
                const QRgb q = b.pixel(x, y);
                const int d = std::max({std::abs(qRed(p) - qRed(q)), std::abs(qGreen(p) - qGreen(q)),
                                        std::abs(qBlue(p) - qBlue(q)), std::abs(qAlpha(p) - qAlpha(q))});
                n += d > tolerance ? 1 : 0;
            }
        }
        return n;
    }

    /// A frame through the layer, the bar moved on first, against a frame drawn whole.
    void frameMatches(const std::string& what)
    {
        bar->setPosition(bar->x() + 3.3, bar->y());
        const QImage cached = draw(true);
        const QImage plain = draw(false);
        EXPECT_EQ(differing(cached, plain), 0) << what;
    }

    QTemporaryDir dir;
    Stage stage;
    std::unique_ptr<DisplayContext> display;
    DisplayRect* bar = nullptr;
    PictureGroup* picture = nullptr;
    std::vector<DisplayText*> texts;
    DisplayImage* icon = nullptr;
};

TEST_P(PictureGroupTest, OverALiveObjectFramesMatchAndThePictureIsDrawnOnce)
{
    for (int i = 0; i < 4; ++i)
        frameMatches("settling");
    const int drawn = picture->pictureCount();
    for (int i = 0; i < 5; ++i)
        frameMatches("unchanged");
    EXPECT_EQ(picture->pictureCount(), drawn) << "nothing changed: the picture is copied";
    EXPECT_FALSE(stage.frameLayer().stats().lastRedrawn.isEmpty()) << "held by the layer, drawn again over the bar";

    const std::vector<std::pair<std::string, std::function<void()>>> changes{
        {"a text", [this] { texts[3]->setText(QStringLiteral("Somebody Else")); }},
        {"a colour",
         [this] {
             texts[7]->setColor({0, 1, 0, 1});
         }},
        {"a tint",
         [this] {
             icon->setTint({0.1, 0.1, 0.9, 1});
         }},
        {"a hidden row", [this] { texts[12]->setVisible(false); }},
        {"the row shown again", [this] { texts[12]->setVisible(true); }},
        {"a move", [this] { icon->setPosition(200, 99); }},
        {"an opacity", [this] { texts[1]->setAlpha(0.4); }},
        {"the stacking", [this] { picture->content().child(0)->toFront(); }},
        {"the group moves by part of a pixel", [this] { picture->setPosition(20.6, 10); }},
    };
    for (const auto& [what, change] : changes) {
        const int before = picture->pictureCount();
        change();
        EXPECT_TRUE(picture->refresh() || what == "the group moves by part of a pixel") << what;
        frameMatches(what);
        frameMatches(what + ", a frame later");
        EXPECT_EQ(picture->pictureCount(), before + 1) << what << ": drawn once again";
    }
}

TEST_P(PictureGroupTest, AFrameDrawnWholeShowsAChangeEvenWithoutARefresh)
{
    frameMatches("first");
    texts[5]->setText(QStringLiteral("Changed"));
    const QImage plain = draw(false);
    // The same column made afresh.
    Stage other;
    auto* otherBar = new DisplayRect(&other.sceneLayer(), bar->x(), bar->y(), 700, 40);
    otherBar->setFillColor({1, 1, 1, 1});
    auto* fresh = new PictureGroup(&other.sceneLayer());
    fresh->setPosition(picture->x(), picture->y());
    build(fresh->content()).texts[5]->setText(QStringLiteral("Changed"));
    fresh->refresh();
    const QImage image = draw(other, false);
    EXPECT_EQ(differing(plain, image), 0);
}

TEST_P(PictureGroupTest, ThePictureLooksLikeTheObjectsDrawnOneByOne)
{
    const QImage asPicture = draw(false);
    Stage other;
    auto* otherBar = new DisplayRect(&other.sceneLayer(), bar->x(), bar->y(), 700, 40);
    otherBar->setFillColor({1, 1, 1, 1});
    auto* plainGroup = new DisplayGroup(&other.sceneLayer());
    plainGroup->setPosition(picture->x(), picture->y());
    build(*plainGroup);
    const QImage image = draw(other, false);
    // Blending the column as one picture rounds differently by a level or two.
    EXPECT_EQ(differing(asPicture, image, 3), 0);
}

// A window at ratio 1 and 2, and a 1920 x 1080 frame (the stage scaled by 1.6875).
INSTANTIATE_TEST_SUITE_P(Targets, PictureGroupTest,
                         ::testing::Values(Target{1, 1}, Target{2, 1}, Target{1, 1.6875}, Target{1, 2}));

} // namespace
} // namespace velkor::platform
