/*
 * Checks that a display group or a whole scene can be drawn into an image of a chosen size and
 * written to disk as PNG. The group test compares colours inside the picture, then confirms that
 * the group is back in its place in the stage. The scene test goes from registration through
 * drawing to a saved file, and reads that file back.
 */
#include "PlatformFixture.h"

#include "platform/PaintedObject.h"
#include "platform/PlaceholderScene.h"
#include "platform/Snapshot.h"

#include "support/LogCapture.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace velkor::platform {
namespace {

PaintedObject* filled(DisplayGroup* parent, QRectF r, QColor c)
{
    // The colour is captured by value because the callback paints after this function has
    // returned.
    return new PaintedObject(parent, r, [c](QPainter& p, const QRectF& b) { p.fillRect(b, c); });
}

TEST(Snapshot, RendersAGroupAloneAndPutsItBack)
{
    test::PlatformCore core;
    DisplayGroup& layer = core.stage.sceneLayer();
    filled(&layer, QRectF(0, 0, 960, 640), Qt::green); // a sibling, not part of the picture
    auto* group = new DisplayGroup(&layer);
    // An empty sibling above the group: putting the group back at the end would give index 2, not
    // 1.
    new DisplayGroup(&layer);
    group->setPosition(100, 100);
    filled(group, QRectF(0, 0, 50, 50), Qt::red);
    filled(group, QRectF(50, 0, 50, 50), Qt::blue);
    group->setVisible(false);

    // The group's 100 x 50 content fills 200 x 100 pixels, so pixel (50, 50) shows unit (25, 25),
    // red, and (150, 50) shows (75, 25), blue. Neither its position nor being hidden affects the
    // picture.
    const QImage image = renderToImage(*group, QSize(200, 100));
    EXPECT_EQ(image.size(), QSize(200, 100));
    EXPECT_EQ(image.pixelColor(50, 50), QColor(Qt::red));
    EXPECT_EQ(image.pixelColor(150, 50), QColor(Qt::blue));

    EXPECT_EQ(group->parentGroup(), &layer);
    EXPECT_EQ(layer.indexOf(group), 1);
    EXPECT_FALSE(group->isVisible());
    EXPECT_EQ(group->scene(), &core.stage.graphicsScene());
}

TEST(Snapshot, SceneRendersOverTheCanvasAndSavesAsPng)
{
    test::PlatformCore core;
    core.scenes.registerScene("placeholder",
                              [&] { return std::make_unique<PlaceholderScene>(core.stage.canvasSize()); });
    core.scenes.gotoScene("placeholder");
    const QImage image = renderScene(*core.scenes.currentScene(), core.stage.canvasSize(), QSize(480, 320));
    EXPECT_EQ(image.size(), QSize(480, 320));
    EXPECT_EQ(image.pixel(240, 10), QColor::fromRgbF(0.08f, 0.08f, 0.1f).rgb());

    QTemporaryDir dir;
    const std::string path = dir.filePath("placeholder.png").toStdString();
    ASSERT_TRUE(savePng(image, path));
    QImage back(QString::fromStdString(path));
    EXPECT_EQ(back.size(), QSize(480, 320));

    velkor::test::LogCapture log;
    // The folders in this path do not exist and savePng does not create them: it returns false and
    // logs the failure.
    EXPECT_FALSE(savePng(image, dir.filePath("missing/dir/x.png").toStdString()));
    EXPECT_TRUE(log.contains("[PLATFORM] cannot write"));
}

} // namespace
} // namespace velkor::platform
