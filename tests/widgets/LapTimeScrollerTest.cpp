/*
 * Checks the lap list, whose top line follows the running lap while finished laps stack up below
 * it, newest first. The tests replay a session as a series of telemetry updates, and the list
 * works by comparing each update with what it already holds, so the order of the drive() calls is
 * part of each scenario. A higher lap number completes the previous row and opens a new hidden
 * one; later updates with the same number refresh time and validity. Fades run on the fixture's
 * stepped clock and move only when a test advances it.
 */
#include "InstrumentFixture.h"

#include "model/Constants.h"
#include "platform/DisplayText.h"
#include "support/LogCapture.h"
#include "widgets/LapTimeText.h"
#include "widgets/UIControl_LapTimeScroller.h"

namespace velkor::widgets {
namespace {

using platform::Color;
using testing::textOf;
using Scroller = UIControl_LapTimeScroller;

constexpr double kBaseX = 200;
constexpr double kBaseY = 100;

class LapTimeScrollerTest : public testing::InstrumentTest
{
protected:
    // New rows are made only while racing, so the state is set before any test drives a lap.
    LapTimeScrollerTest() { telemetry.raceState = RACESTATE_RACING; }

    Scroller* make(double height) { return Scroller::create(root, instrumentContext(), kBaseX, kBaseY, 300, height); }

    // Writes all four fields on each call, so a flag or time from an earlier call never carries
    // over. A lastLap of 0 stands for an official time not published yet.
    void drive(int lap, double curTime, double lastLap = 0, bool invalid = false)
    {
        telemetry.lap = lap;
        telemetry.curTime = curTime;
        telemetry.lastLap = lastLap;
        telemetry.invalid = invalid;
        list->update(telemetry);
    }

    /// Where a lap's row stands below the top line, or -1 while it is hidden or faded out.
    double rowOffset(int lap) const
    {
        const Scroller::Row* r = list->row(lap);
        // A faded row stays in the list with an alpha of 0, so asking for its visibility alone
        // would not be enough.
        if (r == nullptr || !r->time->isVisible() || r->time->alpha() == 0)
            return -1;
        return r->time->y() - kBaseY;
    }

