// The race page over the real hub and frame with fixture telemetry and a stepped clock: per-game views, the
// column's geometry, layouts, shift lights, gaps, gates, the flag with the clock, and session changes.

#include "DashboardRig.h"

#include "dashboards/RacePage.h"
#include "platform/DisplayImage.h"
#include "platform/DisplayRect.h"
#include "platform/DisplaySprite.h"
#include "platform/DisplayText.h"
#include "support/LogCapture.h"
#include "widgets/UIControl_Bar.h"
#include "widgets/UIControl_BrakeBiasBar.h"
#include "widgets/UIControl_Brakes.h"
#include "widgets/UIControl_DRSKers.h"
#include "widgets/UIControl_LapTimeScroller.h"
#include "widgets/UIControl_Suspension.h"
#include "widgets/UIControl_TBC.h"
#include "widgets/UIControl_TireAndBrake.h"
#include "widgets/UIControl_Tires.h"

#include <QDir>
#include <QFile>

#include <cstdlib>
#include <ctime>

namespace velkor::dashboards {
namespace {

using platform::DisplayText;

std::string str(const DisplayText* t)
{
    return t->text().toStdString();
}

// The page reads its data from the shared model when the rig sends an update or an init. Most
// tests work on a page that is loaded but not shown, since it also draws then; showRacePage() is
// used where showing or hiding matters.
class RacePageTest : public test::DashboardRig
{
protected:
    void SetUp() override
    {
        // The clock text depends on the local time zone, so it is fixed for the process. tzset()
        // makes the C library take up the changed variable.
        setenv("TZ", "UTC", 1);
        tzset();
        scenes.registerScene(std::string(scenes::RacePage), [this] {
            DashboardServices s = services();
            // The lambda reads the member at each call, so a test moves the displayed time by
            // changing wallClock. The stepped clock for throttles and fades is separate and has to
            // be advanced on its own.
            s.wallClockSeconds = [this] { return wallClock; };
            return std::make_unique<RacePage>(s, pageRow(scenes::RacePage)->traits);
        });
    }

    /// Selects the game and pre-loads the page as the screen load does.
    RacePage& load(int code = INTERFACE_F12018)
    {
        // The game is chosen before the page is fetched, so a page built by this call starts with
        // the right view.
        selectGame(code);
        return page();
    }
    RacePage& page() { return *static_cast<RacePage*>(scenes.loadScene(std::string(scenes::RacePage))); }
    const RaceCar& car() { return page().car(); }

    /// A running race with car data.
    void running(int session = SESSION_RACE)
    {
        Telemetry& t = model();
        t.sessionRunning = true;
        t.sessionEnded = false;
        t.sessionState = session;
        t.raceState = RACESTATE_RACING;
        // Any of these three values above zero is meant to mark the car data as present. With all
        // of them at 0, oil, water and damage are no longer drawn.
        t.oilKPA = 300;
        t.flTemp = 80;
        t.flBrakeTemp = 400;
        t.lap = 2;
        t.pos = 3;
        t.numPlayers = 5;
    }
    void setName(int pos, int slot, const std::string& name)
    {
        // A name is found in two steps: the race order maps a position to a slot, and the slot
        // holds the player. Position and slot differ in the tests so that mixing them up would
        // show.
        model().raceOrder.set(pos, slot);
        model().player.get(slot)->name = name;
    }
    std::array<int, 7> lightFrames()
    {
        std::array<int, 7> f{};
        for (std::size_t i = 0; i < 7; ++i)
            f[i] = car().shiftLights[i]->frame();
        return f;
    }

    void disableRacePage(bool on)
    {
        // The toggle alone is not enough; the frame keeps its own list of disabled pages and has
        // to rebuild it.
        config.setToggle(keys::HidePageRace, on);
        frame.updateDisabledPages();
    }

