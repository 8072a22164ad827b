// The vehicle page's live display: texts, tyre and brake colours, lamps, the wheel-lock timer, the gates, the
// page turn and the shift beep.

#include "DashboardRig.h"

#include "platform/DisplayImage.h"
#include "platform/DisplaySprite.h"
#include "platform/DisplayText.h"
#include "support/LogCapture.h"
#include "widgets/UIControl_BrakeBiasBar.h"
#include "widgets/UIControl_TBC.h"

#include <functional>

namespace velkor::dashboards {
namespace {

using widgets::Corner;

std::string textOf(const platform::DisplayText* t)
{
    return t != nullptr ? t->text().toStdString() : "<none>";
}

// Tests write telemetry fields straight into the shared model and then call dataUpdate() or
// dataInit(). What they set stays in force for the later updates of the same test, so a later step
// need only change the field it is about.
class VehicleLiveTest : public test::DashboardRig
{
protected:
    /// The page shown for a game, with the model at the reset values of that game.
    VehiclePage& shownFor(int code)
    {
        // The game is chosen before the page is shown because the page picks up game-dependent
        // settings, such as the brake band, when it is shown.
        selectGame(code);
        VehiclePage& page = vehicle();
        showVehicle();
        return page;
    }
    const VehicleCar& car() { return vehicle().car(); }
    /// One "DataUpdate" after moving the clock on by `ms`.
    void updateAfter(std::int64_t ms)
    {
        // The clock moves first, so delays that fall due within `ms` run before the page sees the
        // new telemetry. Values set in the model beforehand take effect only at the update that
        // ends the span.
        time.advance(ms);
        dataUpdate();
    }
};

// Each row gives the fields to set and the expected lap and position texts. Times drop the
// fraction: 125.9 s is 2 x 60 + 5, so "2:05", and 3725 s is 3600 + 2 x 60 + 5, so "1:02:05". Lap
// counts keep full size up to seven characters ("9 / 120"), then shrink at eight ("10 / 120") and
// again at nine ("100 / 120"). A time with hours is narrowed although it too has seven characters.
TEST_F(VehicleLiveTest, LapBoardTexts)
{
    struct Case
    {
        const char* name;
        std::function<void(Telemetry&)> set;
        const char* laps;
        double xScale, yScale;
        const char* position;
    };
    const Case cases[] = {
        {"race of five",
         [](Telemetry& t) { t.sessionState = SESSION_RACE, t.lap = 3, t.numLaps = 5, t.pos = 4, t.numPlayers = 20; },
         "3 / 5", 1, 1, "4 / 20"},
        {"timed", [](Telemetry& t) { t.timeLeft = 125.9, t.sessionState = SESSION_QUALIFY; }, "2:05", 1, 1, "QUAL"},
        {"an hour left", [](Telemetry& t) { t.timeLeft = 3725, t.sessionState = SESSION_PRACTICE; }, "1:02:05", 0.75,
         0.9, "PRAC"},
        {"time attack", [](Telemetry& t) { t.sessionState = SESSION_TIME_ATTACK, t.lap = 4, t.numLaps = 5; }, "4", 1, 1,
         "TIME"},
        {"no lap count", [](Telemetry& t) { t.lap = 7, t.numLaps = 0, t.sessionState = SESSION_TEST; }, "7", 1, 1,
         "TEST"},
        {"120 laps, lap 9", [](Telemetry& t) { t.lap = 9, t.numLaps = 120, t.sessionState = SESSION_INVALID; },
         "9 / 120", 1, 1, "--"},
        {"120 laps, lap 10", [](Telemetry& t) { t.lap = 10, t.numLaps = 120; }, "10 / 120", 0.85, 0.95, "PRAC"},
        {"120 laps, lap 100", [](Telemetry& t) { t.lap = 100, t.numLaps = 120; }, "100 / 120", 0.75, 0.9, "PRAC"},
        {"99 laps", [](Telemetry& t) { t.lap = 99, t.numLaps = 99; }, "99 / 99", 1, 1, "PRAC"},
        {"one car", [](Telemetry& t) { t.sessionState = SESSION_RACE, t.numPlayers = 1, t.pos = 1; }, "0", 1, 1, "1"},
        {"one car, no position", [](Telemetry& t) { t.sessionState = SESSION_RACE, t.numPlayers = 1, t.pos = 0; }, "0",
         1, 1, "--"},
    };
    VehiclePage& page = shownFor(INTERFACE_F12016);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Without this reset, fields from the previous row would leak into the next one. The rows
        // that set no session state also depend on it: they expect "PRAC", which comes from the
        // reset model.
        core.initTelemetry();
        c.set(model());
        dataUpdate();
        EXPECT_EQ(textOf(page.car().laps), c.laps);
        EXPECT_EQ(page.car().laps->xScale(), c.xScale);
        EXPECT_EQ(page.car().laps->yScale(), c.yScale);
        EXPECT_EQ(textOf(page.car().position), c.position);
    }
    // A race position has to be drawn first so that there is something to keep. Position 9 is then
    // set to differ from the drawn 2, so an update that did rewrite the text would show.
    model().sessionState = SESSION_RACE;
    model().numPlayers = 12;
    model().pos = 2;
    dataUpdate();
    model().sessionState = SESSION_FORMATION_LAP;
    model().pos = 9;
    dataUpdate();
    EXPECT_EQ(textOf(page.car().position), "2 / 12") << "a formation lap keeps the last position";
}

// The temperatures have fractions to show that they are cut, not rounded: 24.7 gives 24. The
// engine speed, in contrast, keeps its decimal.
TEST_F(VehicleLiveTest, DrivingTexts)
{
    VehiclePage& page = shownFor(INTERFACE_F12018);
    Telemetry& t = model();
    t.gear = -1;
    t.speed = 187;
    t.rpm = 10234.5;
    t.tempAmb = 24.7;
    t.tempTrk = 31.2;
    t.throttle = 80;
    t.brake = 10;
    t.steering = 100;
    t.tyreName = "Soft";
    dataUpdate();
    const VehicleCar& c = page.car();
    EXPECT_EQ(textOf(c.gear), "R");
    EXPECT_EQ(textOf(c.speed), "187");
    EXPECT_EQ(textOf(c.rpm), "10234.5");
    EXPECT_EQ(textOf(c.tempAmb), "24\u00B0");
    EXPECT_EQ(textOf(c.tempTrack), "31\u00B0");
    EXPECT_EQ(textOf(c.tyreType), "Soft");
    EXPECT_EQ(textOf(c.tbc->text(widgets::UIControl_TBC::Throttle)), "80");
    EXPECT_EQ(c.steeringPtr->x(), 175) << "full lock: 175 units";
    EXPECT_EQ(c.frontWheel[1]->rotation(), 40);
    // The same steering angle of 40 is added to the half turn of the mirrored image, 180 + 40 =
    // 220. The lock overlay on that side has to turn with the wheel it covers.
    EXPECT_EQ(c.frontWheel[0]->rotation(), 220) << "the left image is turned 180";
    EXPECT_EQ(c.lock[0]->rotation(), 220);
    t.gear = 0;
    // At 175 units for a steering of 100, -33.3 gives -58.275. Rounding down yields -59 where
    // cutting the fraction would yield -58, so a negative value is needed to tell the two apart.
    t.steering = -33.3;
    dataUpdate();
    EXPECT_EQ(textOf(c.gear), "N");
    EXPECT_EQ(c.steeringPtr->x(), -59) << "rounded down";
    t.gear = 6;
    dataUpdate();
    EXPECT_EQ(textOf(c.gear), "6");
}

// Slip alone is not enough to show an overlay. The rear left slip stays at 1 throughout while
// throttle and speed are moved across their limits one at a time, so each check depends on a
// single condition.
TEST_F(VehicleLiveTest, SpinOverlaysNeedSpeedAndThrottle)
{
    VehiclePage& page = shownFor(INTERFACE_F12016);
    Telemetry& t = model();
    t.rlSlip = 1;
    t.speed = 50;
    t.throttle = 40;
    dataUpdate();
    EXPECT_FALSE(page.car().spin[0]->isVisible()) << "throttle must be above 40";
    t.throttle = 41;
    dataUpdate();
    EXPECT_TRUE(page.car().spin[0]->isVisible());
    EXPECT_EQ(page.car().spin[0]->tint(), (platform::Color{0, 0, 1, 1}));
    EXPECT_FALSE(page.car().spin[1]->isVisible());
    // Slip and throttle still meet their conditions here, so the overlay can only disappear
    // because the car stands still.
    t.speed = 0;
    dataUpdate();
    EXPECT_FALSE(page.car().spin[0]->isVisible());
}

// Each lamp has its own pair of frames, off then on: 1 and 2 for ABS, 5 and 6 for ESC. An unlit
// lamp is also dimmed to 0.25. The second update switches ABS off again to show that a lamp goes
// back as well as forward.
TEST_F(VehicleLiveTest, LampsRedrawOnChange)
{
    VehiclePage& page = shownFor(INTERFACE_F12016);
    const VehicleCar& c = page.car();
    EXPECT_EQ(c.absGauge->frame(), 1);
    EXPECT_EQ(c.absGauge->alpha(), 0.25);
    model().abs = 1;
    model().tractionControl = true;
    dataUpdate();
    EXPECT_EQ(c.absGauge->frame(), 2);
    EXPECT_EQ(c.absGauge->alpha(), 1);
    EXPECT_EQ(c.tcsGauge->frame(), 4);
    EXPECT_EQ(c.escGauge->frame(), 5);
    EXPECT_EQ(c.escGauge->alpha(), 0.25);
    model().abs = 0;
    model().stabilityControl = true;
    dataUpdate();
    EXPECT_EQ(c.absGauge->frame(), 1);
    EXPECT_EQ(c.absGauge->alpha(), 0.25);
    EXPECT_EQ(c.escGauge->frame(), 6);
}

// The four temperatures sit on and just outside the green band, which includes both 70 and 110.
// Pressures are cut to whole Psi: 150 kPa is about 21.8 Psi and shows as 21, while 200 kPa is
// about 29.0 and shows as 29.
TEST_F(VehicleLiveTest, PressuresOnceASecondAndTyreBands)
{
    VehiclePage& page = shownFor(INTERFACE_F12016);
    const VehicleCar& c = page.car();
    Telemetry& t = model();
    t.flKPA = 150;
    t.frKPA = 151;
    t.rlKPA = 140;
    t.rrKPA = 141;
    t.flTemp = 110;
    t.frTemp = 111;
    t.rlTemp = 69.5;
    t.rrTemp = 70;
    updateAfter(1001); // the show's update redrew them at 0
    EXPECT_EQ(textOf(c.kpaText[0]), "21 Psi");
    EXPECT_EQ(textOf(c.tempText[0]), "110\u00B0");
    EXPECT_EQ(c.tempText[0]->color(), (platform::Color{0, 1, 0, 1})) << "on the bound: green";
    EXPECT_EQ(c.tempText[1]->color(), (platform::Color{1, 0, 0, 1}));
    EXPECT_EQ(c.tempText[2]->color(), (platform::Color{0.5, 0.8, 1, 1}));
    EXPECT_EQ(c.tempText[3]->color(), (platform::Color{0, 1, 0, 1}));
    t.flKPA = 200;
    updateAfter(1000);
    EXPECT_EQ(textOf(c.kpaText[0]), "21 Psi") << "1000 ms is not more than a second";
    // This brings the time since the last redraw to 1001 ms, the first whole millisecond past the
    // limit. The update at 1000 ms did not restart the wait, otherwise the old figure would still
    // be there.
    updateAfter(1);
    EXPECT_EQ(textOf(c.kpaText[0]), "29 Psi");
    // The unit is read through updateOptions(), and the text itself waits for the next redraw,
    // hence another 1001 ms. 200 kPa is 2.00 bar.
    config.setToggle(keys::UseBar, true);
    page.updateOptions();
    updateAfter(1001);
    EXPECT_EQ(textOf(c.kpaText[0]), "2.00 Bar");
}

// Grip takes the place of the pressures when the game reports none. Whole values print without
// decimals and others keep theirs, as 87 and 92.5 show.
TEST_F(VehicleLiveTest, GripWithoutPressures)
{
    VehiclePage& page = shownFor(INTERFACE_PCARS);
    const VehicleCar& c = page.car();
    Telemetry& t = model();
    t.flKPA = 0;
    t.flGrip = 87;
    t.rrGrip = 92.5;
    dataUpdate();
    EXPECT_TRUE(c.gripText[0]->isVisible());
    EXPECT_EQ(textOf(c.gripText[0]), "87%");
    EXPECT_EQ(textOf(c.gripText[3]), "92.5%");
    EXPECT_EQ(textOf(c.kpaText[0]), "") << "no pressure: the texts keep what they had";
    t.flKPA = 180;
    // The grip changes together with the pressure so that the last check can tell a hidden text
    // that is left alone from one that is still rewritten.
    t.flGrip = 10;
    updateAfter(10);
    EXPECT_FALSE(c.gripText[0]->isVisible()) << "a pressure hides the grip";
    EXPECT_EQ(textOf(c.gripText[0]), "87%");
}

// The F1 band includes both ends, 500 and 800. The wheels are set to 800, 801, 499 and 500, so
// each limit is tried from both sides in one update.
TEST_F(VehicleLiveTest, BrakeDiscsByTheF1Band)
{
    VehiclePage& page = shownFor(INTERFACE_F12016);
    const VehicleCar& c = page.car();
    Telemetry& t = model();
    t.flBrakeTemp = 800;
    t.frBrakeTemp = 801;
    t.rlBrakeTemp = 499;
    t.rrBrakeTemp = 500;
    dataUpdate();
    EXPECT_EQ(textOf(c.brakeText[1]), "801\u00B0");
    EXPECT_EQ(c.brakeDisc[0]->tint(), (platform::Color{0.65, 1, 0.65, 1}));
    EXPECT_EQ(c.brakeDisc[1]->tint(), (platform::Color{1, 0.65, 0.65, 1}));
    EXPECT_EQ(c.brakeDisc[2]->tint(), (platform::Color{0.5, 0.8, 1, 1}));
    EXPECT_EQ(c.brakeDisc[3]->tint(), (platform::Color{0.65, 1, 0.65, 1}));

    selectGame(INTERFACE_PCARS); // the band follows the game at the next show
    showRacePage();
    showVehicle();
    // 650 lies inside the F1 band and would be green there, so red proves that the other game's
    // band is in use.
    model().flBrakeTemp = 650;
    dataUpdate();
    EXPECT_EQ(c.brakeDisc[0]->tint(), (platform::Color{1, 0.65, 0.65, 1}));
}

// While the page is hidden, tyre and brake figures and the brake bias still follow the telemetry.
// Gear, laps, lamps and the lock overlay do not. New values are set for both groups before one
// update, so that update has to treat them differently.
TEST_F(VehicleLiveTest, HiddenPageKeepsTyresAndBrakesCurrentOnly)
{
    VehiclePage& page = shownFor(INTERFACE_F12016);
    const VehicleCar& c = page.car();
    showRacePage();
    // The page turn has to finish first, because the page only counts as hidden once it is over.
    settle();
    ASSERT_FALSE(page.sceneVisible());
    const std::string gear = textOf(c.gear);
    const std::string laps = textOf(c.laps);
    Telemetry& t = model();
    t.gear = 3;
    t.lap = 2;
    t.numLaps = 5;
    t.abs = 1;
    t.flKPA = 150;
    t.flTemp = 95;
    t.flBrakeTemp = 650;
    t.brakeBias = 0.56;
    t.FLLock = 1;
    updateAfter(1001);
    EXPECT_EQ(textOf(c.kpaText[0]), "21 Psi");
    EXPECT_EQ(textOf(c.tempText[0]), "95\u00B0");
    EXPECT_EQ(textOf(c.brakeText[0]), "650\u00B0");
    EXPECT_EQ(textOf(c.brakeBias->frontLabel()), "F - 56%");
    EXPECT_EQ(textOf(c.gear), gear) << "the drawing block waits for the page";
    EXPECT_EQ(textOf(c.laps), laps);
    EXPECT_EQ(c.absGauge->frame(), 1);
    EXPECT_FALSE(c.lock[0]->isVisibleTo(c.carLayer));
}

// Names are written by dataInit(), not by dataUpdate(). One wider than 280 units is narrowed in x
// only, by 280 divided by its natural width: a text 560 wide would get a scale of 0.5. The height
// is left alone.
TEST_F(VehicleLiveTest, NamesAreSqueezedToTheLimit)
{
    VehiclePage& page = shownFor(INTERFACE_F12016);
    model().carName = "Scuderia";
    model().trackName = std::string(60, 'W');
    dataInit();
    const VehicleCar& c = page.car();
    EXPECT_EQ(textOf(c.carName), "Scuderia");
    EXPECT_EQ(c.carName->xScale(), 1);
    // The product is checked instead of a fixed scale because the natural width depends on the
    // font.
    EXPECT_NEAR(c.trackName->xScale() * c.trackName->naturalWidth(), 280, 1e-9);
    EXPECT_EQ(c.trackName->yScale(), 1);
    model().trackName = "Monza";
    dataInit();
    EXPECT_EQ(c.trackName->xScale(), 1) << "back to its natural width first";
}

TEST_F(VehicleLiveTest, DisabledPageDoesNoTelemetryWork)
{
    config.setToggle(keys::HidePageVehicle, true);
    VehiclePage& page = shownFor(INTERFACE_F12016);
    model().gear = 4;
    model().flBrakeTemp = 650;
    model().carName = "Car";
    dataUpdate();
    dataInit();
    EXPECT_EQ(textOf(page.car().gear), "");
    EXPECT_EQ(textOf(page.car().brakeText[0]), "");
    EXPECT_EQ(textOf(page.car().carName), "");
}

TEST_F(VehicleLiveTest, TapTurnsThePageExceptOnTheIcons)
{
    shownFor(INTERFACE_F12016);
    tap(40, 600); // options icon
    settle();
    EXPECT_EQ(scenes.currentSceneName(), "vehiclePage");
    // Any overlay opened by the icon is closed, so that the next gesture reaches the page itself.
    scenes.hideOverlay();
    drag(500, 300, 440, 300); // a swipe is a tap here: the page has no layouts
    settle();
    EXPECT_EQ(scenes.currentSceneName(), "racePage");
}

// The page registers no signal callback, so the layout signals must neither turn the page nor
// store a race page layout. A mouse release with no press before it must not count as a tap
// either.
TEST_F(VehicleLiveTest, LayoutSignalsDoNothing)
{
    VehiclePage& page = shownFor(INTERFACE_F12016);
    EXPECT_FALSE(core.signalCallbacks().contains(page.signalCallback()));
    core.triggerSignalCallbacks(SIGNAL_NEXT_LAYOUT);
    core.triggerSignalCallbacks(SIGNAL_PREV_LAYOUT);
    input.mouse({platform::MouseEventType::Up, 0, 0, false, false, false});
    settle();
    EXPECT_EQ(scenes.currentSceneName(), "vehiclePage");
    EXPECT_FALSE(config.getValue(keys::RacePageLayout.name).is_number());
}

TEST_F(VehicleLiveTest, ShiftBeepFollowsTheLiteRule)
{
    VehiclePage& page = shownFor(INTERFACE_F12016);
    Telemetry& t = model();
    t.speed = 150;
    t.gear = 4;
    t.numGears = 8;
    t.raceState = RACESTATE_RACING;
    t.shiftIndicator = 72; // above 9 x 100 / 13, below the race page's 75
    dataUpdate();
    EXPECT_TRUE(sounds.played.empty()) << "the beep is off by default";
    config.setToggle(keys::EnableShiftBeep, true);
    page.updateOptions();
    dataUpdate();
    ASSERT_EQ(sounds.played.size(), 1u);
    // The channel is freed before the page is hidden. Otherwise the missing second beep could be
    // put down to the first one still playing.
    sounds.finish(page.beepChannel());
    showRacePage();
    dataUpdate();
    EXPECT_EQ(sounds.played.size(), 1u) << "never while hidden";
}

TEST_F(VehicleLiveTest, SessionChangeLogs)
{
    // The page has to exist before the event is triggered, but it need not be shown. The capture
    // starts afterwards, so it holds only what is logged from then on.
    vehicle();
    velkor::test::LogCapture log;
    core.triggerModelEvent(EVENT_SESSION_CHANGE);
    EXPECT_TRUE(log.contains("[Vehicle] - session change detected.."));
}

// The wheel-lock timer: overlay, figure, hold and fades.
class WheelLockTest : public VehicleLiveTest
{
protected:
    // The lock timer does not run while the page is hidden, so the tests here start with the page
    // shown.
    void SetUp() override { shownFor(INTERFACE_F12016); }
    // The new lock state is first seen by the update at the end of `afterMs`. The figure grows
    // only between two locked updates, so the time before the first locked update and before the
    // first unlocked one is not counted.
    void lockFL(int locked, std::int64_t afterMs)
    {
        model().FLLock = locked;
        updateAfter(afterMs);
    }
    std::string text() { return textOf(car().lockText[0]); }
    double alpha() { return car().lockText[0]->alpha(); }
};

// The figure is 100 + 250 = 350 ms; the 50 ms up to the unlocked update add nothing. Times after
// that count from the release: 2999 is still in the hold, the alpha is 0.75 at both 3500 and 5500,
// and the text is cleared at 6000. The alpha returns to 1 with the clearing, so the next figure
// starts fully readable.
TEST_F(WheelLockTest, FigureGrowsWhileLockedThenHoldsAndFades)
{
    lockFL(1, 0);
    EXPECT_TRUE(car().lock[0]->isVisible());
    EXPECT_EQ(text(), "") << "the first locked update writes nothing";
    lockFL(1, 100);
    EXPECT_EQ(text(), "Locked 0.100s");
    lockFL(1, 250);
    EXPECT_EQ(text(), "Locked 0.350s");
    lockFL(0, 50);
    EXPECT_FALSE(car().lock[0]->isVisible());
    time.advance(2999);
    EXPECT_EQ(text(), "Locked 0.350s");
    EXPECT_EQ(alpha(), 1) << "readable for 3000 ms";
    time.advance(501);
    EXPECT_NEAR(alpha(), 0.75, 1e-9);
    time.advance(2000);
    EXPECT_NEAR(alpha(), 0.75, 1e-9);
    time.advance(499);
    EXPECT_EQ(text(), "Locked 0.350s");
    time.advance(1);
    EXPECT_EQ(text(), "") << "gone 6000 ms after the lock-up";
    EXPECT_EQ(alpha(), 1);
}

// A figure needs two locked updates, so a lock seen by only one leaves the text empty. The release
// sequence runs its full 6000 ms all the same, and releasing() stays true until then.
TEST_F(WheelLockTest, SingleUpdateLockShowsOnlyTheOverlay)
{
    lockFL(1, 0);
    lockFL(0, 16);
    EXPECT_EQ(text(), "");
    EXPECT_TRUE(vehicle().live().lockTimer(Corner::FL).releasing()) << "the fade sequence still runs";
    time.advance(6000);
    EXPECT_FALSE(vehicle().live().lockTimer(Corner::FL).releasing());
}

// The figure is kept during the hold, so the second lock-up continues from it: 500 + 200 = 700 ms.
// The 2000 ms between the two are left out.
TEST_F(WheelLockTest, LockUpsUnderThreeSecondsApartAddUp)
{
    lockFL(1, 0);
    lockFL(1, 500);
    lockFL(0, 0);
    lockFL(1, 2000); // a new lock-up during the hold
    EXPECT_EQ(text(), "Locked 0.500s") << "not rewritten by the first locked update";
    lockFL(1, 200);
    EXPECT_EQ(text(), "Locked 0.700s");
}

// The second lock-up comes 3200 + 1800 = 5000 ms after the release. The old text is still on
// screen, but its total was dropped when the 3000 ms hold ended, so the figure is 0.200 and not
// 0.700.
TEST_F(WheelLockTest, LockUpsFiveSecondsApartStartAgain)
{
    lockFL(1, 0);
    lockFL(1, 500);
    lockFL(0, 0);
    time.advance(3200); // in the first fade
    lockFL(1, 1800);
    EXPECT_EQ(alpha(), 1) << "the fade stops and the text is readable again";
    lockFL(1, 200);
    EXPECT_EQ(text(), "Locked 0.200s");
}

// The figure is 100 ms from before leaving plus 100 ms after the return. If the old start time
// survived the absence, the figure would exceed a second. The absence is shorter than the hold,
// which is why the first 100 ms are still included.
TEST_F(WheelLockTest, TimeAwayIsNotCountedAsLocked)
{
    lockFL(1, 0);
    lockFL(1, 100);
    time.advance(100);
    showRacePage(); // leaves with the wheel locked
    time.advance(1000);
    dataUpdate(); // hidden: the timer does not run
    showVehicle();
    lockFL(1, 0); // still locked on return: a new lock-up that carries the figure on
    lockFL(1, 100);
    EXPECT_EQ(text(), "Locked 0.200s") << "the second away must not count";
}

TEST_F(WheelLockTest, TimeWithoutUpdatesIsNotCountedAsLocked)
{
    struct Case
    {
        const char* name;
        std::function<void()> away; // after a lock of 0.3 s
        const char* figure;         // after one more locked update, 100 ms after the data came back
    };
    const Case cases[] = {
        // The updates stop for longer than the stale-data time: the lock-up ends there and its figure is reset
        // after the hold, so the next lock-up starts from 0.
        {"a suspend of 60 s",
         [this] {
             time.advance(60000);
             core.triggerCallback(EVENT_RESUME_FROM_SUSPEND);
         },
         "Locked 0.100s"},
        {"a telemetry gap of 5 s", [this] { time.advance(5000); }, "Locked 0.100s"},
        // Within the hold the lock-ups add up, without the time between them.
        {"a telemetry gap of 2 s", [this] { time.advance(2000); }, "Locked 0.400s"},
        // A resume ends a lock-up however short the time away; the next update starts a new one.
        {"a resume 500 ms later",
         [this] {
             time.advance(500);
             core.triggerCallback(EVENT_RESUME_FROM_SUSPEND);
             // Checked before any further update, so it is the resume itself that ends the lock-up
             // and not the next telemetry.
             EXPECT_FALSE(vehicle().live().lockTimer(Corner::FL).lockStart());
         },
         "Locked 0.400s"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        lockFL(1, 0);
        lockFL(1, 300);
        ASSERT_EQ(text(), "Locked 0.300s");
        c.away();
        lockFL(1, 0); // still locked when the data comes back
        lockFL(1, 100);
        EXPECT_EQ(text(), c.figure);
        // Idle again for the next case.
        lockFL(0, 0);
        // Longer than the whole 6000 ms release sequence, so no total or text is carried into the
        // next case. A leftover would falsify every later figure, hence the assertion.
        time.advance(7000);
        ASSERT_EQ(text(), "");
    }
    core.triggerCallback(EVENT_RESUME_FROM_SUSPEND); // nothing locked: nothing to end
    EXPECT_FALSE(vehicle().live().lockTimer(Corner::FL).releasing());
}

// No update arrives during the wait, so the lock-up has to be ended by the clock alone. The checks
// one millisecond before the limit and exactly on it fix the moment.
TEST_F(WheelLockTest, LockUpEndsWhenTheUpdatesGoStale)
{
    lockFL(1, 0);
    lockFL(1, 300);
    time.advance(STALE_DATA_MS - 1);
    EXPECT_TRUE(car().lock[0]->isVisible());
    EXPECT_TRUE(vehicle().live().lockTimer(Corner::FL).lockStart());
    time.advance(1);
    EXPECT_FALSE(car().lock[0]->isVisible()) << "no overlay over stale data";
    EXPECT_FALSE(vehicle().live().lockTimer(Corner::FL).lockStart());
    EXPECT_TRUE(vehicle().live().lockTimer(Corner::FL).releasing());
    time.advance(WheelLockTimer::kHoldMs + 2 * WheelLockTimer::kFadeMs + WheelLockTimer::kSecondHoldMs);
    EXPECT_EQ(text(), "") << "faded out as after any lock-up";

    // Updates that keep coming keep the lock-up going however long it lasts.
    lockFL(1, 0);
    // Each step is shorter than the stale limit, but the 30 together are longer. The limit must
    // therefore count from the latest update and not from the start of the lock-up: 30 x 100 ms
    // gives 3.000 s.
    for (int i = 0; i < 30; ++i)
        lockFL(1, 100);
    EXPECT_EQ(text(), "Locked 3.000s");
    EXPECT_TRUE(car().lock[0]->isVisible());
}

// Removing the page in the middle of a fade has to stop both the pending delays and the running
// transition, since either could otherwise act on a page that is gone.
TEST_F(WheelLockTest, DestroyCancelsTheDelaysAndFades)
{
    lockFL(1, 0);
    lockFL(1, 100);
    lockFL(0, 0);
    time.advance(3100); // in the first fade
    ASSERT_TRUE(vehicle().live().lockTimer(Corner::FL).releasing());
    const WheelLockTimer& timer = vehicle().live().lockTimer(Corner::FL);
    // Another page is shown first, so the scene being removed is not the current one.
    showRacePage();
    scenes.removeScene("vehiclePage"); // a reload in the middle of the fade
    EXPECT_FALSE(timer.releasing());
    EXPECT_EQ(transitions.running(), 0u);
    time.advance(10000); // nothing left to fire into the freed page
}

} // namespace
} // namespace velkor::dashboards
