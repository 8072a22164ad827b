/*
 * Drives the timing chart through TimingRig and reads back what its lines show: text, colour,
 * status mark and visibility. A test changes records in the model, calls update and then looks at
 * the lines, since a changed record shows only once the chart has drawn. What a field holds
 * depends on the display mode, on whether the car and the leader have finished and on which lap is
 * in view. The expected numbers build on the rig's starting field, where positions 1 to 3 have
 * best laps of 90.25, 90.5 and 90.75 s.
 */
#include "TimingRig.h"

#include <limits>

namespace velkor::charts::testing {
namespace {

using F = TimingField;

TEST(TimingFields, ModeOneGapsAheadInLapsAndTime)
{
    TimingRig rig;
    rig.start(SESSION_RACE);
    ASSERT_EQ(rig.chart->displayMode(), DISPLAY_RACE_GAPAHEAD);
    // A negative gap counts whole laps and any other is in seconds, so 0 is a real gap here and
    // not a missing one.
    rig.t.player.get(2)->deltaAhead = 0;
    rig.t.player.get(3)->deltaAhead = -1;
    rig.t.player.get(4)->deltaAhead = -2;
    rig.t.player.get(5)->deltaAhead = 0;
    // Same gap of 0 as position 2, so the lap alone makes this field empty.
    rig.t.player.get(5)->lap = 1;
    rig.update();
    EXPECT_EQ(rig.text(1, F::Gap), "") << "the leader";
    EXPECT_EQ(rig.text(2, F::Gap), "+0.000") << "P2 from lap 2 with a gap of 0";
    EXPECT_EQ(rig.text(3, F::Gap), "+1 lap");
    EXPECT_EQ(rig.text(4, F::Gap), "+2 laps");
    EXPECT_EQ(rig.text(5, F::Gap), "") << "still on lap 1";
    // Position 6 was not touched and shows the rig's own gap of 1.5 s.
    EXPECT_EQ(rig.text(6, F::Gap), "+1.500");
    EXPECT_EQ(rig.colour(6, F::Gap), palette::Gray);
    EXPECT_EQ(rig.text(6, F::Laps), "5") << "the lap being driven";
    EXPECT_EQ(rig.text(6, F::Pos), "6");
    EXPECT_EQ(rig.colour(6, F::Pos), palette::Aqua);

    // A finished car shows its race-time gap ahead when it has one.
    PlayerRecord& p6 = *rig.t.player.get(6);
    p6.finished = true;
    p6.deltaRaceTimeAhead = 0.75;
    rig.update();
    EXPECT_EQ(rig.text(6, F::Gap), "+0.750");
}

TEST(TimingFields, ModeZeroSessionBestIsPurpleWithAPurpleName)
{
    TimingRig rig;
    rig.start(SESSION_PRACTICE);
    // A best lap of 0 stands for no lap yet: the time becomes a gray placeholder and the gap reads
    // "+0.000" instead of a negative difference from 90.25.
    rig.t.player.get(4)->bestLapTime = 0;
    rig.update();
    EXPECT_EQ(rig.text(1, F::LapTime), "1:30.250");
    EXPECT_EQ(rig.colour(1, F::LapTime), palette::Purple);
    EXPECT_EQ(rig.colour(1, F::Name), palette::Purple);
    EXPECT_EQ(rig.text(1, F::Gap), "") << "the fastest car in position 1";
    EXPECT_EQ(rig.text(2, F::LapTime), "1:30.500");
    EXPECT_EQ(rig.colour(2, F::LapTime), palette::Yellow);
    EXPECT_EQ(rig.colour(2, F::Name), palette::White);
    // 90.5 - 90.25: in this mode the gap is counted from the session best, not from the car ahead.
    EXPECT_EQ(rig.text(2, F::Gap), "+0.250");
    EXPECT_EQ(rig.text(2, F::Laps), "4") << "laps completed";
    EXPECT_EQ(rig.text(4, F::LapTime), "-:--.---");
    EXPECT_EQ(rig.colour(4, F::LapTime), palette::Gray);
    EXPECT_EQ(rig.text(4, F::Gap), "+0.000");

    // The fastest car in another position: "+0.000", purple.
    rig.t.player.get(3)->bestLapTime = 89;
    rig.update();
    // 89 beats 90.25, so the session best moves to position 3, and position 1 falls back to yellow
    // in the same update.
    EXPECT_EQ(rig.colour(3, F::LapTime), palette::Purple);
    EXPECT_EQ(rig.text(3, F::Gap), "+0.000");
    EXPECT_EQ(rig.colour(1, F::LapTime), palette::Yellow);
}

TEST(TimingFields, LastLapColoursInModeOneAndNeverRedForBestLaps)
{
    TimingRig rig;
    rig.start(SESSION_RACE);
    PlayerRecord& p1 = *rig.t.player.get(1);
    PlayerRecord& p2 = *rig.t.player.get(2);
    PlayerRecord& p3 = *rig.t.player.get(3);
    p1.lastLapTime = p1.bestLapTime; // also the session best
    // Equal to the car's own best of 90.5 but not to the session's 90.25, so green and not purple.
    p2.lastLapTime = p2.bestLapTime;
    getPlayerTiming(&p3, 5)->invalid = true; // the lap in view (sector 2 of lap 5)
    rig.update();
    EXPECT_EQ(rig.colour(1, F::LapTime), palette::Purple);
    EXPECT_EQ(rig.colour(2, F::LapTime), palette::Green);
    EXPECT_EQ(rig.colour(3, F::LapTime), palette::Red);
    EXPECT_EQ(rig.colour(3, F::S1), palette::Red);
    // Position 4 is the control: a valid lap that is no best of any kind.
    EXPECT_EQ(rig.colour(4, F::LapTime), palette::Yellow);
    EXPECT_EQ(rig.colour(4, F::S1), palette::White);

    // Both modes show the best lap in this field, so the invalid lap in view must not colour it.
    // The loop ends in DISPLAY_RACE_FASTEST, which the sector checks after it rely on.
    for (const int mode : {DISPLAY_PRACQUAL, DISPLAY_RACE_FASTEST}) {
        SCOPED_TRACE(mode);
        rig.chart->setDisplayMode(mode);
        rig.update();
        EXPECT_NE(rig.colour(3, F::LapTime), palette::Red);
        EXPECT_EQ(rig.text(3, F::LapTime), "1:30.750");
    }
    // Mode 3 shows the best sectors, never red either.
    EXPECT_EQ(rig.text(3, F::S1), "30.300");
    // Position 3 shows its own best sector, which is not the session's, so green; position 1 holds
    // the session's best with 30.100, so purple.
    EXPECT_EQ(rig.colour(3, F::S1), palette::Green);
    EXPECT_EQ(rig.colour(1, F::S1), palette::Purple);
}

TEST(TimingFields, ModeThreeShowsTheSectorsOfAFinishersBestLap)
{
    TimingRig rig;
    rig.start(SESSION_RACE, 3);
    rig.chart->setDisplayMode(DISPLAY_RACE_FASTEST);
    PlayerRecord& p2 = *rig.t.player.get(2);
    p2.finished = true;
    p2.bestLap = 3;
    LapTiming& best = *getPlayerTiming(&p2, 3);
    // These differ from the car's best sectors (30.200 for S1), so the text tells which source was
    // used.
    best.curS1 = 30.7;
    best.curS2 = 29.8;
    best.curS3 = 30.9;
    PlayerRecord& p3 = *rig.t.player.get(3);
    p3.finished = true;
    p3.bestLap = 2; // no record of that lap: the car's best sectors
    // Without the record the lookup for lap 2 fails and the best sectors have to step in.
    p3.timing.erase(2);
    rig.update();
    EXPECT_EQ(rig.text(2, F::S1), "30.700");
    EXPECT_EQ(rig.text(2, F::S3), "30.900");
    EXPECT_EQ(rig.text(3, F::S1), "30.300");
    EXPECT_EQ(rig.text(1, F::S1), "30.100") << "not finished: its best sector";
    // getPlayerTiming would add a record for the missing lap, so a count of 0 shows that drawing
    // did not go through it here.
    EXPECT_EQ(p3.timing.count(2), 0u) << "looked up, not created";
}

TEST(TimingFields, CarsThatJoinedMidSessionAndTheUnknownPoleTime)
{
    TimingRig rig;
    rig.start(SESSION_RACE);
    PlayerRecord& p4 = *rig.t.player.get(4);
    PlayerRecord& p5 = *rig.t.player.get(5);
    // A midSessionPos marks a car that joined while the session was running; its earlier times are
    // unknown, hence the question marks and the empty gap.
    p4.midSessionPos = 2;
    p5.midSessionPos = 3;
    // Being the player's car wins over having joined late: the name is green although position 4,
    // also a late joiner, is gray.
    p5.isPlayer = true;
    rig.update();
    EXPECT_EQ(rig.text(4, F::LapTime), "?:??.???");
    EXPECT_EQ(rig.colour(4, F::LapTime), palette::Gray);
    EXPECT_EQ(rig.text(4, F::Gap), "");
    EXPECT_EQ(rig.colour(4, F::Name), palette::Gray);
    EXPECT_EQ(rig.colour(5, F::Name), palette::Green) << "the player's car";
    EXPECT_EQ(rig.colour(6, F::Name), palette::White);
    EXPECT_EQ(rig.text(6, F::Gap), "+1.500");

    // With the leader itself a late joiner there is no known time to count from, so the gaps go
    // empty for the whole field, position 6 with its 1.5 s included.
    rig.t.player.get(1)->midSessionPos = 1;
    rig.update();
    EXPECT_TRUE(rig.chart->poleTimeIsUnknown());
    for (int p = 1; p <= 20; ++p)
        EXPECT_EQ(rig.text(p, F::Gap), "") << p;
}

TEST(TimingFields, ModeTwoAfterTheLeaderHasFinished)
{
    TimingRig rig;
    rig.start(SESSION_RACE);
    PlayerRecord& p1 = *rig.t.player.get(1);
    PlayerRecord& p2 = *rig.t.player.get(2);
    PlayerRecord& p3 = *rig.t.player.get(3);
    p1.finished = true;
    p1.raceTime = 1510.123;
    p1.deltaRaceTime = 0;
    p2.finished = true;
    p2.raceTime = 1512.5;
    p2.deltaRaceTime = 2.377;
    p3.finished = true;
    p3.raceTime = -1;
    p3.deltaRaceTime = -1;
    // Used because deltaRaceTime is -1 as well: the gap then falls back to the gap to the leader,
    // one lap.
    p3.deltaLeader = -1;
    // Position 4 is still running, yet a race-time gap it already has is shown in place of the gap
    // to the leader.
    rig.t.player.get(4)->deltaRaceTime = 6.25;
    // The chart must see that the leader has finished before the mode is set, because the titles
    // are chosen at that moment. The second update then draws the new mode without waiting for the
    // delayed redraw.
    rig.update();
    rig.chart->setDisplayMode(DISPLAY_RACE_GAPLEADER);
    rig.update();
    EXPECT_EQ(rig.chart->modeTitles(), (std::array<std::string, 3>{"Laps", "Race Time", "Leader"}));
    EXPECT_EQ(rig.text(1, F::LapTime), "25:10.123");
    EXPECT_EQ(rig.text(2, F::LapTime), "25:12.500");
    EXPECT_EQ(rig.text(2, F::Gap), "+2.377");
    EXPECT_EQ(rig.text(3, F::LapTime), "+1 lap");
    EXPECT_EQ(rig.text(3, F::Gap), "+1 lap") << "no race-time gap: the gap to the leader";
    EXPECT_EQ(rig.text(4, F::LapTime), "-:--.---") << "not finished yet";
    EXPECT_EQ(rig.text(4, F::Gap), "+6.250");
    EXPECT_EQ(rig.text(4, F::Laps), "4") << "laps completed once the race is finished";
    EXPECT_EQ(rig.text(2, F::S1), "30.200") << "a finisher shows its best sectors";
    EXPECT_EQ(rig.text(4, F::S1), "30.600") << "the others the lap in view";
}

TEST(TimingFields, TheFirstSectorOfALapStillShowsTheLapBefore)
{
    TimingRig rig;
    rig.start(SESSION_RACE);
    PlayerRecord& p7 = *rig.t.player.get(7);
    // In sector 1 no sector of lap 5 is complete, so the line keeps showing lap 4.
    p7.sector = 1;
    // Marks lap 4 and not lap 5, so red shows that the colour comes from the same lap as the
    // times.
    getPlayerTiming(&p7, 4)->invalid = true;
    rig.update();
    EXPECT_EQ(rig.text(7, F::S1), "30.400");
    EXPECT_EQ(rig.text(7, F::S2), "29.900");
    EXPECT_EQ(rig.text(7, F::S3), "31.000");
    EXPECT_EQ(rig.colour(7, F::S3), palette::Red);
    p7.sector = 2;
    rig.update();
    EXPECT_EQ(rig.text(7, F::S1), "30.900") << "lap 5 from sector 2";
    // The sectors still to come are emptied and do not keep the values of lap 4.
    EXPECT_EQ(rig.text(7, F::S2), "");
    EXPECT_EQ(rig.text(7, F::S3), "");
    EXPECT_EQ(rig.colour(7, F::S1), palette::White);

    // A lap never driven gets a zeroed record from getPlayerTiming.
    p7.lap = 9;
    rig.update();
    ASSERT_EQ(p7.timing.count(9), 1u);
    EXPECT_EQ(p7.timing.at(9).curS1, 0);
    EXPECT_FALSE(p7.timing.at(9).invalid);
    // A sector time of 0 means not driven and is drawn as empty text, not as 0.000.
    EXPECT_EQ(rig.text(7, F::S1), "");
}

TEST(TimingFields, FewerCarsHideTheirLinesAndTheScrollRangeFollowsTheCount)
{
    TimingRig rig(576);
    rig.start(SESSION_RACE);
    EXPECT_DOUBLE_EQ(rig.chart->yScrollMin(), -128);
    for (int p = 1; p <= 20; ++p)
        EXPECT_TRUE(rig.line(p).visible) << p;
    EXPECT_FALSE(rig.line(21).visible);
    // Dragged to the bottom, then the field shrinks: the offset comes up with the range.
    rig.chart->touch(GesturePhase::Began, 1, 100, 300);
    // The finger travels 200 units but the range is only 128, so the offset stops at -128.
    rig.chart->touch(GesturePhase::Moved, 1, 100, 100);
    EXPECT_DOUBLE_EQ(rig.chart->scrollOffset(), -128);
    // The gesture ends before the field shrinks, so the update alone has to bring the offset back.
    rig.chart->touch(GesturePhase::Ended, 1, 100, 100);
    rig.t.numPlayers = 12;
    rig.update();
    for (int p = 1; p <= 20; ++p)
        EXPECT_EQ(rig.line(p).visible, p <= 12) << p;
    EXPECT_DOUBLE_EQ(rig.chart->yScrollMin(), 0);
    EXPECT_DOUBLE_EQ(rig.chart->scrollOffset(), 0);

    rig.field(64);
    rig.update();
    EXPECT_DOUBLE_EQ(rig.chart->yScrollMin(), -1216);
    EXPECT_TRUE(rig.line(64).visible);
}

TEST(TimingFields, ReceivedCountsAndPositionsAreChecked)
{
    TimingRig rig;
    rig.start(SESSION_RACE, 3);
    // Counts outside 0 to 64 are held to the nearer end: 1000 gives 64, and the lowest int gives
    // 0.
    rig.t.numPlayers = 1000;
    rig.update();
    EXPECT_EQ(rig.chart->maxCars(), 64);
    rig.t.numPlayers = std::numeric_limits<int>::min();
    rig.update();
    EXPECT_EQ(rig.chart->maxCars(), 0);
    EXPECT_FALSE(rig.line(1).visible);

    rig.t.numPlayers = 3;
    rig.t.player.get(2)->rp = 65;
    rig.t.player.get(3)->rp = -4;
    rig.t.raceOrder.set(1, 99); // no such slot: that place has no car
    rig.update();
    EXPECT_FALSE(rig.line(1).visible);
    EXPECT_FALSE(rig.line(2).visible);
    EXPECT_EQ(rig.chart->line(65), nullptr);

    // Times that are no numbers draw nothing and do not become the session best.
    rig.t.raceOrder.set(1, 1);
    PlayerRecord& p1 = *rig.t.player.get(1);
    p1.bestLapTime = std::numeric_limits<double>::quiet_NaN();
    // Negative, but it must not be taken for a number of laps.
    p1.deltaAhead = -std::numeric_limits<double>::infinity();
    p1.lastLapTime = std::numeric_limits<double>::infinity();
    rig.update();
    EXPECT_TRUE(rig.line(1).visible);
    EXPECT_EQ(rig.text(1, F::LapTime), "-:--.---");
    EXPECT_EQ(rig.text(1, F::Gap), "");
    // This is the car's earlier best, still held by the chart although the record now has NaN.
    EXPECT_DOUBLE_EQ(rig.chart->sessionBest().lap, 90.25);
}

TEST(TimingFields, AFinishedRaceOfPositionsDrawsIntoTheLineOfEachCarsPosition)
{
    TimingRig rig;
    rig.start(SESSION_RACE, 3);
    // Running order and positions disagree for a moment: each car is drawn into the line of its own position.
    rig.t.raceOrder.set(1, 2);
    rig.t.raceOrder.set(2, 1);
    rig.update();
    // The order is swapped but rp is not, and the names stay put: rp picks the line, whatever
    // order the cars are visited in.
    EXPECT_EQ(rig.text(1, F::Name), "Driver 01");
    EXPECT_EQ(rig.text(2, F::Name), "Driver 02");
    rig.t.player.get(1)->rp = 2;
    rig.t.player.get(2)->rp = 1;
    rig.update();
    EXPECT_EQ(rig.text(1, F::Name), "Driver 02");
    EXPECT_EQ(rig.text(2, F::Name), "Driver 01");
}

TEST(TimingFields, StatusMarkPitsAndTyres)
{
    TimingRig rig;
    rig.start(SESSION_RACE, 3);
    PlayerRecord& p1 = *rig.t.player.get(1);
    PlayerRecord& p2 = *rig.t.player.get(2);
    p1.inPits = true;
    p1.tyreSymbol = "S";
    p2.tyreSymbol = "Medium";
    p2.tyreSymbolR = 1;
    p2.tyreSymbolG = 2;
    // NaN ends up as 1, as does the 2 for green.
    p2.tyreSymbolB = std::numeric_limits<double>::quiet_NaN();
    rig.update();
    EXPECT_EQ(rig.line(1).statusFrame, kStatusPitFrame);
    EXPECT_EQ(rig.line(1).statusTint, palette::Aqua);
    // The pits win over the tyre: the symbol "S" is set but not shown.
    EXPECT_FALSE(rig.line(1).tyreShown);
    EXPECT_EQ(rig.line(2).statusFrame, kStatusTyreFrame);
    EXPECT_TRUE(rig.line(2).tyreShown);
    EXPECT_EQ(rig.line(2).tyreLetter, "M");
    EXPECT_EQ(rig.line(2).tyreColour, (ChartColour{1, 1, 1})) << "held to 0..1";
    EXPECT_FALSE(rig.line(3).tyreShown);
    EXPECT_EQ(rig.line(3).statusTint, palette::White);
}

TEST(TimingFields, NamesAreCutAtACharacterBoundary)
{
    TimingRig rig;
    rig.start(SESSION_RACE, 2);
    // The first 17 bytes are plain ASCII and the next character takes bytes 18 and 19. A cut
    // between those two would leave broken UTF-8, so the character is dropped whole. The hex
    // escape ends at the s, which is no hex digit.
    rig.t.player.get(1)->name = "Marianne Holberg \xC3\x98st";
    rig.t.player.get(2)->name = "Short";
    rig.update();
    EXPECT_EQ(rig.text(1, F::Name), "Marianne Holberg ");
    EXPECT_EQ(rig.text(2, F::Name), "Short");
}

TEST(TimingFields, AnUnchangedUpdateChangesNoLine)
{
    TimingRig rig;
    rig.start(SESSION_RACE);
    // A revision that stays the same shows that an update found nothing new for that line; the
    // hidden lines past the 20 cars are compared too.
    std::vector<std::uint64_t> before;
    for (int p = 1; p <= 64; ++p)
        before.push_back(rig.line(p).revision);
    rig.clock.advance(1500); // a gap refresh falls due too
    rig.update();
    for (int p = 1; p <= 64; ++p)
        EXPECT_EQ(rig.line(p).revision, before[static_cast<std::size_t>(p - 1)]) << p;
}

} // namespace
} // namespace velkor::charts::testing
