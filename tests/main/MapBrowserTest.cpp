// The developer's map browser "testPage" in the assembled app: three synthetic Project CARS 2 maps in a temporary
// resource directory, shown one after another by shows, cog taps and data events. A review image of the first map
// goes to <build>/review/maps/.

#include "AppHarness.h"

#include "analysis/MapBrowserPage.h"
#include "app/ConfigManager.h"
#include "app/Frame.h"
#include "main/PageTable.h"
#include "model/Constants.h"
#include "model/TelemetryHub.h"
#include "platform/DisplayGroup.h"
#include "platform/DisplayImage.h"
#include "platform/DisplayLine.h"
#include "platform/DisplayText.h"
#include "platform/Snapshot.h"
#include "widgets/UIControl_Slider.h"

#include <QDir>
#include <QFile>

#include <cmath>
#include <numbers>

namespace velkor {
namespace {

using analysis::MapBrowserPage;
using test::TestApp;

/// A map file: 91 points round a lobed loop, the last one back on the first; `extra` members after the outline.
std::string loopMap(double rx, double rz, const std::string& extra = "")
{
    std::string xs = "[";
    std::string zs = "[";
    // The angle goes in steps of 4 degrees and i = 90 completes the turn, so the last point falls
    // on the first and the file holds 91 points, the count the first test expects of the outline.
    for (int i = 0; i <= 90; ++i) {
        const double a = 2 * std::numbers::pi * i / 90;
        // Three lobes: the radius swings between 0.85 and 1.15 of the given one. At 90 degrees the
        // sine is -1, so a loop with rz 450 reaches 382.5 there.
        const double r = 1 + 0.15 * std::sin(3 * a);
        xs += (i ? "," : "") + std::to_string(rx * r * std::cos(a));
        zs += (i ? "," : "") + std::to_string(rz * r * std::sin(a));
    }
    // `extra` goes in behind the closed "map" object, so a text that is not empty must begin with
    // its own comma.
    return "{\"map\":{\"x\":" + xs + "],\"z\":" + zs + "]}" + extra + "}";
}

// A "joker" member for loopMap()'s `extra`, its leading comma included: an open arc of 13 points
// from 36 to 144 degrees. The factor 1.35 carries it outside the loop; at 90 degrees it is at
// 607.5 for rz 450, where the loop is at 382.5.
std::string jokerOf(double rx, double rz)
{
    std::string xs = "[";
    std::string zs = "[";
    for (int i = 0; i <= 12; ++i) {
        const double a = std::numbers::pi * (0.2 + 0.6 * i / 12);
        xs += (i ? "," : "") + std::to_string(rx * std::cos(a));
        zs += (i ? "," : "") + std::to_string(rz * 1.35 * std::sin(a));
    }
    return ",\"joker\":{\"map\":{\"x\":" + xs + "],\"z\":" + zs + "]}}";
}

// The middle of an object in content coordinates, as t.tap() takes them; the bounding rectangle
// itself is in the object's own coordinates.
QPointF centre(platform::DisplayObject* object)
{
    return object->localToContent(object->boundingRect().center());
}

// A test writes its map files, then calls start(), then show(). The files must be in place before
// show(), because the page is created there and its folder is listed then.
class MapBrowserTest : public ::testing::Test
{
protected:
    /// Writes `files` (name, text) into the resource folder "maps/pcars2/".
    void writeMaps(const std::vector<std::pair<std::string, std::string>>& files)
    {
        QDir().mkpath(resources.filePath("maps/pcars2"));
        for (const auto& [name, text] : files) {
            QFile file(resources.filePath(QString::fromStdString("maps/pcars2/" + name)));
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            file.write(QByteArray::fromStdString(text));
        }
    }

    /// The three fixtures, listed as "East Loop.vmap", "north_oval.vmap", "west_kidney.vmap"; a text file between.
    void writeThree()
    {
        // The files are written in another order than they are listed in, so the expected order
        // has to come from the listing. The widths differ too (12, none, 20), which lets a stroke
        // width tell which file was read.
        writeMaps({{"north_oval.vmap", loopMap(600, 300, ",\"options\":{\"trackWidth\":12}")},
                   {"readme.txt", "not a map"},
                   {"west_kidney.vmap", loopMap(300, 500)},
                   {"East Loop.vmap",
                    loopMap(900, 450,
                            jokerOf(900, 450) + ",\"options\":{\"trackWidth\":20},\"finishLine\":{\"x\":900,"
                                                "\"z\":0,\"rotation\":0}")}});
    }

    void start(const std::string& platformName = "linux")
    {
        // The temporary directory goes in front of the standard roots, which stay in the list so
        // that the app still finds its own pictures. The display context is replaced before
        // t.start() builds the app on it.
        QStringList roots{resources.path()};
        roots << platform::AssetDirectory::standard().roots();
        t.display = platform::DisplayContext(platform::AssetDirectory(roots));
        t.stage.setScreenSize(QSize(960, 640));
        t.skipFirstStartTips();
        t.start({platformName, false});
        t.time.advance(300);
        t.app->frame().SetInterface(INTERFACE_PCARS2);
        Telemetry& m = model();
        // No fixture is named after this track: the browser has to go by the listing and not by
        // the track in the telemetry.
        m.trackName = "Some Other Track";
        m.trackVar = "GP";
        m.trackLen = 4000;
        m.numPlayers = 12;
        m.sessionState = SESSION_RACE;
        for (int i = 1; i <= 12; ++i) {
            PlayerRecord* car = m.player.get(i);
            car->name = "Driver " + std::to_string(i);
            car->rp = i;
            car->isPlayer = i == 4;
            car->lap = 2;
            getPlayerTiming(car, 2);
        }
    }

