// The map page at the end of the road: the map recorder records a synthetic F1 2016 stream's clean lap into a
// temporary resource directory, the assembled app started headless plays part of the same stream on loopback,
// signal function 6 shows the map page, and the page is written to <build>/review/maps/recorded_run_960x640.png.

#include "../tools/RecordMapLaps.h"
#include "AppHarness.h"

#include "analysis/MapPage.h"
#include "app/Frame.h"
#include "model/Constants.h"
#include "platform/DisplayGroup.h"
#include "platform/DisplayImage.h"
#include "platform/Snapshot.h"
#include "support/Loopback.h"
#include "tools/recordmap/RecordMapCommand.h"

#include <QDir>

#include <fstream>
#include <sstream>

namespace velkor {
namespace {

using test::TestApp;

TEST(MapPageEndToEnd, ARecordedLapShowsTheCarOnItsOutline)
{
    QTemporaryDir resources;
    const std::vector<tools::Datagram> stream = tools::testing::f12016Stream(tools::testing::outPitCleanLaps());
    {
        const std::string capture = resources.filePath("capture.bin").toStdString();
        const std::vector<std::byte> bytes = tools::testing::captureOf(stream);
        std::ofstream(capture, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        std::ostringstream out;
        std::ostringstream err;
        const std::vector<std::string> args{"--interface", "F12016", "--replay",
                                            capture,       "--out",  resources.path().toStdString()};
        ASSERT_EQ(tools::runRecordMapCommand(args, out, err), 0) << err.str();
    }

    TestApp t;
    QStringList roots{resources.path()};
    roots << platform::AssetDirectory::standard().roots();
    t.display = platform::DisplayContext(platform::AssetDirectory(roots));
    t.stage.setScreenSize(QSize(960, 640));
    t.skipFirstStartTips();
    t.start();
    const std::uint16_t port = test::freeUdpPort();
    ASSERT_NE(t.skipLoginAndTapTile(INTERFACE_F12016, port), nullptr);
    t.time.advance(2500);

    test::LoopbackPeer game;
    const std::size_t first = stream.size() / 2;
    for (std::size_t i = first; i < first + 40 && i < stream.size(); ++i) {
        const tools::Datagram& d = stream[i];
        ASSERT_TRUE(game.send(port, std::string(reinterpret_cast<const char*>(d.data()), d.size())));
        ASSERT_TRUE(game.settle().empty());
        t.time.advance(50);
        if (i == first) {
            t.time.advance(200); // the hand-over's page turn
            t.app->frame().processSignalFunc(SIGNAL_MAP_PAGE);
            t.time.advance(300);
        }
    }
    ASSERT_EQ(t.current(), "mapPage");
    auto* page = t.sceneAs<analysis::MapPage>("mapPage");
    ASSERT_NE(page, nullptr);
    ASSERT_FALSE(page->mapView().noTrackMap()) << "the recorded map was found";
    platform::DisplayImage* marker = page->marker(1);
    ASSERT_TRUE(marker->isVisible());

    const QImage image = platform::renderToImage(page->view(), QSize(960, 640), t.stage.screenRect(), Qt::black);
    const std::string dir = std::string(VELKOR_REVIEW_DIR) + "/maps";
    QDir().mkpath(QString::fromStdString(dir));
    EXPECT_TRUE(platform::savePng(image, dir + "/recorded_run_960x640.png"));
    // The marker's centre is drawn in the player's green, on the outline.
    const QPointF at = marker->localToContent(marker->boundingRect().center());
    const QColor centre = image.pixelColor(int(at.x()), int(at.y()));
    EXPECT_GT(centre.green(), 150) << at.x() << ", " << at.y();
    EXPECT_LT(centre.red(), 120);
}

} // namespace
} // namespace velkor
