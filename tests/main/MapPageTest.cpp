// The track map page in the assembled app: a synthetic oval map in a temporary resource directory, 20 cars on
// it, the stepped clock. Review images of the three views go to <build>/review/maps/.

#include "AppHarness.h"

#include "analysis/MapPage.h"
#include "app/ConfigManager.h"
#include "app/CursorAutoHide.h"
#include "app/DataProcessor.h"
#include "app/Frame.h"
#include "model/Constants.h"
#include "model/TelemetryHub.h"
#include "platform/DisplayGroup.h"
#include "platform/DisplayImage.h"
#include "platform/DisplaySprite.h"
#include "platform/DisplayText.h"
#include "platform/InputEvents.h"
#include "platform/Snapshot.h"
#include "widgets/UIControl_Slider.h"

#include <QDir>
#include <QFile>

#include <cmath>
#include <filesystem>
#include <numbers>

namespace velkor {
namespace {

using analysis::MapPage;
using test::TestApp;

// The half axes serve both the map file and placeCars(), which is what puts the cars on the
// outline. Changing them in one place alone would move the cars off it.
constexpr double kRadiusX = 400;
constexpr double kRadiusZ = 250;
constexpr int kCars = 20;

/// The oval's map file: 120 points round an ellipse, with `extra` members.
std::string ovalMap(const std::string& extra = "")
{
    std::string xs = "[";
    std::string zs = "[";
    // Steps of 3 degrees, the last point at 357: unlike a loop whose last point repeats the first,
    // this outline is left open in the file.
    for (int i = 0; i < 120; ++i) {
        const double a = 2 * std::numbers::pi * i / 120;
        xs += (i ? "," : "") + std::to_string(kRadiusX * std::cos(a));
        zs += (i ? "," : "") + std::to_string(kRadiusZ * std::sin(a));
    }
    return "{\"map\":{\"x\":" + xs + "],\"z\":" + zs + "]}" + extra + "}";
}

// The middle of an object in content coordinates, for taps on the page's buttons wherever the
// layout puts them.
QPointF centre(platform::DisplayObject* object)
{
    return object->localToContent(object->boundingRect().center());
}

// start() brings the app up to a map page in a running session; a test then changes the telemetry
// through model() and calls update() to have the page take it over. Changing the model alone moves
// nothing on the page.
class MapPageTest : public ::testing::Test
{
protected:
    /// Starts the app on `platformName` with `settings`, a running F1 2016 session on the oval (or a track
    /// without a map file) and the map page on screen.
    void start(const std::string& platformName = "linux", nlohmann::json settings = nlohmann::json::object(),
               bool withMap = true, const std::string& mapExtra = "")
    {
        if (withMap) {
            QDir().mkpath(resources.filePath("maps/f12016"));
            // The file is found for the track name "Oval" set below, so the two belong together.
            // Without the file the same track counts as one that has no map.
            QFile file(resources.filePath("maps/f12016/oval.vmap"));
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            file.write(QByteArray::fromStdString(ovalMap(mapExtra)));
        }
        QStringList roots{resources.path()};
        roots << platform::AssetDirectory::standard().roots();
        t.display = platform::DisplayContext(platform::AssetDirectory(roots));
        t.stage.setScreenSize(QSize(960, 640));
        // `settings` is a copy, so these flags can be added to what the test asked for. They are
        // stored together before t.start(), as the app must find them when it starts.
        settings["notify_SwipeLiteHud"] = true;
        settings["notify_SwipeRacePage"] = true;
        settings["notify_ShiftBeep"] = true;
        settings["notify_WinAvailable"] = true;
        t.storeSettings(settings);
        t.start({platformName, false});
        t.time.advance(300);
        t.app->frame().SetInterface(INTERFACE_F12016);
        Telemetry& m = model();
        m.sessionRunning = true;
        m.sessionState = SESSION_RACE;
        m.trackName = "Oval";
        m.trackLen = 2000;
        m.numPlayers = kCars;
        m.numLaps = 10;
        m.lap = 3;
        // The cars get their places before the page is shown, since the show itself runs an
        // update.
        placeCars(0);
        t.scenes.gotoScene("mapPage");
        t.time.advance(300);
        page = t.sceneAs<MapPage>("mapPage");
        ASSERT_NE(page, nullptr);
        ASSERT_EQ(t.current(), "mapPage");
        // The init event sets the session's name and the display mode, the update after it the
        // texts and positions that build on them.
        t.app->core().triggerModelEvent(EVENT_DATA_INIT);
        update();
    }