    // The height holds four lines of 28, and the top line takes one of them.
    Scroller* list = make(112); // three rows
};

TEST(LapTimeText, MinutesSecondsAndNone)
{
    // The time is rounded to milliseconds before minutes are split off, so 59.9996 becomes
    // 1:00.000 and not 0:60.000. Hours are not split off: 3723.5 seconds read 62:03.500. Negative,
    // non-finite and absurdly large times share the dashed text.
    struct Case
    {
        double seconds;
        const char* text;
    } cases[] = {{83.456, "1:23.456"},
                 {7.25, "7.250"},
                 {69.9996, "1:10.000"},
                 {59.9996, "1:00.000"},
                 {0, "0.000"},
                 {3723.5, "62:03.500"},
                 {-1, "-:--.---"},
                 {-0.5, "-:--.---"},
                 {testing::kNaN, "-:--.---"},
                 {testing::kInf, "-:--.---"},
                 {1e300, "-:--.---"}};
    for (const Case& c : cases)
        EXPECT_EQ(lapTimeText(c.seconds), c.text) << c.seconds;
}

TEST_F(LapTimeScrollerTest, CapacityFromTheHeight)
{
    // Whole lines of 28 minus the top line, but at least one row: 220 holds seven lines, hence 6
    // rows, while 83.9 holds two, hence 1.
    struct Case
    {
        double height;
        int rows;
    } cases[] = {{220, 6}, {84, 2}, {83.9, 1}, {56, 1}, {28, 1}, {0, 1}, {-100, 1}, {testing::kNaN, 1}};
    for (const Case& c : cases)
        EXPECT_EQ(Scroller::capacityFor(c.height), c.rows) << c.height;
    EXPECT_EQ(list->capacity(), 3);
    list->setBaseHeight(220);
    EXPECT_EQ(list->capacity(), 6);
}

TEST_F(LapTimeScrollerTest, MissingParentFailsWithALogLine)
{
    test::LogCapture log;
    EXPECT_EQ(Scroller::create(nullptr, instrumentContext(), 0, 0, 0, 100), nullptr);
    EXPECT_TRUE(log.contains("You must specify a display group"));
}

TEST_F(LapTimeScrollerTest, TopLineLayout)
{
    // The list itself stays at the origin and its texts carry the base offset, so the lap number
    // stands at 154, 96.
    EXPECT_EQ(list->pos(), QPointF(0, 0));
    const platform::DisplayText* lap = list->topLapText();
    const platform::DisplayText* time = list->topTimeText();
    EXPECT_EQ(textOf(lap), "");
    EXPECT_EQ(lap->pos(), QPointF(kBaseX - 46, kBaseY - 4));
    EXPECT_EQ(lap->boxWidth(), 64);
    EXPECT_EQ(lap->anchor().x, 1);
    EXPECT_EQ(lap->align(), platform::DisplayText::Align::Right);
    EXPECT_EQ(lap->size(), 24);
    EXPECT_EQ(time->pos(), QPointF(kBaseX + 74, kBaseY - 4));
    EXPECT_EQ(time->boxWidth(), 170);
}

TEST_F(LapTimeScrollerTest, ScriptedSession)
{
    drive(1, 12.5);
    EXPECT_EQ(textOf(list->topLapText()), "1");
    EXPECT_EQ(textOf(list->topTimeText()), "12.500");
    // The running lap already has a row, but a hidden one; its time shows in the top line.
    EXPECT_EQ(rowOffset(1), -1);

    drive(1, 61.25);
    EXPECT_EQ(textOf(list->topTimeText()), "1:01.250");
    EXPECT_EQ(textOf(list->row(1)->time), "1:01.250");

    // Lap 2 begins with the official time of lap 1.
    drive(2, 0.1, 83.456);
    EXPECT_EQ(rowOffset(1), 28);
    EXPECT_EQ(textOf(list->row(1)->time), "1:23.456");
    EXPECT_EQ(list->row(1)->time->color(), Scroller::kWhite);
    EXPECT_EQ(list->row(1)->number->size(), 22);
    EXPECT_EQ(textOf(list->topLapText()), "2");
    EXPECT_EQ(textOf(list->topTimeText()), "0.100");
    EXPECT_EQ(list->topTimeText()->color(), Scroller::kYellow);

    // Each new lap pushes the older rows down by 28.
    drive(3, 0.2, 84.0);
    drive(4, 0.3, 85.0);
    EXPECT_EQ(rowOffset(3), 28);
    EXPECT_EQ(rowOffset(2), 56);
    EXPECT_EQ(rowOffset(1), 84);

    // Lap 5: three rows fit, so lap 1 fades out where it stands.
    drive(5, 0.4, 86.0);
    EXPECT_EQ(rowOffset(4), 28);
    EXPECT_EQ(rowOffset(3), 56);
    EXPECT_EQ(rowOffset(2), 84);
    const Scroller::Row* first = list->row(1);
    EXPECT_EQ(first->time->y(), kBaseY + 84);
    // The fade has begun but the clock has not moved, so the row is still opaque.
    EXPECT_EQ(first->time->alpha(), 1);
    // The fade is linear over 100 ms: after 48 ms the alpha is 1 - 0.48 = 0.52. The remaining 52
    // ms finish it.
    clock.advance(48);
    EXPECT_NEAR(first->time->alpha(), 0.52, 0.01);
    EXPECT_NEAR(first->number->alpha(), 0.52, 0.01);
    clock.advance(52);
    EXPECT_EQ(first->time->alpha(), 0);
    EXPECT_EQ(first->number->alpha(), 0);
    EXPECT_EQ(transitions.running(), 0u);

    drive(6, 0.5, 87.0);
    EXPECT_EQ(list->row(2)->time->y(), kBaseY + 84);
    // Two transitions, for the number and the time of lap 2. Lap 1 has already faded and is not
    // faded again.
    EXPECT_EQ(transitions.running(), 2u);
    // Rows that faded out stay in the list until a reset.
    EXPECT_EQ(list->rowLaps(), (std::vector<int>{1, 2, 3, 4, 5, 6}));
    EXPECT_EQ(list->highestLap(), 6);
    // This counts the lap during which an official time was taken over, so it reads 6 once lap 5's
    // time is in.
    EXPECT_EQ(list->lastFilledLap(), 6);

    // A reset while the fade runs cancels it; the next lap starts a fresh list.
    list->reset();
    EXPECT_EQ(transitions.running(), 0u);
    EXPECT_EQ(textOf(list->topLapText()), "");
    EXPECT_TRUE(list->rowLaps().empty());
    // The two texts of the top line survive the reset.
    EXPECT_EQ(list->numChildren(), 2);
    // The list may start at any lap number; with nothing before it, there is no row to complete.
    drive(7, 3);
    EXPECT_EQ(textOf(list->topLapText()), "7");
    EXPECT_EQ(list->rowLaps(), (std::vector<int>{7}));
    EXPECT_EQ(list->capacity(), 3);
}

TEST_F(LapTimeScrollerTest, InvalidLapsReadRed)
{
    drive(1, 5, 0, true); // a new row is made valid whatever the flag says
    EXPECT_FALSE(list->row(1)->invalid);
    EXPECT_EQ(list->topTimeText()->color(), Scroller::kYellow);
    drive(1, 6, 0, true);
    EXPECT_TRUE(list->row(1)->invalid);
    EXPECT_EQ(list->row(1)->time->color(), Scroller::kInvalidRed);
    EXPECT_EQ(list->topLapText()->color(), Scroller::kTopInvalid);
    EXPECT_EQ(list->topTimeText()->color(), Scroller::kTopInvalid);

    // Lap 1 keeps its red after completion. The flag that arrives with the new lap does not colour
    // the top line, because lap 2's row has just been made.
    drive(2, 0.1, 90, true);
    EXPECT_EQ(list->row(1)->time->color(), Scroller::kInvalidRed);
    EXPECT_EQ(list->topTimeText()->color(), Scroller::kYellow);
    drive(3, 0.1, 91);
    EXPECT_EQ(list->row(1)->number->color(), Scroller::kInvalidRed);

    // Cleared again within the lap: white row, yellow top line.
    drive(3, 1, 91, true);
    drive(3, 2, 91, false);
    EXPECT_FALSE(list->row(3)->invalid);
    EXPECT_EQ(list->row(3)->time->color(), Scroller::kWhite);
    EXPECT_EQ(list->topLapText()->color(), Scroller::kYellow);
}

TEST_F(LapTimeScrollerTest, OfficialTimeWaitsForLastLap)
{
    drive(1, 80.5);
    // Until lastLap is positive, the row keeps the last running time, 80.5 seconds, and the
    // filling is still pending.
    drive(2, 0.2, 0); // the game has not published lap 1's time yet
    EXPECT_EQ(textOf(list->row(1)->time), "1:20.500");
    EXPECT_EQ(list->lastFilledLap(), 0);
    drive(2, 0.3, 81.125);
    EXPECT_EQ(textOf(list->row(1)->time), "1:21.125");
    EXPECT_EQ(textOf(list->topTimeText()), "0.300");
    EXPECT_EQ(list->lastFilledLap(), 2);
    // Lap 1 already has its time, so a later change of lastLap during lap 2 must not overwrite it.
    drive(2, 0.4, 99); // filled once per lap
    EXPECT_EQ(textOf(list->row(1)->time), "1:21.125");
}

TEST_F(LapTimeScrollerTest, CompletedLapStepRunsBeforeTheGates)
{
    telemetry.numLaps = 2;
    drive(1, 30);
    drive(2, 0.5, 88.5);
    // Past the flag: no new row, but the last lap still gets its official time on the top line.
    telemetry.raceState = RACESTATE_FINISHED;
    // The completed lap is filled in before the check for racing stops the update. No third row
    // pushes lap 2 down, so its row stays hidden and the top line keeps showing it.
    drive(3, 0.1, 87.25);
    EXPECT_EQ(list->row(3), nullptr);
    EXPECT_EQ(textOf(list->row(2)->time), "1:27.250");
    EXPECT_EQ(textOf(list->topLapText()), "2");
    EXPECT_EQ(textOf(list->topTimeText()), "1:27.250");
    EXPECT_EQ(rowOffset(2), -1);

    // Beyond the race distance while still racing: the same.
    list->reset();
    telemetry.raceState = RACESTATE_RACING;
    drive(2, 1);
    // Lap 3 exceeds the two laps of the race, which blocks a new row just as the finished state
    // did.
    drive(3, 0.2, 80);
    EXPECT_EQ(list->row(3), nullptr);
    EXPECT_EQ(textOf(list->topTimeText()), "1:20.000");
    EXPECT_EQ(list->highestLap(), 2);

    // Lap numbers below 1 are ignored entirely: the 70 seconds passed as lastLap must not replace
    // the 80.
    for (int lap : {0, -3}) {
        drive(lap, 5, 70);
        EXPECT_EQ(textOf(list->topTimeText()), "1:20.000") << lap;
    }
}

TEST_F(LapTimeScrollerTest, WorksWithoutTransitionsAndDestroys)
{
    // This context has no transitions, so a row leaving the list goes to an alpha of 0 at once.
    WidgetContext bare = context();
    // A height of 56 leaves one row below the top line, so by lap 3 only lap 2 is still shown.
    list = Scroller::create(root, bare, kBaseX, kBaseY, 0, 56);
    for (int lap = 1; lap <= 3; ++lap)
        drive(lap, 1, 60 + lap);
    EXPECT_EQ(list->row(1)->time->alpha(), 0);
    EXPECT_EQ(rowOffset(2), 28);
    list->destroy();
    EXPECT_EQ(list->numChildren(), 0);
    // An update after destroy() has no texts left to write to and just has to return.
    drive(4, 1, 64);
}

} // namespace
} // namespace velkor::widgets