    /// Loads the browser by its name and lets the show finish.
    MapBrowserPage* show()
    {
        t.scenes.gotoScene("testPage");
        t.time.advance(300);
        // EXPECT and not ASSERT, since GoogleTest's ASSERT macros need a function that returns
        // void. The callers check the returned pointer themselves.
        EXPECT_EQ(t.current(), "testPage");
        return t.sceneAs<MapBrowserPage>("testPage");
    }

    void leave()
    {
        t.scenes.gotoScene("mainmenuPage");
        t.time.advance(300);
    }

    Telemetry& model() { return t.app->core().telemetry(); }

    // Declared before `t` and so destroyed after it: the directory outlives the app that reads
    // from it.
    QTemporaryDir resources;
    TestApp t;
};

// Each load moves on by one file: the show draws East Loop, the first tap north_oval, the second
// show west_kidney, and the next tap finds nothing left.
TEST_F(MapBrowserTest, ShowsTheListedFilesOneAfterAnotherThenNoMap)
{
    writeThree();
    start();
    EXPECT_EQ(t.scenes.scene("testPage"), nullptr) << "not pre-loaded";
    EXPECT_EQ(pageRow("testPage"), nullptr) << "in no page list";
    MapBrowserPage* page = show();
    ASSERT_NE(page, nullptr);
    for (const char* name : {"East Loop.vmap", "north_oval.vmap", "west_kidney.vmap"})
        EXPECT_EQ(t.log.count(std::string("Found file: ") + name), 1) << name;
    EXPECT_FALSE(t.log.contains("Found file: readme.txt"));

    // No session runs: the show draws the first file, read under its name as listed.
    EXPECT_EQ(page->shownFile(), "East Loop.vmap");
    EXPECT_FALSE(page->mapView().noTrackMap());
    EXPECT_EQ(page->mapView().caption()->text(), "");
    EXPECT_TRUE(page->mapView().identity() == mapfiles::TrackIdentity{}) << "the browser keeps no identity";
    ASSERT_NE(page->outline(), nullptr);
    ASSERT_NE(page->jokerLine(), nullptr);
    EXPECT_DOUBLE_EQ(page->outline()->strokeWidth(), 20);
    EXPECT_DOUBLE_EQ(page->jokerLine()->strokeWidth(), 16);
    EXPECT_EQ(page->outline()->points().size(), 91u) << "a Project CARS 2 outline is not closed";
    EXPECT_EQ(page->mapView().outlineBorder(), nullptr) << "one line in place of border and centre";
    // The joker line goes in below the outline, at index 0. A map without one leaves no gap: the
    // outline of the next file is at index 0 itself.
    platform::DisplayGroup* layer = page->mapLayer();
    EXPECT_EQ(layer->indexOf(page->jokerLine()), 0);
    EXPECT_EQ(layer->indexOf(page->outline()), 1);
    EXPECT_TRUE(page->mapView().finishBar()->isVisible());

    // Each cog tap draws the next file, and opens no options.
    t.tap(centre(page->cog()));
    EXPECT_EQ(t.scenes.overlayName(), "");
    EXPECT_EQ(page->shownFile(), "north_oval.vmap");
    EXPECT_EQ(page->jokerLine(), nullptr);
    EXPECT_DOUBLE_EQ(page->outline()->strokeWidth(), 12);
    EXPECT_EQ(layer->indexOf(page->outline()), 0);

    // Leaving and coming back moves on by one file.
    leave();
    // The page object survives leaving, and with it the place in the list; a page built anew would
    // start again at East Loop.vmap.
    ASSERT_EQ(show(), page);
    EXPECT_EQ(page->shownFile(), "west_kidney.vmap");
    // This fixture has no "options", so 16 is the width used when a map gives no "trackWidth".
    EXPECT_DOUBLE_EQ(page->outline()->strokeWidth(), 16);

    // The fourth load: no map, the picture at the centre, the slider hidden.
    t.tap(centre(page->cog()));
    EXPECT_TRUE(page->mapView().noTrackMap());
    EXPECT_EQ(page->outline(), nullptr);
    EXPECT_TRUE(page->mapView().noMapPicture()->isVisible());
    EXPECT_DOUBLE_EQ(page->zoomSlider()->x(), page->sliderHiddenX());
    // Past the end the browser stays without a map; it does not go round to the first file.
    t.tap(centre(page->cog()));
    EXPECT_TRUE(page->mapView().noTrackMap());
}

TEST_F(MapBrowserTest, WithASessionRunningAShowUsesTwoFilesAndEachUpdateOneMore)
{
    writeThree();
    start();
    // Set before show(), because the update during the show already looks at it. That update takes
    // East Loop.vmap and the load after it north_oval.vmap, so the first file is gone before the
    // test can see it.
    model().sessionRunning = true;
    MapBrowserPage* page = show();
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->shownFile(), "north_oval.vmap") << "the update at show \"will\", then the load at \"did\"";
    EXPECT_EQ(page->standings().carCount(), 12) << "the standings and the gates are the map page's";
    t.app->core().triggerModelEvent(EVENT_DATA_UPDATE);
    EXPECT_EQ(page->shownFile(), "west_kidney.vmap");
    // An init event counts as a load just as an update does. It is the fourth here, with the three
    // files used up and the list empty.
    t.app->core().triggerModelEvent(EVENT_DATA_INIT);
    EXPECT_TRUE(page->mapView().noTrackMap());
    EXPECT_TRUE(page->mapList().empty());