    Telemetry& model() { return t.app->core().telemetry(); }
    ConfigManager& config() { return t.app->config(); }

    /// Cars spread round the oval from angle `start`, the player in place 3; race positions in slot order.
    void placeCars(double start, int playerSlot = 3)
    {
        for (int i = 1; i <= kCars; ++i) {
            PlayerRecord* car = model().player.get(i);
            // The cars take up 0.6 of the lap, 10.8 degrees apart: with `start` 0, car 1 is at 0
            // degrees, the player in slot 3 at 21.6 and car 20 at 205.2. The gap keeps the last
            // car well away from the first.
            const double a = start + 2 * std::numbers::pi * (i - 1) / kCars * 0.6;
            car->x = kRadiusX * std::cos(a);
            car->z = kRadiusZ * std::sin(a);
            // Written for all the slots, so a second call with another `playerSlot` also takes the
            // mark off the former player.
            car->isPlayer = i == playerSlot;
            car->name = i == playerSlot ? "Kimi" : "Car " + std::to_string(i);
            car->rp = i;
        }
    }

    void update() { t.app->core().triggerModelEvent(EVENT_DATA_UPDATE); }
    bool stored(const std::string& name) { return isOn(config().getToggle(name)); }
    // Two fingers on a level line: the first rests at x = 300, the second moves from `from` to
    // `to` points beside it. The zoom changes by to / from, so pinch(100, 150) enlarges by 1.5.
    void pinch(double from, double to)
    {
        t.input.touch(platform::TouchPhase::Began, 1, {300, 300});
        t.input.touch(platform::TouchPhase::Began, 2, {300 + from, 300});
        t.input.touch(platform::TouchPhase::Moved, 2, {300 + to, 300});
        t.input.touch(platform::TouchPhase::Ended, 2, {300 + to, 300});
        t.input.touch(platform::TouchPhase::Ended, 1, {300, 300});
    }

