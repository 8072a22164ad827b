/*
 * Renders the 20-car race to PNG files, one for each of four display modes on two screen sizes,
 * for a person to look at. Apart from the image size and the saving, nothing about the picture is
 * checked.
 */
#include "TimingChartRig.h"

#include "platform/Snapshot.h"

#include <QDir>

namespace velkor::charts::testing {
namespace {

// Review images of the 20-car race in each display mode on the reference screen and on a 16:9 full-HD screen:
// <build>/review/charts/timing_mode<m>_<w>x<h>.png.
TEST(TimingChartSnapshot, WritesTheRaceInModes0To3At960x640And1920x1080)
{
    const QDir out(QStringLiteral(VELKOR_CHARTS_REVIEW_DIR));
    ASSERT_TRUE(QDir().mkpath(out.path()));
    for (const QSize size : {QSize(960, 640), QSize(1920, 1080)}) {
        for (int mode = 0; mode <= 3; ++mode) {
            SCOPED_TRACE(mode);
            ChartRig rig("linux", QSizeF(size));
            UIControl_TimingChart* chart = makeTimingChart(rig);
            driveRace(rig, chart);
            // Has to follow driveRace(), because a race's first update sets the display mode
            // itself.
            chart->setDisplayMode(mode);
            // The mode change alone redraws after a delay on the fake clock, which does not
            // advance here, so this update draws the new mode at once.
            chart->update(&rig.t);
            const QImage image = platform::renderToImage(rig.stage.sceneLayer(), size, rig.stageRect(), Qt::black);
            EXPECT_EQ(image.size(), size);
            const QString path =
                out.filePath(QStringLiteral("timing_mode%1_%2x%3.png").arg(mode).arg(size.width()).arg(size.height()));
            EXPECT_TRUE(platform::savePng(image, path.toStdString())) << path.toStdString();
        }
    }
}

} // namespace
} // namespace velkor::charts::testing
