// Review images of synthetic maps on a 960 x 640 stage, written to <build>/review/maps/: an oval, a kidney
// mirrored by flipY, an oval with a joker lap outside it and a broken file (the no-map picture).

#include "TrackMapFixture.h"

#include "platform/DisplayImage.h"
#include "platform/Snapshot.h"

#include <QDir>

namespace velkor::analysis::testing {
namespace {

std::string reviewDir()
{
#ifdef VELKOR_REVIEW_DIR
    const std::string dir = std::string(VELKOR_REVIEW_DIR) + "/maps";
#else
    const std::string dir = "review/maps";
#endif
    QDir().mkpath(QString::fromStdString(dir));
    return dir;
}

/// A kidney: an oval pushed in on its lower side, so a vertical mirror shows.
std::vector<mapfiles::MapPoint> kidney(int n)
{
    std::vector<mapfiles::MapPoint> points = ellipse(n, 0, 0, 900, 420);
    for (auto& p : points) {
        if (p.z > 0)
            p.z -= 320 * std::exp(-(p.x * p.x) / (2 * 250.0 * 250.0));
    }
    return points;
}

class TrackMapReview : public TrackMapTest
{
protected:
    /// Renders the stage (both layers) and checks a few pixels.
    QImage render(const std::string& file)
    {
        const QImage image = platform::renderToImage(*stage, QSize(960, 640), QRectF(-480, -320, 960, 640), Qt::black);
        EXPECT_TRUE(platform::savePng(image, reviewDir() + "/" + file));
        return image;
    }

    /// The image pixel at map-layer point (x, z).
    QColor at(const QImage& image, platform::DisplayGroup* layer, double x, double z) const
    {
        const QPointF p = layer->mapToItem(stage, QPointF(x, z));
        return image.pixelColor(int(std::lround(p.x() + 480)), int(std::lround(p.y() + 320)));
    }
};

TEST_F(TrackMapReview, Oval)
{
    writeF1("review_oval.vmap",
            mapFile(withLeadIn(ellipse(240, 0, 0, 1000, 500)), ",\"finishLine\":{\"x\":1000,\"z\":0,\"rotation\":90}"));
    ASSERT_TRUE(load("Review Oval", "", 4844));
    const QImage image = render("oval.png");
    EXPECT_EQ(at(image, view.mapLayer(), 0, -500), QColor(Qt::white)); // the centre line at the top
    EXPECT_EQ(at(image, view.mapLayer(), 0, 0), QColor(Qt::black));    // the infield
    EXPECT_GT(at(image, view.mapLayer(), 1000, 0).red(), 200);         // the red bar on the right
    EXPECT_LT(at(image, view.mapLayer(), 1000, 0).green(), 60);
}

TEST_F(TrackMapReview, FlipY)
{
    writeF1("review_flip.vmap",
            mapFile(withLeadIn(kidney(240)), ",\"options\":{\"flipY\":true,\"trackWidth\":24},"
                                             "\"finishLine\":{\"x\":-600,\"z\":300,\"rotation\":30}"));
    ASSERT_TRUE(load("Review Flip", "", 3900));
    const QImage image = render("flipy.png");
    // Mirrored: the dent of the kidney's lower side now points down from the top.
    const auto points = kidney(240);
    const auto dent = points[60]; // the lowest point on the file's lower side, pushed in
    EXPECT_EQ(at(image, view.mapLayer(), dent.x, -dent.z), QColor(Qt::white));
    EXPECT_GT(at(image, view.mapLayer(), -600, -300).red(), 200);
}

TEST_F(TrackMapReview, JokerLap)
{
    auto outline = ellipse(200, 0, 0, 700, 350);
    std::vector<mapfiles::MapPoint> joker;
    for (int i = 0; i <= 40; ++i) {
        const double a = std::numbers::pi * (0.25 + 0.5 * i / 40.0);
        joker.push_back({700 * std::cos(a), 350 * std::sin(a) + 250 * std::sin(std::numbers::pi * i / 40.0)});
    }
    writeF1("review_joker.vmap",
            mapFile(withLeadIn(outline), jokerMember(joker) + ",\"finishLine\":{\"x\":-700,\"z\":0,"
                                                              "\"rotation\":90}"));
    ASSERT_TRUE(load("Review Joker", "Rallycross", 1450));
    const QImage image = render("joker.png");
    const QColor violet = at(image, view.mapLayer(), joker[20].x, joker[20].z);
    EXPECT_GT(violet.blue(), 200);
    EXPECT_LT(violet.red(), 190);
}

TEST_F(TrackMapReview, BrokenFile)
{
    writeF1("review_broken.vmap", mapfiles::testing::mapText("[0,1,2]", "[0,1]"));
    ASSERT_TRUE(load("Review Broken", "", 2000));
    ASSERT_TRUE(view.noTrackMap());
    const QImage image = render("broken.png");
    EXPECT_NE(image.pixelColor(480, 320), QColor(Qt::black)); // the no-map picture at the stage centre
}

} // namespace
} // namespace velkor::analysis::testing
