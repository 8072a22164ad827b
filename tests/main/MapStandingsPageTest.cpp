// The standings column on the map page in the assembled app: a 20-car race on a synthetic oval, places changing
// on the stepped clock. Review images of the race with arrows showing go to <build>/review/maps/.

#include "AppHarness.h"

#include "analysis/MapPage.h"
#include "app/Frame.h"
#include "charts/rules/TimingChartRules.h"
#include "model/Constants.h"
#include "model/TelemetryHub.h"
#include "platform/DisplayGroup.h"
#include "platform/DisplaySprite.h"
#include "platform/DisplayText.h"
#include "platform/PictureGroup.h"
#include "platform/Snapshot.h"

#include <QDir>
#include <QFile>
#include <QPainter>

#include <cmath>
#include <functional>
#include <numbers>
#include <string>
#include <vector>

namespace velkor {
namespace {

using analysis::MapPage;
using analysis::MapStandings;
using test::TestApp;

// Builds a race by hand in the telemetry model, then reads the result from the column's row
// objects and from rendered images. start() has to run before the other helpers are used, since it
// writes the track file, starts the app, fills in the cars and sets the page pointer. From there a
// test edits the model through swap() or directly, sends the change with update() and advances the
// clock itself, so arrow fades are checked at chosen moments. One test compares two ways of
// drawing pixel by pixel, and the last two save pictures.
constexpr int kCars = 20;
constexpr double kRadiusX = 700;
constexpr double kRadiusZ = 380;

// Slot i takes entry i - 1. Slot 2's name is longer than the column shows, which the first test
// relies on when it reads the shortened text.
const char* const kNames[kCars] = {"Kimi",     "Marianne Holberg Øst",
                                   "Lewis",    "Sebastian Vettelino",
                                   "Max",      "Daniel",
                                   "Valtteri", "Fernando Alonsoriano",
                                   "Carlos",   "Nico",
                                   "Kevin",    "Romain",
                                   "Esteban",  "Sergio",
                                   "Pierre",   "Brendon",
                                   "Charles",  "Marcus",
                                   "Stoffel",  "Sergey"};

/// An oval circuit of 121 points, closed on its first.
std::string ovalMap()
{
    std::string xs = "[";
    std::string zs = "[";
    // Step 120 is a full turn, so it lands on the point of step 0 and closes the outline. The
    // finish line below sits on that same point, angle 0.
    for (int i = 0; i <= 120; ++i) {
        const double a = 2 * std::numbers::pi * i / 120;
        xs += (i ? "," : "") + std::to_string(kRadiusX * std::cos(a));
        zs += (i ? "," : "") + std::to_string(kRadiusZ * std::sin(a));
    }
    return "{\"map\":{\"x\":" + xs + "],\"z\":" + zs + "]},\"finishLine\":{\"x\":" + std::to_string(kRadiusX) +
           ",\"z\":0,\"rotation\":0}}";
}

class MapStandingsPageTest : public ::testing::Test
{
protected:
    /// The app on a `width` x `height` screen, a running Project CARS 2 race of 20 cars on the oval, the map page
    /// on screen.
    void start(int width = 960, int height = 640)
    {
        // QFile creates no missing directories, so the folder has to exist before the open.
        QDir().mkpath(resources.filePath("maps/pcars2"));
        QFile file(resources.filePath("maps/pcars2/review_oval__3400.vmap"));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(QByteArray::fromStdString(ovalMap()));
        file.close();
        QStringList roots{resources.path()};
        roots << platform::AssetDirectory::standard().roots();
        t.display = platform::DisplayContext(platform::AssetDirectory(roots));
        t.stage.setScreenSize(QSize(width, height));
        t.skipFirstStartTips();
        t.start({"linux", false});
        t.time.advance(300);
        t.app->frame().SetInterface(INTERFACE_PCARS2);
        Telemetry& m = model();
        m.sessionRunning = true;
        m.sessionState = SESSION_RACE;
        m.trackName = "Review Oval";
        m.trackLen = 3400;
        m.numPlayers = kCars;
        m.numLaps = 12;
        m.lap = 6;
        m.timeLeft = -1;
        for (int i = 1; i <= kCars; ++i) {
            PlayerRecord* car = m.player.get(i);
            car->name = kNames[i - 1];
            car->isPlayer = i == 9;
            car->rp = i;
            // Cars 17 to 20 are a lap down.
            car->lap = i < 17 ? 6 : 5;
            car->sector = 2;
            getPlayerTiming(car, car->lap);
            // The gap grows with the slot: car 2 gets 1.7 + 0.246 = 1.946 and car 5 gets 6.8 +
            // 0.615 = 7.415.
            car->deltaLeader = i == 1 ? 0 : 1.7 * (i - 1) + 0.123 * i;
            // 7 and 11 share no factor, so the first eleven cars get eleven different times out of
            // race order. Car 11 is the quickest with 92.5, car 1 has 95.09, and car 12 repeats
            // car 1's time.
            car->bestLapTime = 92.5 + 0.37 * ((i * 7) % 11);
            car->tyreSymbol = i % 3 == 0 ? "M" : "S";
            car->tyreSymbolR = 1;
            car->tyreSymbolG = i % 3 == 0 ? 0.9 : 0.1;
            car->tyreSymbolB = i % 3 == 0 ? 0.1 : 0.1;
        }
        // Overwrites the gaps set in the loop. A negative value counts whole laps behind the
        // leader: car 20's -2 is read back as "+2 laps" in the first test.
        m.player.get(18)->deltaLeader = -1;
        m.player.get(19)->deltaLeader = -1;
        m.player.get(20)->deltaLeader = -2;
        m.player.get(12)->inPits = true;
        placeCars();
        t.scenes.gotoScene("mapPage");
        t.time.advance(300);
        page = t.sceneAs<MapPage>("mapPage");
        ASSERT_NE(page, nullptr);
        t.app->core().triggerModelEvent(EVENT_DATA_INIT);
        update();
    }