    // Declared before `t` so that the app is gone before its resource directory is removed.
    QTemporaryDir resources;
    TestApp t;
    // Null until start() has shown the page.
    MapPage* page = nullptr;
};

TEST_F(MapPageTest, FirstStartIsStaticAndTheButtonStepsThroughTheViewsStoringThem)
{
    start();
    EXPECT_FALSE(page->autoTrack());
    EXPECT_EQ(page->tracker()->frame(), 1);
    EXPECT_TRUE(page->tracker()->isVisible());
    EXPECT_DOUBLE_EQ(page->pzScale(), 1);
    EXPECT_TRUE(page->dynamicScaling());
    // The scale at which the static view shows the map. It is taken from the page, as it depends
    // on the map's size, and compared again after the round through the views.
    const double fit = page->mapView().fitScale();
    EXPECT_DOUBLE_EQ(page->mapLayer()->xScale(), fit);

    t.tap(centre(page->tracker()));
    EXPECT_EQ(t.current(), "mapPage") << "a tap on the button does not turn the page";
    EXPECT_EQ(page->tracker()->frame(), 2);
    EXPECT_TRUE(stored("useAutoTrack"));
    EXPECT_FALSE(stored("useAutoOrientation"));
    EXPECT_DOUBLE_EQ(page->pzScale(), fit) << "\"PinchZoomScale\" defaults to the fit";

    // Changed between two taps: the step to the next view reads the stored zoom again, so 1.5
    // replaces the fit of the view before.
    config().setValue(keys::PinchZoomScale, 1.5);
    t.tap(centre(page->tracker()));
    EXPECT_EQ(page->tracker()->frame(), 3);
    EXPECT_TRUE(stored("useAutoTrack"));
    EXPECT_TRUE(stored("useAutoOrientation"));
    EXPECT_DOUBLE_EQ(page->pzScale(), 1.5);

    // The third tap closes the round from frame 3 to frame 1. Both settings go off together, and
    // the turn and the zoom of the following views must be undone, or the static map would stay
    // askew.
    t.tap(centre(page->tracker()));
    EXPECT_EQ(page->tracker()->frame(), 1);
    EXPECT_FALSE(stored("useAutoTrack"));
    EXPECT_FALSE(stored("useAutoOrientation"));
    EXPECT_DOUBLE_EQ(page->mapTopLayer()->rotation(), 0);
    EXPECT_DOUBLE_EQ(page->mapLayer()->xScale(), fit);

    // The cog opens the options on the map settings.
    t.tap(centre(page->cog()));
    EXPECT_EQ(t.scenes.overlayName(), "loadingOptionsPage");
    t.time.advance(100);
    ASSERT_NE(t.scenes.overlay(), nullptr);
    EXPECT_EQ(t.scenes.overlay()->params(), (nlohmann::json{{"page", PAGE_MAP}}));
}

TEST_F(MapPageTest, FollowAndRotatePutThePlayerAtTheCentreWithUprightPins)
{
    start("linux", {{"useAutoTrack", true}, {"useAutoOrientation", true}, {"PinchZoomScale", 2}});
    EXPECT_EQ(page->tracker()->frame(), 3);
    EXPECT_DOUBLE_EQ(page->pzScale(), 2);
    Telemetry& m = model();
    // The speed decides the zoom while auto zoom is on: the layer is at 3 although the stored
    // pinch zoom is 2.
    m.speed = 176;
    m.orientation = 30;
    update();
    const PlayerRecord* me = m.player.get(3);
    EXPECT_DOUBLE_EQ(page->mapLayer()->xScale(), 3) << "auto zoom at 176 km/h";
    // The layer is moved against the player's scaled position, which brings the player to the
    // centre. Slot 3 is at 21.6 degrees, x about 371.9 and z about 92.0, so with both signs 1 the
    // layer goes to about -1115.7 and -276.1.
    EXPECT_NEAR(page->mapLayer()->x(), -me->x * page->mapView().xSign() * 3, 1e-9);
    EXPECT_NEAR(page->mapLayer()->y(), -me->z * page->mapView().zSign() * 3, 1e-9);
    const double rotation = 30 + (page->mapView().zSign() == -1 ? 180 : 0);
    EXPECT_DOUBLE_EQ(page->mapTopLayer()->rotation(), rotation);
    // The pin turns with the layer it is on, so it needs the opposite angle to stay upright.
    EXPECT_DOUBLE_EQ(page->playerPin()->rotation(), -rotation);
    EXPECT_TRUE(page->playerPin()->isVisible());
    EXPECT_EQ(page->playerCaption()->text(), "Kimi");
    // Markers are placed in map units, without the zoom; the scale of the map layer is applied on
    // top of that.
    EXPECT_DOUBLE_EQ(page->marker(3)->x(), me->x * page->mapView().xSign());
    for (int i = 1; i <= MapPage::kMarkers; ++i)
        ASSERT_EQ(page->marker(i)->isVisible(), i <= kCars) << i;
    // The leader (place 1, not the player) has its pin.
    EXPECT_TRUE(page->leaderPin()->isVisible());
    EXPECT_DOUBLE_EQ(page->leaderPin()->x(), page->marker(1)->x());
    EXPECT_EQ(page->sessionText()->text(), "RACE Lap 3 / 10");

    // When the player leads, the leader pin hides; a running-order entry of 0 places car i at marker i.
    m.player.get(1)->rp = 3;
    m.player.get(3)->rp = 1;
    m.raceOrder.set(5, 0);
    update();
    EXPECT_FALSE(page->leaderPin()->isVisible());
    EXPECT_DOUBLE_EQ(page->marker(5)->x(), m.player.get(5)->x * page->mapView().xSign());
}

TEST_F(MapPageTest, AFlippedMapTurnsByTheHeadingPlus180AndTheSecondaryButtonStepsTheView)
{
    start("linux", {{"useAutoTrack", true}, {"useAutoOrientation", true}}, true, ",\"options\":{\"flipY\":true}");
    ASSERT_EQ(page->mapView().zSign(), -1);
    model().orientation = 30;
    update();
    EXPECT_DOUBLE_EQ(page->mapTopLayer()->rotation(), 210);
    EXPECT_DOUBLE_EQ(page->playerPin()->rotation(), -210);
    // The minus of the centring and the minus of the flipped axis cancel out, which leaves z times
    // the scale with a plus sign.
    EXPECT_NEAR(page->mapLayer()->y(), model().player.get(3)->z * page->mapLayer()->xScale(), 1e-9);

    // The secondary button's release after its press steps the view; a move with it up does nothing more.
    platform::MouseEvent press;
    press.type = platform::MouseEventType::Down;
    press.secondaryDown = true;
    t.input.mouse(press);
    EXPECT_EQ(page->tracker()->frame(), 3);
    // `secondaryDown` is left unset here: the step comes from the button going from down to up.
    // From frame 3 the next view is the static one, frame 1.
    platform::MouseEvent release;
    release.type = platform::MouseEventType::Up;
    t.input.mouse(release);
    EXPECT_EQ(page->tracker()->frame(), 1);
    EXPECT_FALSE(stored("useAutoTrack"));
    EXPECT_DOUBLE_EQ(page->mapTopLayer()->rotation(), 0);
    platform::MouseEvent move;
    t.input.mouse(move);
    EXPECT_EQ(page->tracker()->frame(), 1);
}

TEST_F(MapPageTest, SessionTextsAndTheOneCarRace)
{
    start();
    Telemetry& m = model();
    // A time left of 725 s gives 12:05, and -1 switches to the laps. Lap 11 of 10 is past the end,
    // hence "Finished"; with 0 laps there is no total to show. Each row sets the four values, so
    // nothing carries over from the row before.
    const struct
    {
        int state;
        double timeLeft;
        int numLaps;
        int lap;
        const char* text;
    } cases[] = {
        {SESSION_PRACTICE, 725, 0, 2, "PRACTICE 12:05"},
        {SESSION_RACE, -1, 10, 3, "RACE Lap 3 / 10"},
        {SESSION_RACE, -1, 10, 11, "RACE Finished"},
        {SESSION_TIME_ATTACK, -1, 0, 4, "TIME Lap 4"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        m.sessionState = c.state;
        m.timeLeft = c.timeLeft;
        m.numLaps = c.numLaps;
        m.lap = c.lap;
        // The name in front comes from the init event and the time or lap behind it from the
        // update, so a new session state needs both.
        t.app->core().triggerModelEvent(EVENT_DATA_INIT);
        update();
        EXPECT_EQ(page->sessionText()->text(), c.text);
    }
    // DataInit reaches the page while it is hidden; DataUpdate does not.
    t.app->frame().processSignalFunc(SIGNAL_VEHICLE_PAGE);
    t.time.advance(300);
    m.sessionState = SESSION_QUALIFY;
    t.app->core().triggerModelEvent(EVENT_DATA_INIT);
    EXPECT_EQ(page->sessionName(), "QUALIFYING");
    update();
    // The last row's text is still there: the hidden page took the new session name from the init
    // event but did not redraw its text.
    EXPECT_EQ(page->sessionText()->text(), "TIME Lap 4");
    t.app->frame().processSignalFunc(SIGNAL_MAP_PAGE);
    t.time.advance(300);
    ASSERT_EQ(t.current(), "mapPage");
    EXPECT_EQ(page->sessionText()->text(), "QUALIFYING Lap 4") << "the update at show";

    // A race of one car keeps the best-lap mode, and that car (the player) counts as the leader.
    m.sessionState = SESSION_RACE;
    // placeCars() still fills 20 slots, so marker 2 is hidden by the player count and not for want
    // of a car. Place 3 for the lone player shows that the leader is not found by place here.
    m.numPlayers = 1;
    placeCars(0, 1);
    m.player.get(1)->rp = 3;
    t.app->core().triggerModelEvent(EVENT_DATA_INIT);
    EXPECT_EQ(page->displayMode(), 0);
    update();
    EXPECT_FALSE(page->leaderPin()->isVisible());
    EXPECT_FALSE(page->marker(2)->isVisible());
    m.numPlayers = 20;
    t.app->core().triggerModelEvent(EVENT_DATA_INIT);
    EXPECT_EQ(page->displayMode(), 2);
    m.numPlayers = 500; // held to 64
    t.app->core().triggerModelEvent(EVENT_DATA_INIT);
    update();
    EXPECT_TRUE(page->marker(64)->isVisible());
}

TEST_F(MapPageTest, WithoutAMapNothingOfTheCarsShowsYetTheSignalStepsTheView)
{
    // Started without the map file. The views can still be stepped by signal, although the button
    // for them is hidden.
    start("linux", nlohmann::json::object(), false);
    update();
    EXPECT_TRUE(page->mapView().noTrackMap());
    EXPECT_FALSE(page->tracker()->isVisible());
    EXPECT_FALSE(page->playerPin()->isVisible());
    EXPECT_FALSE(page->leaderPin()->isVisible());
    for (int i = 1; i <= MapPage::kMarkers; ++i)
        ASSERT_FALSE(page->marker(i)->isVisible()) << i;
    EXPECT_DOUBLE_EQ(page->mapTopLayer()->rotation(), 0);
    t.app->core().triggerSignalCallbacks(SIGNAL_NEXT_LAYOUT);
    EXPECT_TRUE(stored("useAutoTrack"));
    EXPECT_EQ(page->tracker()->frame(), 2);
    // Both layout signals step forward: this one goes on from follow to follow with rotation, not
    // back to the static view.
    t.app->core().triggerSignalCallbacks(SIGNAL_PREV_LAYOUT);
    EXPECT_TRUE(stored("useAutoOrientation"));
    // No map, no slider: a mouse move does not bring it.
    EXPECT_DOUBLE_EQ(page->zoomSlider()->x(), page->sliderHiddenX());
    page->onShowMouseCursor();
    t.time.advance(600);
    EXPECT_DOUBLE_EQ(page->zoomSlider()->x(), page->sliderHiddenX());
}

TEST_F(MapPageTest, APinchInTheStaticViewFollowsUnstoredAndIsSavedAfterASecondOrAtHide)
{
    start();
    const double fit = page->mapLayer()->xScale();
    // The pinch starts from the scale on screen, the fit, and not from the pinch zoom of 1 that
    // the static view holds.
    pinch(100, 150);
    EXPECT_EQ(t.current(), "mapPage") << "a pinch does not turn the page";
    EXPECT_DOUBLE_EQ(page->pzScale(), fit * 1.5);
    EXPECT_TRUE(page->autoTrack());
    EXPECT_EQ(page->tracker()->frame(), 2);
    EXPECT_FALSE(stored("useAutoTrack")) << "the switch to follow is not stored";
    EXPECT_TRUE(stored("manualMapTracking"));
    EXPECT_FALSE(page->dynamicScaling());
    // One millisecond short of the save delay of 1000 ms, then the last one. Asking by name gives
    // null while nothing is stored, where the typed key would give its default.
    t.time.advance(999);
    EXPECT_TRUE(config().getValue(keys::PinchZoomScale.name).is_null());
    t.time.advance(1);
    EXPECT_DOUBLE_EQ(config().getValue(keys::PinchZoomScale.name).get<double>(), fit * 1.5);

    // A slider change, then leaving the page at 500 ms: saved at once.
    page->onZoomChange(400);
    EXPECT_DOUBLE_EQ(page->pzScale(), 4);
    page->onZoomChange(10);
    EXPECT_DOUBLE_EQ(page->pzScale(), 0.15);
    // Half of the save delay. After leaving, 10 ms are enough to find the value stored, so hiding
    // the page does not wait for the timer; what is saved is the later of the two slider values.
    t.time.advance(500);
    EXPECT_TRUE(page->savePending());
    t.app->frame().processSignalFunc(SIGNAL_VEHICLE_PAGE);
    t.time.advance(10);
    EXPECT_DOUBLE_EQ(config().getValue(keys::PinchZoomScale.name).get<double>(), 0.15);

    // A tap on the map turns the page.
    t.app->frame().processSignalFunc(SIGNAL_MAP_PAGE);
    t.time.advance(300);
    ASSERT_EQ(t.current(), "mapPage");
    EXPECT_FALSE(page->dynamicScaling()) << "auto zoom stays off";
    t.tap({500, 300});
    t.time.advance(300);
    EXPECT_NE(t.current(), "mapPage");
}

TEST_F(MapPageTest, TheSliderSlidesOutFiveSecondsAfterShowWithTheCursorHidden)
{
    start();
    // On screen at once with the cursor visible; it stays.
    EXPECT_DOUBLE_EQ(page->zoomSlider()->x(), page->sliderShownX());
    EXPECT_FALSE(page->sliderHideTimerRunning());
    t.time.advance(2000);
    EXPECT_DOUBLE_EQ(page->zoomSlider()->x(), page->sliderShownX());

    // The desktop hides the idle cursor after a few seconds: the slider slides out. Leaving and coming back
    // with the cursor hidden arms the 5000 ms timer.
    CursorAutoHide& cursor = t.app->cursor();
    // No mouse event has come since the start, so the cursor is hidden by now, and the slider has
    // followed it out without the page being left.
    t.time.advance(4000);
    ASSERT_TRUE(t.app->globals().bCursorHidden);
    EXPECT_DOUBLE_EQ(page->zoomSlider()->x(), page->sliderHiddenX());
    t.app->frame().processSignalFunc(SIGNAL_VEHICLE_PAGE);
    t.time.advance(300);
    t.app->frame().processSignalFunc(SIGNAL_MAP_PAGE);
    t.time.advance(300);
    ASSERT_EQ(t.current(), "mapPage");
    EXPECT_TRUE(page->sliderHideTimerRunning());
    EXPECT_DOUBLE_EQ(page->zoomSlider()->x(), page->sliderShownX());
    // With the 300 ms of the page change that makes 4900 ms, just before the timer is due. The
    // next 600 ms take in its end and the slide out.
    t.time.advance(4600);
    EXPECT_DOUBLE_EQ(page->zoomSlider()->x(), page->sliderShownX());
    t.time.advance(600);
    EXPECT_DOUBLE_EQ(page->zoomSlider()->x(), page->sliderHiddenX());
    // A mouse move brings it back.
    cursor.setAutoHide(true);
    cursor.onMouseEvent();
    t.time.advance(600);
    EXPECT_DOUBLE_EQ(page->zoomSlider()->x(), page->sliderShownX());
    EXPECT_FALSE(page->sliderHideTimerRunning());
}

TEST_F(MapPageTest, OnAPhoneTheSliderNeverShows)
{
    start("android");
    EXPECT_FALSE(page->sliderEnabled());
    EXPECT_DOUBLE_EQ(page->zoomSlider()->x(), page->sliderHiddenX());
    // The step to the follow view is where a slider would be of use, and 600 ms would be enough
    // for it to slide in; on a phone it stays hidden even so.
    t.tap(centre(page->tracker()));
    t.time.advance(600);
    EXPECT_FALSE(page->zoomSlider()->isVisible());
    EXPECT_DOUBLE_EQ(page->zoomSlider()->x(), page->sliderHiddenX());
}

TEST_F(MapPageTest, WritesTheThreeViewsAt960x640)
{
    start("linux", {{"PinchZoomScale", 2}});
    Telemetry& m = model();
    // Car 10 stands 97.2 degrees past the start angle of 2.2, which is about 126 degrees. That
    // makes about 223 degrees, x near -291 and z near -171.
    placeCars(2.2, 10); // the player on the lower left, its pin clear of the edges
    m.speed = 240;
    m.orientation = 40;
    // Without a time left the session text shows the lap, the same in the three images.
    m.timeLeft = -1;
    const std::string dir = std::string(VELKOR_REVIEW_DIR) + "/maps";
    std::filesystem::create_directories(dir);
    // The names follow the order in which the button steps the views. The image is taken before
    // the tap, so the first one shows the view the app started in, and the last tap leads back to
    // it.
    for (const char* name : {"static", "follow", "rotate"}) {
        SCOPED_TRACE(name);
        update();
        t.time.advance(100);
        const QImage image = platform::renderToImage(page->view(), QSize(960, 640), t.stage.screenRect(), Qt::black);
        const std::string path = dir + "/" + name + "_960x640.png";
        EXPECT_TRUE(platform::savePng(image, path)) << path;
        t.tap(centre(page->tracker()));
    }
}

} // namespace
} // namespace velkor
