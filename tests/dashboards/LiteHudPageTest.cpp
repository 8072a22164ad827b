// The light heads-up display over the real hub and frame with fixture telemetry and a stepped clock: views,
// layouts, geometry, the state gate, the fuel block, shift lights with the flash, the flag banner and counters.

#include "DashboardRig.h"

#include "dashboards/LiteHudPage.h"
#include "dashboards/RaceCar.h"
#include "platform/BrightnessFilter.h"
#include "platform/DisplayGroup.h"
#include "platform/DisplayImage.h"
#include "platform/DisplayLine.h"
#include "platform/DisplayRect.h"
#include "platform/DisplaySprite.h"
#include "platform/DisplayText.h"
#include "support/LogCapture.h"
#include "widgets/UIControl_BacklitGauge.h"
#include "widgets/UIControl_Bar.h"
#include "widgets/UIControl_DRSKers.h"
#include "widgets/UIControl_Speedo.h"
#include "widgets/UIControl_Tacho.h"
#include "widgets/UIControl_Tires.h"

namespace velkor::dashboards {
namespace {

using platform::Color;
using platform::DisplayText;

std::string str(const DisplayText* t)
{
    return t->text().toStdString();
}

// Alpha is left out of the comparison, so an expected colour says nothing about opacity. The
// tolerance of 1e-9 absorbs rounding in the channel values.
bool same(const Color& a, const Color& b)
{
    return std::abs(a.r - b.r) < 1e-9 && std::abs(a.g - b.g) < 1e-9 && std::abs(a.b - b.b) < 1e-9;
}

constexpr Color kYellow{0.98, 0.98, 0.2, 1};
// The colour expected of the gear, name and gap texts while the background flashes at a brightness
// of 60 % or more. Below that they stay kYellow during the flash.
constexpr Color kDark{0.5, 0.5, 0.1, 1};

// Tests write telemetry into the shared model, move the clock and trigger an update, then read the
// drawn items back through hud(). Nothing is drawn between updates except running fades, so a
// changed model value shows up only after step() or dataUpdate().
class LiteHudPageTest : public test::DashboardRig
{
protected:
    void SetUp() override
    {
        // Only the factory is registered here. The page is built by the first page() call or show
        // signal, which lets a test set the stage or stored settings first and have the new page
        // pick them up.
        scenes.registerScene(std::string(scenes::LiteHudPage),
                             [this] { return std::make_unique<LiteHudPage>(services(), LiteHudPage::pageTraits()); });
    }

    /// A running practice session without a shift percentage.
    void baseline()
    {
        // An rpm of 1000 against a maximum of 8000 is far below the first shift light, so no test
        // starts with a flash running. The indicator of -1 makes the revolutions decide, not a
        // percentage from the game.
        Telemetry& t = model();
        t.raceState = RACESTATE_RACING;
        t.sessionState = SESSION_PRACTICE;
        t.maxRPM = 8000;
        t.rpm = 1000;
        t.shiftIndicator = -1;
    }