    /// Cars along the oval by race position, the leader on the top straight (its pin clear of the edges).
    void placeCars()
    {
        for (int i = 1; i <= kCars; ++i) {
            PlayerRecord* car = model().player.get(i);
            // Position 1 is at -1.3 rad, position 6 at 0, on the finish line, and position 20 at
            // 3.64. The whole field spans 4.94 rad, less than a full turn, so no two cars share a
            // spot.
            const double a = -1.3 + 0.26 * (car->rp - 1);
            car->x = kRadiusX * std::cos(a);
            car->z = kRadiusZ * std::sin(a);
        }
    }

    /// Swaps the race positions of two cars.
    void swap(int slotA, int slotB)
    {
        // The arguments are slots in the player list, not places. The gap moves along with the
        // position, so the gaps stay in race order, and a second call with the same slots undoes
        // the first. Cars are not moved on the map and no event is sent; that is left to
        // placeCars() and update(). The std:: is needed, as a bare swap would name this member.
        std::swap(model().player.get(slotA)->rp, model().player.get(slotB)->rp);
        std::swap(model().player.get(slotA)->deltaLeader, model().player.get(slotB)->deltaLeader);
    }

    Telemetry& model() { return t.app->core().telemetry(); }
    void update() { t.app->core().triggerModelEvent(EVENT_DATA_UPDATE); }
    // Places count from 1. The pointer is dereferenced unchecked, so the place must have a row.
    const MapStandings::Row& row(int position) { return *page->standings().row(position); }

    void write(const std::string& file, const QSize& size)
    {
        const QImage image = platform::renderToImage(page->view(), size, t.stage.screenRect(), Qt::black);
        const std::string dir = std::string(VELKOR_REVIEW_DIR) + "/maps";
        QDir().mkpath(QString::fromStdString(dir));
        EXPECT_TRUE(platform::savePng(image, dir + "/" + file));
    }

    /// Three places changed a moment ago, the arrows at full opacity.
    void writeRace(const QSize& size)
    {
        start(size.width(), size.height());
        // Slots still equal places here. The second pair involves the player, car 9; the third
        // lies two places apart and joins cars on different laps, 6 and 5.
        swap(3, 4);
        swap(9, 8);
        swap(15, 17);
        // Coordinates follow from the race position, so this comes after the swaps and before the
        // update that shows them.
        placeCars();
        update();
        t.time.advance(100);
        ASSERT_DOUBLE_EQ(row(3).arrow->alpha(), 1);
        write("standings_race_" + std::to_string(size.width()) + "x" + std::to_string(size.height()) + ".png", size);
    }

