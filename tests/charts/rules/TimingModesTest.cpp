/*
 * Checks how the chart picks its display mode and titles, when a mode change reaches the lines,
 * and what a reset clears. Session and race state arrive through update and may choose a mode;
 * setDisplayMode sets one directly. The change is reported to rig.modes at once, but the lines
 * keep their old text until an update draws or the redraw falls due 250 ms later. Time comes from
 * the rig's clock, which the tests advance by hand, so the order of advance and update matters.
 */
#include "TimingRig.h"

namespace velkor::charts::testing {
namespace {

using Titles = std::array<std::string, 3>;

TEST(TimingModes, FirstPracticeUpdateResetsButKeepsModeZeroAndTheConstructionTitles)
{
    TimingRig rig;
    // Created before the first update so that it catches the reset message.
    test::LogCapture log;
    rig.field(20);
    rig.states(SESSION_PRACTICE, RACESTATE_RACING);
    EXPECT_EQ(log.count("[TIMING PAGE] LiveTimingChart, resetting page data for new session"), 1);
    EXPECT_TRUE(rig.chart->settling());
    EXPECT_EQ(rig.chart->displayMode(), DISPLAY_PRACQUAL);
    EXPECT_EQ(rig.chart->modeTitles(), (Titles{"Lap", "Best", "Gap"}));
    // The construction titles already fit mode 0, so no change is flagged, no callback comes and
    // no redraw is scheduled.
    EXPECT_FALSE(rig.chart->takeTitlesChanged());
    EXPECT_TRUE(rig.modes.empty());
    EXPECT_FALSE(rig.chart->refreshPending());
    // The same states again: no reset, no mode change.
    rig.update();
    EXPECT_EQ(log.count("resetting page data"), 1);
}

TEST(TimingModes, TheSessionAndThePlayersRaceStateChooseTheMode)
{
    struct Step
    {
        const char* name;
        int session;
        int race;
        std::vector<int> modes; ///< callbacks since the step before
        Titles titles;
        bool reset;
    };
    // The steps share one chart and each starts from the state the one before left, so they cannot
    // be reordered or run alone. A reset is expected where the session changes; a change of race
    // state within a race only moves the mode: finished and retired lead to mode 3, while starting
    // keeps mode 1.
    const Step steps[] = {
        {"practice", SESSION_PRACTICE, RACESTATE_RACING, {}, {"Lap", "Best", "Gap"}, true},
        {"practice to race", SESSION_RACE, RACESTATE_RACING, {1}, {"Lap", "Last", "Live Gap"}, true},
        {"racing to finished", SESSION_RACE, RACESTATE_FINISHED, {3}, {"Laps", "Fastest Lap", "Gap"}, false},
        {"race to qualifying", SESSION_QUALIFY, RACESTATE_RACING, {0}, {"Laps", "Best", "Gap"}, true},
        {"qualifying to race", SESSION_RACE, RACESTATE_RACING, {1}, {"Lap", "Last", "Live Gap"}, true},
        {"racing to starting", SESSION_RACE, RACESTATE_STARTING, {}, {"Lap", "Last", "Live Gap"}, false},
        {"starting to racing", SESSION_RACE, RACESTATE_RACING, {}, {"Lap", "Last", "Live Gap"}, false},
        {"racing to retired", SESSION_RACE, RACESTATE_RETIRED, {3}, {"Laps", "Fastest Lap", "Gap"}, false},
    };
    TimingRig rig;
    rig.field(20);
    for (const Step& s : steps) {
        SCOPED_TRACE(s.name);
        // Cleared for each step, so the list holds only the callbacks of this one.
        rig.modes.clear();
        test::LogCapture log;
        rig.states(s.session, s.race);
        EXPECT_EQ(rig.modes, s.modes);
        EXPECT_EQ(rig.chart->modeTitles(), s.titles);
        EXPECT_EQ(log.contains("resetting page data for new session"), s.reset);
        if (!s.modes.empty()) {
            EXPECT_TRUE(log.contains(std::string("New Live Timing Display Mode = ") +
                                     TimingChartRules::modeName(s.modes.back())));
        }
        // Lets the settle and any delayed redraw run out, so the next step does not begin inside
        // them.
        rig.clock.advance(2000);
        rig.update();
    }
}

TEST(TimingModes, RaceModeTwoTitlesAreChosenWhenTheModeIsSet)
{
    TimingRig rig;
    rig.start(SESSION_RACE);
    rig.chart->setDisplayMode(DISPLAY_RACE_GAPLEADER);
    EXPECT_EQ(rig.chart->modeTitles(), (Titles{"Lap", "Last", "Leader"}));
    rig.t.player.get(1)->finished = true;
    rig.update();
    ASSERT_TRUE(rig.chart->isRaceFinished());
    EXPECT_EQ(rig.chart->modeTitles(), (Titles{"Lap", "Last", "Leader"})) << "not when the leader finishes later";
    rig.chart->setDisplayMode(DISPLAY_RACE_GAPLEADER);
    EXPECT_EQ(rig.chart->modeTitles(), (Titles{"Laps", "Race Time", "Leader"}));
    // The 1 comes from the start of the race. Setting mode 2 again still calls back, which is also
    // how the titles get chosen anew.
    EXPECT_EQ(rig.modes, (std::vector<int>{1, 2, 2}));
    rig.chart->setDisplayMode(7);
    rig.chart->setDisplayMode(-1);
    EXPECT_EQ(rig.chart->displayMode(), DISPLAY_RACE_GAPLEADER) << "no such mode";
}

TEST(TimingModes, RedrawsOnce250msAfterAModeChangeUnlessAnUpdateComesFirst)
{
    TimingRig rig;
    rig.start(SESSION_RACE);
    ASSERT_EQ(rig.text(2, TimingField::Gap), "+1.500");
    // Changed in the model without an update, so the new numbers can appear only through the
    // delayed redraw.
    rig.t.player.get(2)->deltaLeader = 4.25;
    rig.t.player.get(2)->deltaAhead = 2;

    rig.chart->setDisplayMode(DISPLAY_RACE_GAPLEADER);
    EXPECT_TRUE(rig.chart->refreshPending());
    // 249 ms is one short of the delay; the single millisecond after it makes the redraw fall due.
    rig.clock.advance(249);
    EXPECT_EQ(rig.text(2, TimingField::Gap), "+1.500");
    rig.clock.advance(1);
    EXPECT_EQ(rig.text(2, TimingField::Gap), "+4.250") << "drawn by the delayed redraw";
    EXPECT_FALSE(rig.chart->refreshPending());

    rig.chart->setDisplayMode(DISPLAY_RACE_GAPAHEAD);
    rig.clock.advance(100);
    rig.t.player.get(2)->deltaAhead = 3;
    rig.update();
    EXPECT_FALSE(rig.chart->refreshPending()) << "an update that draws cancels it";
    // The timer is taken off the clock, not merely ignored when it fires.
    EXPECT_EQ(rig.clock.pending(), 0u);

    // An update that stops before drawing (invalid states) leaves it pending.
    rig.chart->setDisplayMode(DISPLAY_RACE_GAPLEADER);
    // The invalid race state makes the update return before it draws, so the redraw is still owed.
    rig.t.raceState = RACESTATE_INVALID;
    rig.update();
    EXPECT_TRUE(rig.chart->refreshPending());

    // Destroying the chart cancels it: nothing is drawn and nothing is left to fire.
    rig.chart->destroy();
    EXPECT_FALSE(rig.chart->refreshPending());
    EXPECT_EQ(rig.clock.pending(), 0u);
    // Runs well past the 250 ms, so a timer left behind would fire on the destroyed chart.
    rig.clock.advance(500);
    EXPECT_EQ(rig.chart->line(2), nullptr);
}

TEST(TimingModes, DelayedRedrawBeforeAnyModelDrawsNothing)
{
    TimingRig rig;
    // The rig was not started, so the chart has seen no model when the redraw falls due.
    rig.chart->setDisplayMode(DISPLAY_RACE_FASTEST);
    rig.clock.advance(300);
    for (int p = 1; p <= 64; ++p)
        EXPECT_FALSE(rig.line(p).visible);
    // The callback does not depend on a model or on drawing.
    EXPECT_EQ(rig.modes, std::vector<int>{3});
}

TEST(TimingModes, ResetKeepsModeCarCountSettleAndAPendingRedraw)
{
    TimingRig rig;
    // Set before start so that the settle rounds it up to 1800, the value the reset must keep.
    rig.t.timeLeft = 1795;
    rig.start(SESSION_QUALIFY);
    rig.chart->setDisplayMode(DISPLAY_RACE_FASTEST);
    ASSERT_EQ(rig.chart->exportFacts().eventTime, 1800);
    // Called while the redraw from the mode change is still waiting, with the clock not advanced
    // in between.
    rig.chart->reset();
    EXPECT_EQ(rig.chart->displayMode(), DISPLAY_RACE_FASTEST);
    EXPECT_EQ(rig.chart->maxCars(), 20);
    EXPECT_TRUE(rig.chart->refreshPending());
    EXPECT_FALSE(rig.chart->settling());
    EXPECT_EQ(rig.chart->exportFacts().sessionState, SESSION_INVALID);
    EXPECT_EQ(rig.chart->exportFacts().trackName, "");
    EXPECT_EQ(rig.chart->exportFacts().eventTime, 1800) << "not the session time";
    EXPECT_EQ(rig.chart->sessionBest().lap, 0);
    for (int p = 1; p <= 64; ++p) {
        EXPECT_FALSE(rig.line(p).visible);
        EXPECT_EQ(rig.text(p, TimingField::Name), "");
        EXPECT_EQ(rig.text(p, TimingField::Pos), std::to_string(p)) << "the position number is fixed";
    }
    // The pending redraw still comes and draws the lines again from the model.
    rig.clock.advance(250);
    // No update was called: the reset clears the lines but leaves the model alone, so the redraw
    // can fill them again.
    EXPECT_TRUE(rig.line(1).visible);
    EXPECT_EQ(rig.text(1, TimingField::Name), "Driver 01");
}

} // namespace
} // namespace velkor::charts::testing
