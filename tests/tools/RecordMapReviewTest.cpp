// Review images of recorded maps as the map page's outline view draws them, written to <build>/review/maps/:
// the F1 2016 lap of the rounded rectangle, and the Project CARS 2 lap mirrored by --flip-y.

#include "RecordMapLaps.h"
#include "analysis/TrackMapFixture.h"
#include "platform/Snapshot.h"
#include "tools/recordmap/RecordMapCommand.h"

#include <gtest/gtest.h>

#include <QDir>

#include <fstream>
#include <sstream>

namespace velkor::tools {
namespace {

using testing::RoundedRectangle;

class RecordedMapReview : public analysis::testing::TrackMapTest
{
protected:
    /// Records the stream into the view's resource directory; true on success.
    bool recordInto(const std::vector<Datagram>& stream, std::vector<std::string> args)
    {
        const auto capture = files.root() / "capture.bin";
        const std::vector<std::byte> bytes = testing::captureOf(stream);
        std::ofstream(capture, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        args.insert(args.end(), {"--replay", capture.string(), "--out", files.root().string()});
        std::ostringstream out;
        std::ostringstream err;
        const int code = runRecordMapCommand(args, out, err);
        EXPECT_EQ(code, 0) << err.str();
        return code == 0;
    }

    /// Renders the stage, saves it and checks the outline and the red bar at the line.
    void renderAndCheck(const std::string& file)
    {
        QDir().mkpath(QString::fromStdString(std::string(VELKOR_REVIEW_DIR) + "/maps"));
        const QImage image = platform::renderToImage(*stage, QSize(960, 640), QRectF(-480, -320, 960, 640), Qt::black);
        EXPECT_TRUE(platform::savePng(image, std::string(VELKOR_REVIEW_DIR) + "/maps/" + file));
        const auto pixel = [&](double x, double z) {
            const QPointF p = view.mapLayer()->mapToItem(stage, QPointF(x * view.xSign(), z * view.zSign()));
            return image.pixelColor(int(std::lround(p.x() + 480)), int(std::lround(p.y() + 320)));
        };
        const double lineX = RoundedRectangle::kCentreX;
        const double lineZ = RoundedRectangle::kCentreZ + RoundedRectangle::kHalfHeight;
        EXPECT_EQ(pixel(lineX - 100, lineZ), QColor(Qt::white)) << "the centre line on the straight";
        EXPECT_EQ(pixel(RoundedRectangle::kCentreX, RoundedRectangle::kCentreZ), QColor(Qt::black)) << "the infield";
        // The bar crosses the straight: red beyond the track's edges above and below the line, not along it.
        for (const double dz : {-20.0, 20.0}) {
            EXPECT_GT(pixel(lineX, lineZ + dz).red(), 200) << dz;
            EXPECT_LT(pixel(lineX, lineZ + dz).green(), 60) << dz;
        }
        EXPECT_EQ(pixel(lineX + 25, lineZ + 20), QColor(Qt::black)) << "nothing red along the track";
    }
};

TEST_F(RecordedMapReview, F12016Lap)
{
    ASSERT_TRUE(recordInto(testing::f12016Stream(testing::outPitCleanLaps()), {"--interface", "F12016"}));
    ASSERT_TRUE(load("Melbourne (Australia)", "", 1214.159));
    renderAndCheck("recorded_f12016.png");
}

TEST_F(RecordedMapReview, ProjectCars2LapFlippedVertically)
{
    interfaceCode = INTERFACE_PCARS2;
    ASSERT_TRUE(recordInto(
        testing::pcars2Stream(testing::drive(RoundedRectangle::length() / 2, 2 * RoundedRectangle::length())),
        {"--interface", "PCARS2", "--flip-y"}));
    ASSERT_TRUE(load("Test Oval", "Short", 1214.159));
    EXPECT_EQ(view.zSign(), -1);
    renderAndCheck("recorded_pcars2_flipy.png");
}

} // namespace
} // namespace velkor::tools