    std::int64_t wallClock = 1700000000; // 2023-11-14 22:13:20 UTC
};

bool shown(const platform::DisplayObject* o)
{
    return isShown(o);
}

TEST_F(RacePageTest, ViewsOverEveryInterfaceCode)
{
    struct Row
    {
        int code;
        RaceView v;
    };
    //                       gaps  cmpd  bias  air   oil   water aero  trans eng   drs   mix   offset
    const RaceView defaults{false, false, false, true, true, true, true, true, true, false, false, 0};
    const Row rows[] = {
        {INTERFACE_NONE, defaults},
        {INTERFACE_F12016, {false, false, false, false, false, false, false, false, false, false, false, -1500}},
        {INTERFACE_R3E, {true, true, true, false, true, true, true, true, true, false, false, 0}},
        {INTERFACE_AC, {false, true, false, true, true, true, true, true, true, false, false, 0}},
        {INTERFACE_RF2, {true, true, true, false, true, true, true, true, true, false, false, 0}},
        {INTERFACE_IR, defaults},
        {INTERFACE_AMS, {true, false, false, true, true, true, true, true, true, false, false, 0}},
        {INTERFACE_F12017, {true, true, true, false, false, false, true, true, true, false, false, -1300}},
        {INTERFACE_PCARS2, {true, true, false, true, true, true, true, false, true, false, false, 0}},
        {INTERFACE_PCARS2_SHAREDMEM, {true, true, false, true, true, true, true, false, true, false, false, 0}},
        {INTERFACE_PCARS, defaults},
        {INTERFACE_F12018, {true, true, true, false, false, false, true, true, true, true, true, -1300}},
        {INTERFACE_FM7, {false, false, false, false, true, true, false, false, false, false, false, 0}},
        {INTERFACE_ACC, {false, true, false, true, true, true, true, true, true, false, false, 0}},
    };
    // The page is loaded once and never shown, and the loop below changes the game under it. An
    // option switched on by one row must therefore be switched off again by the next.
    RacePage& p = load(INTERFACE_NONE);
    for (const Row& r : rows) {
        selectGame(r.code); // "InterfaceChange" reaches the page while hidden
        // The rule is checked first and the drawn items after it, so a failure tells whether the
        // table or its use on the page is wrong.
        EXPECT_EQ(raceView(r.code), r.v) << r.code;
        const RaceCar& c = p.car();
        const RaceView& v = r.v;
        EXPECT_EQ(p.maxRPMOffset(), v.maxRpmOffset) << r.code;
        EXPECT_EQ(shown(c.gapAhead) && shown(c.nameBehind), v.gaps) << r.code;
        EXPECT_EQ(shown(c.compound), v.compound) << r.code;
        EXPECT_EQ(shown(c.bias), v.bias) << r.code;
        EXPECT_EQ(shown(c.tempAmb) && shown(c.trackCaption), v.airTrack) << r.code;
        EXPECT_EQ(shown(c.oil) && shown(c.oilCaption), v.oil) << r.code;
        EXPECT_EQ(shown(c.water) && shown(c.waterCaption), v.water) << r.code;
        EXPECT_EQ(shown(c.damage[0]) && shown(c.damageIcon[0]), v.aeroBar) << r.code;
        EXPECT_EQ(shown(c.damage[1]) && shown(c.damageIcon[1]), v.transmissionBar) << r.code;
        EXPECT_EQ(shown(c.damage[2]) && shown(c.damageIcon[2]), v.engineBar) << r.code;
        EXPECT_EQ(shown(c.drs), v.drs) << r.code;
        EXPECT_EQ(shown(c.fuelMix), v.fuelMix) << r.code;
    }
    EXPECT_EQ(raceView(99), defaults) << "an unknown code gets the defaults";
}

TEST_F(RacePageTest, RightColumnStacksUpwardsAndFollowsTheStage)
{
    RacePage& p = load(INTERFACE_F12017);
    // Reads the vertical positions of four items spread over the column. They are taken again
    // after the game change, because the column is laid out anew for each view.
    const auto places = [&p] {
        const RaceCar& c = p.car();
        return std::array<double, 4>{c.tbc->y(), c.speed->y(), c.gear->y(), c.nameAhead->y()};
    };
    const std::array<double, 4> f17 = places();
    selectGame(INTERFACE_F12016);
    const std::array<double, 4> f16 = places();
    // Larger y is lower on the stage. Removing compound and bias frees 52 units at the bottom, and
    // everything above them must come down by that same amount.
    for (std::size_t i = 0; i < 4; ++i)
        EXPECT_DOUBLE_EQ(f16[i] - f17[i], 52) << "element " << i << " sits 52 lower without compound and bias";
    EXPECT_FALSE(shown(car().rpm)) << "640 high is a short stage";
    EXPECT_DOUBLE_EQ(car().tbc->xScale(), 0.75);

    // The shift lights from -206 to 226 at 960 wide.
    EXPECT_DOUBLE_EQ(car().shiftLights[0]->x(), -206);
    // Seven lamps have six gaps between them: -206 + 6 * 72 = 226.
    EXPECT_DOUBLE_EQ(car().shiftLights[6]->x(), 226);
    EXPECT_DOUBLE_EQ(car().shiftLights[0]->y(), -320 + 40);
}

TEST_F(RacePageTest, ScrollerRowsEndAboveTheNameAheadOnAShortStage)
{
    // 960 x 640 with F1 2018: compound, bias and pedal panel push the gap block up into the scroller's room.
    load(INTERFACE_F12018);
    running();
    Telemetry& t = model();
    // The session change makes the page lay out the gap block for the race that running() has just
    // set; the scroller's room depends on that block being there.
    core.triggerModelEvent(EVENT_SESSION_CHANGE);
    ASSERT_TRUE(shown(car().nameAhead)) << "a race with gaps uses the block";
    // The text is placed by its vertical centre, so half of its height is taken off to get the
    // upper edge.
    const double nameTop = car().nameAhead->y() - car().nameAhead->contentHeight() / 2;
    const widgets::UIControl_LapTimeScroller* s = car().scroller;
    // Enough laps to fill every row the capacity allows.
    for (int lap = 1; lap <= s->capacity() + 4; ++lap) {
        // One update per lap, as in a real race. Lap 1 has no previous time; from lap 2 on, each
        // step gives the scroller a finished lap, with four more than fit so that rows also have
        // to move out.
        t.lap = lap;
        t.lastLap = lap > 1 ? 90 : 0;
        t.curTime = 10;
        dataUpdate();
    }
    // The scroller's bottom edge: the lowest of its texts on screen, its top line included.
    double bottom = -1e9;
    for (const QGraphicsItem* item : s->childItems()) {
        // Rows that are hidden or fully faded do not count. The rectangle is mapped twice, from
        // the text to the scroller and from there to the scroller's parent, to be comparable with
        // the name's position.
        if (item->isVisibleTo(s) && item->opacity() > 0)
            bottom = std::max(bottom, s->mapRectToParent(item->mapRectToParent(item->boundingRect())).bottom());
    }
    // Without this check an empty scroller would pass, since the starting value lies far above any
    // name.
    ASSERT_GT(bottom, -1e9) << "the top line stays";
    EXPECT_LT(bottom, nameTop) << "the last row reaches the name ahead";
}

TEST_F(RacePageTest, ShortStageHidesTheRpmAndLowersThePedals)
{
    struct Case
    {
        double width, height;
        bool shortStage;
    };
    for (const Case& c : {Case{1136, 698, true}, Case{1136, 700, false}}) {
        // The old page is dropped so that the next load builds one for the new stage size. The two
        // heights lie on either side of the limit: 698 is short, 700 is not.
        scenes.removeScene(std::string(scenes::RacePage));
        globals.setStage(0, 0, c.width, c.height);
        RacePage& p = load(INTERFACE_F12016);
        const RaceCar& k = p.car();
        EXPECT_EQ(shown(k.rpm), !c.shortStage) << c.height;
        EXPECT_DOUBLE_EQ(k.tbc->xScale(), c.shortStage ? 0.75 : 0.9) << c.height;
        // The panel reaches 51 units below its centre before scaling, so at 0.75 that is 38.25 and
        // at 0.9 it is 45.9. The margin left to the bottom of the stage is 65 or 70.
        const double bottomEdge = k.tbc->y() + 51 * k.tbc->yScale();
        EXPECT_DOUBLE_EQ(globals.HALF_HEIGHT - bottomEdge, c.shortStage ? 65 : 70) << c.height;
        EXPECT_DOUBLE_EQ(k.shiftLights[1]->x() - k.shiftLights[0]->x(), 97) << "pitch at 1136 wide";
    }
}

TEST_F(RacePageTest, StoredLayoutsShowTheirWidgetsAndAreStoredAgain)
{
    struct Case
    {
        int stored;
        int shown;
    };
    // 7 is not a known layout and falls back to 0. The fallback is also written back, so the
    // setting no longer holds 7 afterwards.
    for (const Case& c : {Case{0, 0}, Case{1, 1}, Case{2, 2}, Case{7, 0}}) {
        config.setValue(keys::RacePageLayout, c.stored);
        RacePage& p = load();
        // The stored layout is read when the page is shown. The showVehicle() at the end of the
        // loop hides it again, so that the next round is a real show.
        showRacePage();
        EXPECT_EQ(p.lastLayout(), c.shown) << c.stored;
        EXPECT_EQ(p.legacyLayout(), c.shown == 0);
        const RaceCar& k = p.car();
        for (const auto* corner : k.corners)
            EXPECT_EQ(shown(corner), c.shown == 0) << c.stored;
        EXPECT_EQ(shown(k.centreBox), c.shown == 0);
        // The single-corner widgets with the centre box belong to layout 0, the combined tyre,
        // brake and suspension widgets to the other two. They replace each other and are not shown
        // together.
        EXPECT_EQ(shown(k.tires) && shown(k.brakes) && shown(k.suspension), c.shown != 0) << c.stored;
        EXPECT_EQ(config.getValue(keys::RacePageLayout), nlohmann::json(c.shown)) << "stored again";
        if (c.shown == 1) {
            EXPECT_DOUBLE_EQ(k.tires->x(), 10);
            EXPECT_DOUBLE_EQ(k.brakes->y(), 55);
            EXPECT_DOUBLE_EQ(k.suspension->y(), -56);
        } else if (c.shown == 2) {
            EXPECT_DOUBLE_EQ(k.tires->x(), -110);
            EXPECT_DOUBLE_EQ(k.brakes->x(), 160);
            EXPECT_DOUBLE_EQ(k.suspension->y(), -110);
        }
        showVehicle();
    }
    // Each options read-in writes the setting again, also when unchanged.
    RacePage& p = load();
    const QString file = QDir(dir.path()).filePath(QString::fromLatin1(ConfigManager::SettingsFileName));
    // The file is deleted first, so its return proves a write even though no value has changed.
    QFile::remove(file);
    p.overlayEnded(nullptr);
    EXPECT_TRUE(QFile::exists(file));
    QFile::remove(file);
    p.setLayout(p.lastLayout());
    EXPECT_TRUE(QFile::exists(file));
}

TEST_F(RacePageTest, ShiftLightsFillFromBothEnds)
{
    load(INTERFACE_PCARS);
    running();
    Telemetry& t = model();
    t.maxRPM = 8000;
    t.shiftIndicator = -1;
    const std::array<int, 7> unlit{1, 2, 2, 3, 2, 2, 1};
    struct Case
    {
        double rpm;
        std::array<int, 7> frames;
    };
    // The step is 3.4 % of the maximum, 272 for 8000, and the thresholds lie 4, 3, 2 and 1 steps
    // below it: 6912, 7184, 7456 and 7728. Lamps light in pairs from the outside and the centre
    // comes last. A lit lamp has its unlit frame plus 3.
    const Case byRpm[] = {{6911, unlit},
                          {6912, {4, 2, 2, 3, 2, 2, 4}},
                          {7184, {4, 5, 2, 3, 2, 5, 4}},
                          {7456, {4, 5, 5, 3, 5, 5, 4}},
                          {7727, {4, 5, 5, 3, 5, 5, 4}},
                          {7728, {4, 5, 5, 6, 5, 5, 4}}};
    for (const Case& c : byRpm) {
        t.rpm = c.rpm;
        dataUpdate();
        EXPECT_EQ(lightFrames(), c.frames) << c.rpm;
    }
    // F1 2017 takes 1300 off the game's maximum.
    selectGame(INTERFACE_F12017);
    running();
    t.maxRPM = 13000;
    // The effective maximum is 13000 - 1300 = 11700. 3.4 % of it is 397.8, cut to 397, and 11700 -
    // 4 * 397 gives the first threshold of 10112.
    const std::optional<ShiftThresholds> f1 = raceShiftThresholds(t, page().maxRPMOffset());
    ASSERT_TRUE(f1);
    EXPECT_EQ(*f1, (ShiftThresholds{10112, 10509, 10906, 11303}));
    t.rpm = 10509;
    dataUpdate();
    EXPECT_EQ(lightFrames(), (std::array<int, 7>{4, 5, 2, 3, 2, 5, 4}));

    // The game's own percentage.
    struct Pct
    {
        double pct;
        std::array<int, 7> frames;
    };
    t.rpm = 0;
    // With a percentage of 0 or more the revolutions no longer matter, which the rpm of 0 set
    // above makes visible. The pairs follow at 10, 25 and 50, the centre at 75.
    const Pct byPct[] = {{0, unlit},
                         {10, {4, 2, 2, 3, 2, 2, 4}},
                         {25, {4, 5, 2, 3, 2, 5, 4}},
                         {50, {4, 5, 5, 3, 5, 5, 4}},
                         {75, {4, 5, 5, 6, 5, 5, 4}}};
    for (const Pct& c : byPct) {
        t.shiftIndicator = c.pct;
        dataUpdate();
        EXPECT_EQ(lightFrames(), c.frames) << c.pct;
    }
    // No usable maximum: nothing changes.
    t.maxRPM = 1300;
    t.shiftIndicator = 0;
    dataUpdate();
    // An indicator of 0 would normally switch the lamps off. They keep the 75 % picture because
    // the update leaves them alone when 1300 - 1300 gives no maximum.
    EXPECT_EQ(lightFrames(), byPct[4].frames) << "effective maximum 0";

    // Hidden lights still change their frames.
    config.setToggle(keys::HideShiftIndicator, true);
    page().overlayEnded(nullptr);
    EXPECT_FALSE(shown(car().shiftLights[3]));
    t.maxRPM = 13000;
    // The lamps are hidden but still updated, so that they do not come back with an old picture
    // when the option is turned off again.
    dataUpdate();
    EXPECT_EQ(lightFrames(), unlit);
}

TEST_F(RacePageTest, GapsNamesAndWidths)
{
    load(INTERFACE_F12018);
    running();
    Telemetry& t = model();
    // running() puts the player third, so positions 2 and 4 are the neighbours whose names are
    // looked up.
    setName(2, 7, "Ahead");
    setName(4, 9, "Behind");
    t.deltaAhead = 1.234;
    t.deltaBehind = 75.5;
    dataUpdate();
    // The car ahead gets a minus sign and the car behind a plus. From 60 seconds the text has
    // minutes: 75.5 becomes 1:15.500.
    EXPECT_EQ(str(car().gapAhead), "-1.234");
    EXPECT_EQ(str(car().gapBehind), "+1:15.500");
    EXPECT_EQ(str(car().nameAhead), "Ahead");
    EXPECT_EQ(str(car().nameBehind), "Behind");
    EXPECT_DOUBLE_EQ(car().gapAhead->xScale(), 0.85) << "one gap above 60 s narrows both";

    struct Case
    {
        double ahead, behind;
        std::string aheadText;
        double scale;
    };
    // The larger of the two gaps sets one scale for both, so they stay equally wide. Exactly 60
    // seconds keeps full width, just above it gives 0.85 and beyond ten minutes 0.75. A negative
    // gap means no value and shows the placeholder.
    const Case cases[] = {{60, 0, "-1:00.000", 1},
                          {60.001, 0, "-1:00.001", 0.85},
                          {600.5, 0, "-10:00.500", 0.75},
                          {-1, 0, "--:--.---", 1}};
    for (const Case& c : cases) {
        // The block refreshes after more than 500 ms. Without this step the new gap would not be
        // drawn and the former text would be compared.
        time.advance(501);
        t.deltaAhead = c.ahead;
        t.deltaBehind = c.behind;
        dataUpdate();
        EXPECT_EQ(str(car().gapAhead), c.aheadText) << c.ahead;
        EXPECT_DOUBLE_EQ(car().gapBehind->xScale(), c.scale) << c.ahead;
        EXPECT_EQ(str(car().nameAhead), c.ahead < 0 ? "" : "Ahead") << "a negative gap shows no name";
    }

    // Names of 13 and 17 characters (counted as characters: "é" is two bytes).
    setName(2, 7, "Jean-\u00C9ric Ver"); // 13 characters, 14 bytes
    setName(4, 9, "Alexander Albonne");  // 17
    t.deltaAhead = 1;
    time.advance(501);
    dataUpdate();
    // Twelve characters keep the full width, 13 are narrowed to 0.75 and 17 to 0.6. Each name has
    // its own scale, unlike the gaps. Counting bytes would misjudge names with accents.
    EXPECT_DOUBLE_EQ(car().nameAhead->xScale(), 0.75);
    EXPECT_DOUBLE_EQ(car().nameBehind->xScale(), 0.6);
    EXPECT_DOUBLE_EQ(nameWidthScale("Twelve chars"), 1);
    EXPECT_DOUBLE_EQ(nameWidthScale("\u00C9\u00C9\u00C9\u00C9\u00C9\u00C9\u00C9\u00C9\u00C9\u00C9\u00C9\u00C9"), 1)
        << "12 characters of two bytes each";

    // 500 ms after the last refresh nothing, 501 a refresh.
    t.deltaAhead = 2;
    time.advance(500);
    dataUpdate();
    EXPECT_EQ(str(car().gapAhead), "-1.000");
    time.advance(1);
    dataUpdate();
    EXPECT_EQ(str(car().gapAhead), "-2.000");

    // Leader and last car; a car without its player name or order entry.
    t.pos = 1;
    time.advance(501);
    dataUpdate();
    // The leader has nobody ahead, so no name is looked up, yet the gap value is drawn from the
    // model on its own.
    EXPECT_EQ(str(car().nameAhead), "");
    EXPECT_EQ(str(car().gapAhead), "-2.000") << "the gap still follows the model";
    t.pos = 5;
    time.advance(501);
    dataUpdate();
    EXPECT_EQ(str(car().nameBehind), "");
    // Slot 0 stands for no entry, so the car in position 4 can no longer be found although its
    // player still has a name.
    model().raceOrder.set(4, 0);
    t.pos = 5;
    time.advance(501);
    dataUpdate();
    EXPECT_EQ(str(car().nameAhead), "") << "no raceOrder entry: no name";

    // Outside races the block is empty, at once.
    t.sessionState = SESSION_QUALIFY;
    // The clock is not advanced here: emptying the block does not wait for the 500 ms refresh. The
    // narrowed name also gets its full width back, ready for the next race.
    dataUpdate();
    EXPECT_EQ(str(car().gapAhead), "");
    EXPECT_EQ(str(car().nameAhead), "");
    EXPECT_DOUBLE_EQ(car().nameAhead->xScale(), 1);
}

TEST_F(RacePageTest, GatesStopTheirParts)
{
    load(INTERFACE_PCARS);
    config.setToggle(keys::ShowClock, true);
    config.setToggle(keys::Clock24Hour, true);
    page().overlayEnded(nullptr);
    running();
    Telemetry& t = model();
    t.speed = 120;
    t.oilTemp = 95;
    t.dmgAero = 25;
    dataUpdate();
    EXPECT_EQ(str(car().speed), "120");
    EXPECT_EQ(str(car().clock), "22:13");
    // The bar shows what is left: damage of 25 leaves 75.
    EXPECT_EQ(car().damage[0]->shown(), 75);

    // No session running: only the clock changes.
    t.sessionRunning = false;
    t.speed = 50;
    wallClock += 60;
    // The clock text has its own throttle on the stepped clock. Moving wallClock by a minute would
    // change nothing on screen without this second step.
    time.advance(1001);
    dataUpdate();
    EXPECT_EQ(str(car().clock), "22:14");
    EXPECT_EQ(str(car().speed), "120");

    // No car data: oil, water, the car block and the bars stay.
    t.sessionRunning = true;
    // All three values have to be 0 for the car data to count as missing. Speed does not depend on
    // them and goes on to 50, while oil and damage keep their last drawing.
    t.oilKPA = t.flTemp = t.flBrakeTemp = 0;
    t.oilTemp = 99;
    t.dmgAero = 50;
    dataUpdate();
    EXPECT_EQ(str(car().speed), "50");
    EXPECT_EQ(str(car().oil), "95\u00B0C");
    EXPECT_EQ(car().damage[0]->shown(), 75);

    // Disabled: the estimator stops, so fuelPerLap stays.
    t.oilKPA = 300;
    // The value is put in by hand and the lap then goes up, which would normally lead to a new
    // estimate. That it survives the update shows the estimator did not run.
    t.fuelPerLap = 2.5;
    t.fuelLevel = 40;
    t.lap = 3;
    disableRacePage(true);
    dataUpdate();
    EXPECT_DOUBLE_EQ(t.fuelPerLap, 2.5);
    EXPECT_EQ(str(car().oil), "95\u00B0C");
    disableRacePage(false);
    dataUpdate();
    // The temperature of 99 has been in the model since the car data went missing; it appears with
    // the first update that passes all gates.
    EXPECT_EQ(str(car().oil), "99\u00B0C");

    // The 12-hour form.
    config.setToggle(keys::Clock24Hour, false);
    page().overlayEnded(nullptr);
    time.advance(1001);
    dataUpdate();
    EXPECT_EQ(str(car().clock), "10:14 PM");
    // The 12-hour text is longer because of its suffix, so it is narrowed to fit the same place.
    EXPECT_DOUBLE_EQ(car().clock->xScale(), 0.9);
}

TEST_F(RacePageTest, FlagFadesWithTheClock)
{
    load(INTERFACE_F12018);
    config.setToggle(keys::ShowClock, true);
    showRacePage();
    running();
    Telemetry& t = model();
    const platform::DisplaySprite* flag = car().flag;
    const DisplayText* clock = car().clock;

    t.flag = 4;
    dataUpdate();
    EXPECT_TRUE(shown(flag));
    EXPECT_EQ(flag->frame(), 4);
    // The fade runs over 250 ms in both directions at once: the flag comes in while the clock and
    // session badge go out, as they share the same place.
    time.advance(250);
    EXPECT_DOUBLE_EQ(flag->alpha(), 1);
    EXPECT_DOUBLE_EQ(clock->alpha(), 0) << "the clock gives way";
    EXPECT_DOUBLE_EQ(car().session->alpha(), 0) << "and the session badge under the flag";

    t.flag = 2;
    dataUpdate();
    EXPECT_EQ(flag->frame(), 2);
    // The flag is already out, so a new colour must not start another fade; the opacity is read
    // without moving the clock.
    EXPECT_DOUBLE_EQ(flag->alpha(), 1) << "only the frame changes";

    t.flag = 0;
    dataUpdate();
    time.advance(250);
    EXPECT_FALSE(shown(flag));
    EXPECT_DOUBLE_EQ(flag->alpha(), 1) << "opacity restored once hidden";
    EXPECT_DOUBLE_EQ(clock->alpha(), 1);
    EXPECT_DOUBLE_EQ(car().session->alpha(), 1);

    // A flag that returns while its sprite fades out is shown.
    t.flag = 4;
    dataUpdate();
    time.advance(250);
    t.flag = 0;
    dataUpdate();
    time.advance(100);
    // The fade-out has run for 100 of its 250 ms. The 400 ms that follow go past its planned end,
    // which would hide the returned flag if the old fade were still in force.
    t.flag = 4;
    dataUpdate();
    time.advance(400);
    EXPECT_TRUE(shown(flag));
    EXPECT_DOUBLE_EQ(flag->alpha(), 1);
    EXPECT_DOUBLE_EQ(clock->alpha(), 0);

    // Hidden with the flag out, shown after it cleared: the clock is back and no flag.
    showVehicle();
    EXPECT_FALSE(shown(flag));
    EXPECT_DOUBLE_EQ(clock->alpha(), 1);
    // Hiding the page also forgets the last flag. The next update then compares with no flag and
    // would fade in one that is still out.
    EXPECT_EQ(page().live().lastFlag(), 0);
    t.flag = 0;
    dataUpdate();
    showRacePage();
    time.advance(300);
    EXPECT_FALSE(shown(flag));
    EXPECT_DOUBLE_EQ(clock->alpha(), 1);
}

TEST_F(RacePageTest, InitAndSessionChange)
{
    load(INTERFACE_F12018);
    running();
    Telemetry& t = model();
    for (int session : {SESSION_INVALID, SESSION_PRACTICE, SESSION_TEST, SESSION_QUALIFY, SESSION_TIME_ATTACK,
                        SESSION_RACE, SESSION_FORMATION_LAP}) {
        // Each round first draws position 3 in a race. A placeholder found afterwards must
        // therefore come from the init, and a 3 means the init has kept it.
        t.sessionState = SESSION_RACE;
        t.pos = 3;
        dataUpdate();
        ASSERT_EQ(str(car().position), "3");
        t.sessionState = session;
        dataInit();
        // The formation lap counts as part of the race, so the position stays. In the other
        // sessions it is emptied.
        const bool race = session == SESSION_RACE || session == SESSION_FORMATION_LAP;
        EXPECT_EQ(str(car().position), race ? "3" : "--") << session;
    }

    // A lap of fuel, then a session change while hidden and disabled.
    t.sessionState = SESSION_RACE;
    t.fuelLevel = 40;
    t.lap = 1;
    dataUpdate();
    t.fuelLevel = 37;
    t.lap = 2;
    t.lastLap = 90;
    dataUpdate();
    // The fuel used over the lap is 40 - 37 = 3, worked out at the update in which the lap number
    // goes from 1 to 2.
    EXPECT_EQ(str(car().fuel[2]), "3.00 L");
    EXPECT_EQ(car().scroller->highestLap() > 0 || car().scroller->lastFilledLap() >= 0, true);
    disableRacePage(true);
    velkor::test::LogCapture log;
    // Unlike normal updates, a session change is handled even when the page is hidden and
    // disabled. Otherwise fuel and lap data of the old session would turn up in the new one.
    core.triggerModelEvent(EVENT_SESSION_CHANGE);
    for (const DisplayText* f : car().fuel)
        EXPECT_EQ(str(f), "--");
    EXPECT_EQ(car().scroller->highestLap(), 0);
    EXPECT_TRUE(log.contains("[RacePage] - session change detected.."));
    EXPECT_TRUE(log.contains("racePage:validState, resetting page data for new race"));
    EXPECT_TRUE(shown(car().gapAhead)) << "a race with gaps keeps the block";
    disableRacePage(false);
    t.sessionState = SESSION_PRACTICE;
    core.triggerModelEvent(EVENT_SESSION_CHANGE);
    EXPECT_FALSE(shown(car().gapAhead));
    // The scroller is laid out again without the gap block and must still have room for rows.
    EXPECT_GT(car().scroller->capacity(), 0);
}

TEST_F(RacePageTest, UpdateDrawsTheRestOfThePage)
{
    load(INTERFACE_F12018);
    running();
    Telemetry& t = model();
    t.gear = -1;
    t.lap = 0;
    t.tempAmb = 24.9;
    t.tyreName = "Soft";
    dataUpdate();
    EXPECT_EQ(str(car().gear), "R");
    EXPECT_EQ(str(car().lap), "--");
    EXPECT_EQ(str(car().tempAmb), "24\u00B0");
    EXPECT_EQ(str(car().compound), "Soft");
    EXPECT_EQ(car().session->frame(), 3);
    t.gear = 0;
    t.sessionState = SESSION_INVALID;
    dataUpdate();
    EXPECT_EQ(str(car().gear), "N");
    // There is no badge for an invalid session, so the race badge of the update before stays in
    // place.
    EXPECT_EQ(car().session->frame(), 3) << "an invalid session keeps the frame";
    t.sessionState = SESSION_QUALIFY;
    dataUpdate();
    EXPECT_EQ(car().session->frame(), 2);
    // Three characters in five bytes, since each accented letter takes two in UTF-8.
    EXPECT_EQ(utf8Length("\u00C9t\u00E9"), 3u);
}

} // namespace
} // namespace velkor::dashboards
