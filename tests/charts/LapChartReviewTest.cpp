#include "ChartRig.h"

#include "platform/Snapshot.h"

#include <QDir>

namespace velkor::charts::testing {
namespace {

// Review images of the fixture race on the reference screen and on a 16:9 full-HD screen:
// <build>/review/charts/lapchart_<w>x<h>.png.
TEST(LapChartSnapshot, WritesTheFixtureAt960x640And1920x1080)
{
    const QDir out(QStringLiteral(VELKOR_CHARTS_REVIEW_DIR));
    ASSERT_TRUE(QDir().mkpath(out.path()));
    for (const QSize size : {QSize(960, 640), QSize(1920, 1080)}) {
        SCOPED_TRACE(size.width());
        ChartRig rig("linux", QSizeF(size));
        rig.make();
        rig.driveFixture();
        const QImage image = platform::renderToImage(rig.stage.sceneLayer(), size, rig.stageRect(), Qt::black);
        EXPECT_EQ(image.size(), size);
        const QString path = out.filePath(QStringLiteral("lapchart_%1x%2.png").arg(size.width()).arg(size.height()));
        EXPECT_TRUE(platform::savePng(image, path.toStdString())) << path.toStdString();
    }
}

} // namespace
} // namespace velkor::charts::testing