    // Goes through the scene loader on each call. The tests count on getting the same page back,
    // since they change it through one call and check it through the next.
    LiteHudPage& page() { return *static_cast<LiteHudPage*>(scenes.loadScene(std::string(scenes::LiteHudPage))); }
    const LiteHud& hud() { return page().hud(); }
    void show(int code = INTERFACE_AC)
    {
        // The order matters to callers: baseline() overwrites race state, session and revolutions,
        // so a test sets its own values after show(). settle() lets the page change finish before
        // anything is read.
        selectGame(code);
        baseline();
        frame.processSignalFunc(SIGNAL_LITEHUD_PAGE);
        settle();
    }
    /// One update after `ms` more milliseconds.
    void step(std::int64_t ms = 1001)
    {
        // The default of 1001 ms is one more than the refresh interval of the fuel block, which
        // needs strictly more than 1000 ms. Parts without a throttle, such as the shift lights,
        // are tested with step(1).
        time.advance(ms);
        dataUpdate();
    }
    double storedLayout() { return config.getValue(keys::LiteHudLayout).get<double>(); }
    const platform::BrightnessFilter* filter()
    {
        // Null when the current background has no effect, which is how the tests recognise that no
        // flash is on. It reads hud().carbon afresh because that pointer moves to another image
        // when the flash changes colour.
        return dynamic_cast<const platform::BrightnessFilter*>(hud().carbon->graphicsEffect());
    }
};

TEST_F(LiteHudPageTest, ViewsOverInterfaces)
{
    struct Row
    {
        int code;
        bool gaps, headlights, handbrake;
        int offset;
    };
    const Row rows[] = {{INTERFACE_F12018, true, false, false, -1300},
                        {INTERFACE_F12016, false, false, false, -1500},
                        {INTERFACE_RF2, true, true, false, 0},
                        {INTERFACE_PCARS2_SHAREDMEM, true, true, true, 0},
                        {INTERFACE_AC, false, false, false, 0}};
    // A new capture for each row makes the log check count for that game alone; a message left
    // from an earlier row cannot satisfy it.
    for (const Row& r : rows) {
        velkor::test::LogCapture log;
        selectGame(r.code);
        // The page is shown once, for the first row. The later rows switch the game while the page
        // is on screen, so both ways of receiving a view are covered: at show and by a live
        // change.
        if (!page().sceneVisible())
            show(r.code);
        EXPECT_EQ(page().showDeltas(), r.gaps) << r.code;
        EXPECT_EQ(page().maxRPMOffset(), r.offset) << r.code;
        EXPECT_EQ(isShown(hud().headlights), r.headlights) << r.code;
        EXPECT_EQ(isShown(hud().handbrake), r.handbrake) << r.code;
        // The session label and the gap display exclude each other here, since the baseline
        // session is practice and a game with gaps has no label.
        EXPECT_EQ(isShown(hud().session), !r.gaps) << r.code;
        EXPECT_TRUE(log.contains("[LiteHUDPage] - setViewDefault")) << r.code;
    }
}

TEST_F(LiteHudPageTest, LayoutsShowTheirLayerAndAreStored)
{
    show();
    LiteHudPage& p = page();
    p.setLayout(1);
    EXPECT_FALSE(isShown(hud().hudLayer));
    EXPECT_TRUE(isShown(hud().tachoLayer));
    EXPECT_FALSE(isShown(hud().speedo));
    // Layout 1 shows the tacho alone near the centre. Layout 2 moves it right to 182 to make room
    // for the speedo at -202, and gives up the water reading and the lap time caption.
    EXPECT_EQ(hud().tacho->x(), -10);
    EXPECT_TRUE(isShown(hud().oil));
    EXPECT_TRUE(isShown(hud().lap.value));
    EXPECT_EQ(storedLayout(), 1);
    p.setLayout(2);
    EXPECT_TRUE(isShown(hud().speedo));
    EXPECT_EQ(hud().speedo->x(), -202);
    EXPECT_EQ(hud().tacho->x(), 182);
    EXPECT_FALSE(isShown(hud().water));
    EXPECT_FALSE(isShown(hud().laptime.caption));
    EXPECT_EQ(storedLayout(), 2);
    // A stored layout other than 1 or 2 shows layout 0.
    config.setValue(keys::LiteHudLayout, 5);
    // Ending the options overlay makes the page read its settings again, so this is how a test
    // applies a changed setting without leaving the page.
    p.overlayEnded(nullptr);
    EXPECT_EQ(p.lastLayout(), 0);
    EXPECT_TRUE(isShown(hud().hudLayer));
    EXPECT_FALSE(isShown(hud().tachoLayer));
    // The stored value was 5 before, so reading 0 afterwards shows that the layout really in use
    // gets written.
    p.setLayout(0);
    EXPECT_EQ(storedLayout(), 0);
}

TEST_F(LiteHudPageTest, GeometryFollowsTheStageStripAndTyreOption)
{
    show();
    EXPECT_EQ(page().lapPosWidth(), 274);
    // Lamp 6 is the middle one of thirteen and sits at x 0. Its neighbour therefore gives the
    // pitch directly, 72 on a stage 960 wide.
    EXPECT_EQ(hud().shiftLights[6]->x(), 0);
    EXPECT_EQ(hud().shiftLights[7]->x(), 72);
    // Show draws once in layout 0, which brings the strip and lifts the lamps; a new state hides it again.
    EXPECT_TRUE(isShown(hud().kersBar));
    // 320 is half the stage height, so the gauge sits 85 above the bottom edge while the strip is
    // shown and 28 above it when the strip is hidden.
    EXPECT_EQ(hud().absGauge->y(), 320 - 85);
    EXPECT_EQ(hud().headlights->y(), hud().absGauge->y());
    model().sessionState = SESSION_QUALIFY;
    // validState does more than answer: on a changed session or race state it also resets parts of
    // the page. Here it hides the strip and lowers the gauge without any update having run.
    EXPECT_TRUE(page().validState(model()));
    EXPECT_FALSE(isShown(hud().kersBar));
    EXPECT_EQ(hud().absGauge->y(), 320 - 28);
    step();
    EXPECT_TRUE(isShown(hud().kersBar));
    // Both positions are taken before the option changes, because the test checks the shift of 80
    // to the left and not a fixed place.
    const double fuelX = hud().fuelText->x();
    const double indicatorX = hud().fuelIndicator->x();
    config.setToggle(keys::HideTyreIndicator, true);
    page().overlayEnded(nullptr);
    EXPECT_FALSE(isShown(hud().tires));
    EXPECT_EQ(hud().fuelText->x(), fuelX - 80);
    EXPECT_EQ(hud().fuelIndicator->x(), indicatorX - 80);
}

TEST_F(LiteHudPageTest, AShortWideStage)
{
    // The stage is set before the page exists. It is 176 wider than 960, which gives each side 88
    // more: the name room grows from 274 to 362.
    globals.setStage(0, 0, 1136, 600);
    show();
    EXPECT_EQ(hud().shiftLights[7]->x(), 85);
    EXPECT_EQ(hud().gear->y(), 16);
    EXPECT_EQ(page().nameWidth(), 274 + 88);
}

TEST_F(LiteHudPageTest, StateChangesSetTheSessionLabelAndEmptyTheGaps)
{
    show(INTERFACE_AC);
    struct Row
    {
        int session;
        std::string label;
    };
    const Row rows[] = {{SESSION_RACE, "RACE"},
                        {SESSION_PRACTICE, "PRAC"},
                        {SESSION_TEST, "TEST"},
                        {SESSION_QUALIFY, "QUAL"},
                        {SESSION_TIME_ATTACK, "TIME"}};
    // Each row differs from the state before it, starting from practice, so each step is a real
    // session change and has to write the label anew.
    for (const Row& r : rows) {
        model().sessionState = r.session;
        model().lap = 2;
        step();
        ASSERT_TRUE(page().validState(model()));
        EXPECT_EQ(str(hud().session), r.label);
        EXPECT_TRUE(isShown(hud().session));
    }
    // A game with gaps: the race hides the label, the gaps refill later, the strip goes until the next update.
    selectGame(INTERFACE_F12018);
    // Run again after the game switch so that the session is practice once more and the later move
    // to race counts as a change.
    baseline();
    model().lap = 1;
    step();
    EXPECT_FALSE(isShown(hud().curLapDivA));
    model().sessionState = SESSION_RACE;
    model().deltaAhead = 1.5;
    step();
    // The gap to the car ahead is stored as a positive 1.5 and drawn with a minus sign.
    EXPECT_EQ(str(hud().deltaAhead), "-1.500");
    EXPECT_TRUE(isShown(hud().curLapDivA));
    model().raceState = RACESTATE_FINISHED;
    // Called without an update in between: the emptied gap and the hidden strip come from the
    // state check alone, and the next update would fill them again.
    EXPECT_TRUE(page().validState(model()));
    EXPECT_EQ(str(hud().deltaAhead), "");
    EXPECT_FALSE(isShown(hud().session));
    EXPECT_FALSE(isShown(hud().kersBar));
    model().raceState = RACESTATE_INVALID;
    EXPECT_FALSE(page().validState(model()));
}

TEST_F(LiteHudPageTest, FuelBlockRefreshesEverySecondWithItsStateColours)
{
    show();
    model().fuelPerLap = 2.5;
    model().fuelCap = 100;
    model().fuelLevel = 12;
    step(1001);
    // 12 divided by 2.5 is 4.8 laps, cut down to 4 and not rounded up.
    EXPECT_EQ(str(hud().fuelText), "~4 Laps");
    model().fuelLevel = 20;
    // Exactly 1000 ms is not enough. Had the block refreshed, 20 litres or 8 laps would be drawn
    // as litres in place of the lap count.
    step(1000);
    EXPECT_EQ(str(hud().fuelText), "~4 Laps") << "not before a second has passed";
    model().fuelLevel = 12;
    EXPECT_TRUE(same(hud().fuelIndicator->tint(), {1, 1, 0, 1}));
    model().fuelLevel = 4;
    step();
    // 4 / 2.5 is 1.6 laps, so the text uses the singular and the state turns critical. The bar
    // shows 4 because 4 of 100 litres is 4 %.
    EXPECT_EQ(str(hud().fuelText), "~1 Lap");
    EXPECT_TRUE(same(hud().fuelIndicator->tint(), {1, 0.1, 0.1, 1}));
    EXPECT_EQ(hud().fuelBar->shown(), 4);
    // A tank size of 0 leaves no percentage to work out, so the bar must skip its redraw. The text
    // still follows the level: 2 / 2.5 is 0.8 laps.
    model().fuelCap = 0;
    model().fuelLevel = 2;
    step();
    EXPECT_EQ(str(hud().fuelText), "< 1 Lap");
    EXPECT_EQ(hud().fuelBar->shown(), 4) << "without a tank size the bar keeps its drawing";
    // With no consumption known there is no lap estimate, and the block falls back to litres with
    // a grey indicator even though 0.3 litres is very little.
    model().fuelPerLap = 0;
    model().fuelLevel = 0.3;
    step();
    EXPECT_EQ(str(hud().fuelText), "0.3 L");
    EXPECT_TRUE(same(hud().fuelIndicator->tint(), {0.5, 0.5, 0.5, 1}));
}

TEST_F(LiteHudPageTest, ShiftLightsFlashAndBeep)
{
    show(INTERFACE_F12018);
    model().maxRPM = 9300; // effective 8000
    // The first lamp lights 1300 below the effective maximum, 8000 - 1300 = 6700. One lit lamp
    // changes from frame 1 to 4 and the background stays plain.
    model().rpm = 6700;
    step(1);
    EXPECT_EQ(hud().shiftLights[0]->frame(), 4);
    EXPECT_EQ(hud().shiftLights[1]->frame(), 1);
    EXPECT_EQ(filter(), nullptr);
    // 800 below the maximum starts the yellow stage: the first six lamps go to frame 5 and the
    // background gets its filter, at 0.4 without a stored brightness.
    model().rpm = 7200;
    step(1);
    EXPECT_EQ(hud().shiftLights[5]->frame(), 5);
    ASSERT_NE(filter(), nullptr);
    EXPECT_DOUBLE_EQ(filter()->intensity(), 0.4);
    EXPECT_TRUE(same(hud().carbon->tint(), {1, 1, 0, 1}));
    EXPECT_TRUE(same(hud().gear->color(), kYellow)) << "dark only from 60 %";
    model().rpm = 7600;
    // A speed above 10 and a gear are what the beep rule asks of the model, so this step meets the
    // red stage with a car that is really moving.
    model().speed = 100;
    model().gear = 4;
    step(1);
    EXPECT_EQ(hud().shiftLights[9]->frame(), 6);
    EXPECT_EQ(hud().shiftLights[10]->frame(), 3);
    EXPECT_TRUE(same(hud().carbon->tint(), {1, 0, 0, 1}));
    EXPECT_TRUE(page().bgIsRed());
    // Each look of the background is its own image, the one shown alone: a flash back and forth changes only which.
    const auto shownLooks = [this] {
        int shown = 0;
        // Entries may be null, so each is checked before its visibility is read. A count of 1
        // rules out two backgrounds lying over each other.
        for (const platform::DisplayImage* look : hud().carbonLooks)
            shown += look != nullptr && look->isVisible() ? 1 : 0;
        return shown;
    };
    EXPECT_EQ(shownLooks(), 1);
    EXPECT_EQ(hud().carbon, hud().carbonLooks[2]);
    EXPECT_TRUE(hud().carbon->isVisible());
    model().rpm = 1000;
    step(1);
    EXPECT_EQ(shownLooks(), 1);
    EXPECT_EQ(hud().carbon, hud().carbonLooks[0]);
    EXPECT_EQ(filter(), nullptr);
    EXPECT_FALSE(page().bgIsRed() || page().bgIsYellow());

    // No flash at all at 0 %.
    config.setValue(keys::ShiftIndicatorBGBrightness, 0);
    page().overlayEnded(nullptr);
    // The red stage is reached again and the lamps show it, so the brightness of 0 takes away the
    // background flash and nothing else.
    model().rpm = 7600;
    step(1);
    EXPECT_EQ(filter(), nullptr);
    EXPECT_EQ(hud().shiftLights[0]->frame(), 6);
}

TEST_F(LiteHudPageTest, DarkenedTextsTurnYellowWhenTheFlashEndsWhateverTheBrightnessThen)
{
    config.setValue(keys::ShiftIndicatorBGBrightness, 60);
    show(INTERFACE_AC);
    // 7300 lies in the yellow stage, which begins at 7200 for a maximum of 8000 without an offset.
    // A yellow flash is enough to darken the texts.
    model().rpm = 7300;
    step(1);
    EXPECT_TRUE(same(hud().gear->color(), kDark));
    EXPECT_TRUE(same(hud().nameBehind->color(), kDark));
    config.setValue(keys::ShiftIndicatorBGBrightness, 40);
    // The brightness falls below 60 while the texts are still dark. Restoring them must depend on
    // their having been darkened; a test of the present brightness would leave them dark for good.
    page().overlayEnded(nullptr);
    model().rpm = 1000;
    step(1);
    EXPECT_TRUE(same(hud().gear->color(), kYellow));
    EXPECT_TRUE(same(hud().deltaBehind->color(), kYellow));
    EXPECT_TRUE(same(hud().nameBehind->color(), kYellow));
}

TEST_F(LiteHudPageTest, FlagBannerFadesAndTakesItsEndStateAtHide)
{
    show();
    const platform::DisplayRect* banner = hud().bgFlag;
    // Holds the banner pointer itself, so the check does not touch the page while it is hidden or
    // changing.
    const auto shown = [banner] { return isShown(banner); };
    model().flag = FLAG_COLOUR_BLUE;
    step(1);
    EXPECT_TRUE(shown());
    EXPECT_EQ(banner->alpha(), 0);
    // The fade takes 250 ms. Half way the opacity is only bounded, between 0.2 and 0.8, so the
    // test does not fix the easing curve.
    time.advance(125);
    EXPECT_GT(banner->alpha(), 0.2);
    EXPECT_LT(banner->alpha(), 0.8);
    time.advance(130);
    EXPECT_EQ(banner->alpha(), 1);
    model().flag = FLAG_COLOUR_YELLOW;
    step(1);
    EXPECT_EQ(str(hud().flagText), "YELLOW FLAG         YELLOW FLAG         YELLOW FLAG");
    EXPECT_EQ(banner->alpha(), 1) << "a recolour, no fade";
    model().flag = FLAG_COLOUR_GREEN;
    step(1);
    time.advance(260);
    EXPECT_FALSE(shown());
    // Opacity goes back to 1 once the banner is hidden; otherwise a later show without a fade
    // would bring up an invisible banner.
    EXPECT_EQ(banner->alpha(), 1);

    // Blue, green, blue within 250 ms: shown.
    model().flag = FLAG_COLOUR_BLUE;
    step(1);
    time.advance(260);
    model().flag = FLAG_COLOUR_GREEN;
    step(50);
    // The fade-out is 50 ms old here. Its end step is still to come and must not hide the banner
    // that the second blue flag has claimed.
    model().flag = FLAG_COLOUR_BLUE;
    step(50);
    time.advance(300);
    EXPECT_TRUE(shown());
    EXPECT_EQ(banner->alpha(), 1);

    // Left mid-fade-out: hidden when shown again.
    model().flag = FLAG_COLOUR_NONE;
    step(1);
    time.advance(100);
    // Leaving the page 100 ms into a 250 ms fade must put the banner in its final state at once,
    // because nobody watches the rest of the fade.
    showVehicle();
    settle();
    EXPECT_FALSE(shown());
    EXPECT_EQ(banner->alpha(), 1);
    show();
    EXPECT_FALSE(shown());

    // Left mid-fade-in with the flag out: opaque.
    model().flag = FLAG_COLOUR_RED;
    step(1);
    time.advance(100);
    showVehicle();
    settle();
    EXPECT_TRUE(shown());
    EXPECT_EQ(banner->alpha(), 1);
    EXPECT_EQ(hud().flagText->alpha(), 1);
}

TEST_F(LiteHudPageTest, CountersAndLapTimes)
{
    show();
    Telemetry& t = model();
    t.pos = 3;
    t.numPlayers = 20;
    t.lap = 3;
    t.numLaps = 20;
    step();
    EXPECT_EQ(str(hud().position), "3 / 20");
    EXPECT_EQ(str(hud().lapNum), "3 / 20");
    // This game has no gap display, so its place is used for the previous lap. That needs a
    // finished lap: on lap 1 the caption is empty and the divider hidden.
    EXPECT_EQ(str(hud().nameAhead), "Previous Lap");
    EXPECT_TRUE(isShown(hud().curLapDivA));
    // 3725 seconds is 1 hour, 2 minutes and 5 seconds. A session with time left shows it in place
    // of the lap count, and text of this length is narrowed to 0.8 to fit.
    t.timeLeft = 3725;
    t.curTime = 605;
    step();
    EXPECT_EQ(str(hud().lapText), "Time");
    EXPECT_EQ(str(hud().lapNum), "1:02:05");
    EXPECT_DOUBLE_EQ(hud().lapNum->xScale(), 0.8);
    EXPECT_DOUBLE_EQ(hud().curLap->xScale(), 0.9);
    // 59.6 is cut to 59. Both scales must return to 1, which shows that the narrowing is worked
    // out again for each text.
    t.timeLeft = 59.6;
    t.curTime = 5;
    t.lap = 1;
    step();
    EXPECT_EQ(str(hud().lapNum), "59");
    EXPECT_DOUBLE_EQ(hud().lapNum->xScale(), 1);
    EXPECT_DOUBLE_EQ(hud().curLap->xScale(), 1);
    EXPECT_EQ(str(hud().nameAhead), "");
    EXPECT_FALSE(isShown(hud().curLapDivA));

    // A hidden page draws nothing and takes the game's view at its next show.
    showVehicle();
    settle();
    t.speed = 222;
    dataUpdate();
    EXPECT_NE(str(hud().speed), "222");
    // The change arrives while the page is hidden and must leave the items alone; the view of the
    // new game is applied by the show signal that follows.
    selectGame(INTERFACE_RF2);
    EXPECT_FALSE(isShown(hud().headlights));
    frame.processSignalFunc(SIGNAL_LITEHUD_PAGE);
    settle();
    EXPECT_TRUE(isShown(hud().headlights));
}

} // namespace
} // namespace velkor::dashboards
