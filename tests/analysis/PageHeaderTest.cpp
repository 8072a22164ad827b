/*
 * Tests the timing page's header at two levels: the progress text as a plain function of its three
 * inputs, and the session badge, flag badge and cog menu on a page built by the rig. The rig tests
 * change the shared model, send a data update and read the display objects back. Fades run on a
 * stepped clock, so an alpha value belongs to an exact number of milliseconds since the update
 * that started the fade.
 */
#include "TimingPageRig.h"

#include "platform/DisplaySprite.h"
#include "platform/DisplayText.h"
#include "widgets/UIControl_PopupMenu.h"

namespace velkor::analysis::test {
namespace {

TEST(PageHeaderText, ProgressReadsTheTimeLeftFirstThenTheLaps)
{
    struct Case
    {
        double timeLeft;
        int numLaps;
        int lap;
        const char* text;
    };
    // With -1 as the time left, the laps are shown, the current lap held to the count (12 of 10
    // reads 10), or nothing without a count. Not every negative time does this: -0.5 still reads
    // "0".
    const Case cases[] = {
        {0, 0, 0, "0"},
        {75, 0, 0, "1:15"},
        {-1, 0, 0, ""},
        {-1, 10, 12, "Lap 10 of 10"},
        {-1, 10, 0, "Lap 0 of 10"},
        {75, 10, 3, "1:15"},
        {3723, 0, 0, "1:02:03"},
        {-0.5, 0, 4, "0"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(PageHeader::progressText(c.timeLeft, c.numLaps, c.lap).toStdString(), c.text)
            << c.timeLeft << " " << c.numLaps << " " << c.lap;
}

TEST_F(TimingRig, HeaderStartsOnQualifyingAndKeepsItsBadgeThroughAnInvalidSession)
{
    PageHeader& h = page().header();
    EXPECT_EQ(h.session()->frame(), 2);
    EXPECT_EQ(h.sessionProgress()->text(), "--:--");
    model().sessionState = SESSION_PRACTICE;
    model().timeLeft = 75;
    dataUpdate();
    EXPECT_EQ(h.session()->frame(), 1);
    EXPECT_EQ(h.sessionProgress()->text(), "1:15");
    model().sessionState = SESSION_INVALID;
    dataUpdate();
    EXPECT_EQ(h.session()->frame(), 1);
    model().sessionState = SESSION_FORMATION_LAP;
    dataUpdate();
    EXPECT_EQ(h.session()->frame(), 3);
    model().sessionState = SESSION_TIME_ATTACK;
    dataUpdate();
    EXPECT_EQ(h.session()->frame(), 4);
}

TEST_F(TimingRig, FlagFadesInSwapsAtOnceAndFadesOutOnTheSteppedClock)
{
    PageHeader& h = page().header();
    platform::DisplaySprite* flag = h.flag();
    ASSERT_NE(flag, nullptr);
    EXPECT_FALSE(shown(flag));

    model().flag = FLAG_COLOUR_YELLOW;
    dataUpdate();
    EXPECT_TRUE(shown(flag));
    EXPECT_EQ(flag->frame(), 4);
    // The update makes the sprite visible at alpha 0; only the clock raises it, over 250 ms.
    EXPECT_DOUBLE_EQ(flag->alpha(), 0);
    time.advance(125);
    EXPECT_NEAR(flag->alpha(), 0.5, 0.07) << "linear";
    time.advance(125);
    EXPECT_DOUBLE_EQ(flag->alpha(), 1);

    // Yellow straight to blue: the frame changes, no fade.
    model().flag = FLAG_COLOUR_BLUE;
    dataUpdate();
    EXPECT_EQ(flag->frame(), 2);
    EXPECT_DOUBLE_EQ(flag->alpha(), 1);
    EXPECT_EQ(transitions.running(), 0u);

    // Out and back within 1250 ms: the fade-out stops and the badge fades in again from 0.
    model().flag = FLAG_COLOUR_YELLOW;
    dataUpdate();
    model().flag = FLAG_COLOUR_NONE;
    dataUpdate();
    EXPECT_TRUE(h.flagFadingOut());
    time.advance(600);
    // A linear fade would still stand at 1 - 600 / 1250 = 0.52 here, so the bound of 0.2 tells the
    // two curves apart.
    EXPECT_LT(flag->alpha(), 0.2) << "exponential ease-out drops fast";
    EXPECT_TRUE(shown(flag));
    model().flag = FLAG_COLOUR_YELLOW;
    dataUpdate();
    EXPECT_FALSE(h.flagFadingOut());
    EXPECT_DOUBLE_EQ(flag->alpha(), 0);
    time.advance(250);
    EXPECT_DOUBLE_EQ(flag->alpha(), 1);
    // This runs well past the 1250 ms at which the stopped fade-out would have hidden the sprite.
    time.advance(1250);
    EXPECT_TRUE(shown(flag)) << "the cancelled fade-out never hides it";

    // A finished race shows the chequered flag whatever the game reports; 8 hides like 0.
    model().raceState = RACESTATE_FINISHED;
    dataUpdate();
    EXPECT_EQ(flag->frame(), 7);
    // The race state has to leave finished first, as it overrides the reported flag.
    model().raceState = RACESTATE_RACING;
    model().flag = FLAG_COLOUR_RED;
    dataUpdate();
    time.advance(1250);
    EXPECT_FALSE(shown(flag));
    // Once the fade-out ends, the sprite is hidden with its alpha back at 1 and its last frame
    // kept.
    EXPECT_DOUBLE_EQ(flag->alpha(), 1);
    EXPECT_EQ(flag->frame(), 7) << "the red flag is never shown";
}

TEST_F(TimingRig, HidingForgetsTheFlagSoShowingFadesItInAgain)
{
    PageHeader& h = page().header();
    show();
    model().flag = FLAG_COLOUR_YELLOW;
    dataUpdate();
    // Hiding comes 100 ms into the 250 ms fade-in, so it has to end a running fade as well.
    time.advance(100);
    hide();
    EXPECT_FALSE(shown(h.flag()));
    EXPECT_EQ(h.lastFlag(), 0);
    EXPECT_DOUBLE_EQ(h.flag()->alpha(), 1);
    show();
    // The model still holds yellow; the update counts it as new only because hiding set the last
    // flag to 0.
    dataUpdate();
    EXPECT_TRUE(shown(h.flag()));
    EXPECT_DOUBLE_EQ(h.flag()->alpha(), 0);
}

TEST_F(TimingRig, CogOpensAndClosesTheMenuAndAnUnknownEntryIsLogged)
{
    PageHeader& h = page().header();
    show();
    const QPointF cog = h.config()->mapToScene(QPointF(0, 0));
    EXPECT_TRUE(touch(platform::TouchPhase::Began, cog.x(), cog.y()));
    EXPECT_TRUE(touch(platform::TouchPhase::Ended, cog.x(), cog.y()));
    EXPECT_TRUE(h.popupMenu()->isOpen());
    time.advance(200);
    EXPECT_EQ(scenes.currentSceneName(), "timingPage") << "a tap on the cog does not turn the page";
    tap(cog.x(), cog.y());
    EXPECT_FALSE(h.popupMenu()->isOpen());

    // The handler is called directly, so the entry need not exist in the menu.
    page().onPopupSelection("Bogus");
    EXPECT_TRUE(log.contains("[TIMING PAGE] onPopupSelection - unhandled button Bogus"));
    page().onPopupSelection("Config");
    ASSERT_EQ(optionsOpened.size(), 1u);
    EXPECT_EQ(optionsOpened[0], (nlohmann::json{{"page", PAGE_TIMING}}));
    EXPECT_EQ(telemetryDumps, 0) << "only the simulator dumps the model";
}

TEST_F(TimingRig, TheSimulatorsOptionsEntryDumpsTheModelFirst)
{
    // The platform and simulator flag take effect only in the call that creates the page, so this
    // has to be the test's first page() call.
    page("android", true).onPopupSelection("Config");
    EXPECT_EQ(telemetryDumps, 1);
    EXPECT_EQ(optionsOpened.size(), 1u);
}

} // namespace
} // namespace velkor::analysis::test