    // Declared before the app so that it is destroyed after it: the temporary folder stays in
    // place for as long as the app exists.
    QTemporaryDir resources;
    TestApp t;
    MapPage* page = nullptr;
};

TEST_F(MapStandingsPageTest, TheColumnFillsInTheRaceAndArrowsOutliveAHide)
{
    start();
    ASSERT_EQ(page->displayMode(), charts::DISPLAY_RACE_GAPLEADER);
    const MapStandings& standings = page->standings();
    EXPECT_EQ(standings.maxVisibleLines(), 24);
    EXPECT_DOUBLE_EQ(standings.boxHeight(), 22 * 20 + 1);
    EXPECT_TRUE(page->sessionText()->isVisible());
    EXPECT_EQ(row(1).time->text(), "Lap 6");
    // The 17 characters kept end just after the second word, so the trailing space is part of the
    // expected text.
    EXPECT_EQ(row(2).name->text(), "Marianne Holberg ");
    EXPECT_EQ(row(20).time->text(), "+2 laps");
    EXPECT_EQ(row(9).name->color(), (platform::Color{0.27, 0.71, 0.04, 1})) << "the player";

    // Car 5 passes the car ahead; the page hides 1000 ms later, the fade still ends on time.
    swap(4, 5);
    update();
    EXPECT_DOUBLE_EQ(row(4).arrow->alpha(), 1);
    EXPECT_EQ(row(4).arrow->frame(), MapStandings::kArrowUpFrame);
    EXPECT_EQ(row(5).arrow->frame(), MapStandings::kArrowDownFrame);
    t.time.advance(1000);
    t.app->frame().processSignalFunc(SIGNAL_VEHICLE_PAGE);
    t.time.advance(300);
    ASSERT_NE(t.current(), "mapPage");
    // 5100 ms after the update the arrow must be partly faded, and 500 ms later gone, though the
    // page left the screen during that time.
    t.time.advance(3800);
    EXPECT_GT(row(4).arrow->alpha(), 0);
    EXPECT_LT(row(4).arrow->alpha(), 1);
    t.time.advance(500);
    EXPECT_DOUBLE_EQ(row(4).arrow->alpha(), 0);

    // While hidden nothing is drawn: a change shows at the next update on screen.
    swap(4, 5);
    update();
    EXPECT_DOUBLE_EQ(row(5).arrow->alpha(), 0);
    t.app->frame().processSignalFunc(SIGNAL_MAP_PAGE);
    t.time.advance(300);
    ASSERT_EQ(t.current(), "mapPage");
    EXPECT_DOUBLE_EQ(row(5).arrow->alpha(), 1) << "the update at show";
}

TEST_F(MapStandingsPageTest, OverTheMovingMapFramesThroughTheLayerShowTheColumnAsAFrameDrawnWhole)
{
    // The static view, where the column lies over the held outline, then the follow view, where the map moves
    // under it on every update: the column is copied from its picture.
    start();
    const auto draw = [this](bool throughLayer) {
        QImage image(960, 640, QImage::Format_ARGB32_Premultiplied);
        // Both ways of drawing start from the same red ground, so an area that only one of them
        // paints counts as different.
        image.fill(Qt::red);
        QPainter painter(&image);
        painter.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform | QPainter::TextAntialiasing);
        if (throughLayer)
            t.stage.render(&painter, QRectF(0, 0, 960, 640), t.stage.screenRect());
        else
            t.stage.graphicsScene().render(&painter, QRectF(0, 0, 960, 640), t.stage.screenRect());
        return image;
    };
    const auto differing = [](const QImage& a, const QImage& b) {
        int n = 0;
        for (int y = 0; y < a.height(); ++y)
            for (int x = 0; x < a.width(); ++x)
                n += a.pixel(x, y) != b.pixel(x, y) ? 1 : 0;
        return n;
    };
    double along = 0;
    const auto step = [&](const std::string& what) {
        // The angle adds up over all calls, so the cars move on by 0.01 rad each time and the map
        // changes even when the column does not.
        along += 0.01;
        for (int i = 1; i <= kCars; ++i) {
            PlayerRecord* car = model().player.get(i);
            const double a = along - 1.3 + 0.26 * (car->rp - 1);
            car->x = kRadiusX * std::cos(a);
            car->z = kRadiusZ * std::sin(a);
        }
        update();
        t.time.advance(20);
        const QImage cached = draw(true);
        EXPECT_EQ(differing(cached, draw(false)), 0) << what;
    };
    // The list runs once per view, so the second round works on the first one's leftovers: the
    // swap and the pit flag flip back, the name gains a second " Jr", and the car count goes from
    // 19 to 18.
    const std::vector<std::pair<std::string, std::function<void()>>> changes{
        {"a gap", [this] { model().player.get(7)->deltaLeader += 0.5; }},
        {"two places swapped", [this] { swap(3, 4); }},
        {"the player's name", [this] { model().player.get(9)->name += " Jr"; }},
        {"a car in the pits", [this] { model().player.get(5)->inPits = !model().player.get(5)->inPits; }},
        {"a car fewer", [this] { model().numPlayers = model().numPlayers - 1; }},
    };
    for (const bool follow : {false, true}) {
        SCOPED_TRACE(follow ? "follow" : "static");
        if (follow)
            page->stepView();
        ASSERT_EQ(page->autoTrack(), follow);
        for (int i = 0; i < 4; ++i)
            step("settling");
        // Read after the settling steps; the three steps that follow move only the cars, so an
        // unchanged count shows that the column's picture was reused.
        const int pictures = page->standings().picture()->pictureCount();
        for (int i = 0; i < 3; ++i)
            step("nothing of the column changes");
        EXPECT_EQ(page->standings().picture()->pictureCount(), pictures);
        for (const auto& [what, change] : changes) {
            change();
            step(what);
            // The second step draws with the column unchanged since the last one, so a picture
            // left stale by the change would show up here.
            step(what + ", an update later");
        }
    }
    // The arrows of the swap fade above the picture.
    t.time.advance(MapStandings::kArrowDelayMs + MapStandings::kArrowFadeMs / 2);
    step("the arrows half faded");
}

TEST_F(MapStandingsPageTest, WritesARaceWithArrowsAt960x640)
{
    writeRace(QSize(960, 640));
}

TEST_F(MapStandingsPageTest, WritesARaceWithArrowsAt1920x1080)
{
    writeRace(QSize(1920, 1080));
}

} // namespace
} // namespace velkor