    // The settings are the map page's: a step of the view here is the map page's view.
    t.app->core().triggerSignalCallbacks(SIGNAL_NEXT_LAYOUT);
    EXPECT_TRUE(isOn(t.app->config().getToggle("useAutoTrack")));
}

TEST_F(MapBrowserTest, DataEventsOfAGameWithoutMapsLoadNothing)
{
    writeThree();
    start();
    model().sessionRunning = true;
    // Changed after start() and before the show. The session runs as in the test above, yet the
    // update at the show takes no file, so the show's own load still gets the first one, from the
    // Project CARS 2 folder.
    t.app->frame().SetInterface(INTERFACE_R3E);
    MapBrowserPage* page = show();
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->shownFile(), "East Loop.vmap") << "only the show loads";
    t.app->core().triggerModelEvent(EVENT_DATA_UPDATE);
    t.app->core().triggerModelEvent(EVENT_DATA_INIT);
    EXPECT_EQ(page->shownFile(), "East Loop.vmap");
}

TEST_F(MapBrowserTest, AFolderWithoutMapsOrNoFolderShowsNoMapFromTheStart)
{
    // The second name contains ".vmap" but does not end in it, so it must not be listed. The log
    // check below leaves out the file name and thereby covers both files.
    writeMaps({{"notes.txt", "x"}, {"old.vmap.bak", "{}"}});
    start("android");
    MapBrowserPage* page = show();
    ASSERT_NE(page, nullptr);
    EXPECT_TRUE(page->mapList().empty());
    EXPECT_TRUE(page->mapView().noTrackMap());
    EXPECT_TRUE(page->mapView().noMapPicture()->isVisible());
    EXPECT_TRUE(page->sliderEnabled()) << "the slider works on every platform here";
    EXPECT_FALSE(t.log.contains("Found file:"));
}

TEST_F(MapBrowserTest, AMissingFolderCountsAsEmptyWithALogLine)
{
    // No fixture is written, so the temporary directory has no maps folder at all. The result on
    // screen is that of an empty folder; the log line tells the two apart.
    start();
    MapBrowserPage* page = show();
    ASSERT_NE(page, nullptr);
    EXPECT_TRUE(page->mapView().noTrackMap());
    EXPECT_TRUE(t.log.contains("Could not list the map folder maps/pcars2/"));
}

TEST_F(MapBrowserTest, OnAPhoneTheSliderSlidesInAtALoadWithAMap)
{
    writeThree();
    start("android");
    MapBrowserPage* page = show();
    ASSERT_NE(page, nullptr);
    EXPECT_TRUE(page->sliderEnabled());
    t.time.advance(600);
    EXPECT_DOUBLE_EQ(page->zoomSlider()->x(), page->sliderShownX());
    EXPECT_TRUE(page->zoomSlider()->isVisible());
    // With the 300 ms in show() and the 600 ms above, 5900 ms have gone by since the show began:
    // enough for the 5000 ms and the slide out after them.
    t.time.advance(5000);
    EXPECT_DOUBLE_EQ(page->zoomSlider()->x(), page->sliderHiddenX()) << "out after its 5000 ms";
}

TEST_F(MapBrowserTest, WritesTheFirstFixtureAt960x640)
{
    writeThree();
    start();
    MapBrowserPage* page = show();
    ASSERT_NE(page, nullptr);
    ASSERT_EQ(page->shownFile(), "East Loop.vmap");
    t.time.advance(600); // the slider's slide after the load
    const QImage image = platform::renderToImage(page->view(), QSize(960, 640), t.stage.screenRect(), Qt::black);
    const std::string dir = std::string(VELKOR_REVIEW_DIR) + "/maps";
    QDir().mkpath(QString::fromStdString(dir));
    EXPECT_TRUE(platform::savePng(image, dir + "/browser_east_loop_960x640.png"));
    // The outline is drawn in its stroke image's white at the top of the loop.
    const QPointF at = page->outline()->localToContent(page->outline()->points()[22]);
    const QColor c = image.pixelColor(int(at.x()), int(at.y()));
    EXPECT_GT(c.red(), 150);
    EXPECT_GT(c.blue(), 150);
}

} // namespace
} // namespace velkor
