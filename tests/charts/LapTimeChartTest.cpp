/*
 * Drives laps through the chart rig and checks what the lap time chart shows: texts, colours,
 * positions, scrolling and stored personal bests. The rig makes the chart on its page and passes
 * the telemetry of lap() and at() on to it, so tests build the chart first, start a session and
 * then add laps. Positions are counted from the centre of a 960 x 640 stage, so its left edge is
 * -480 and its top -320. Objects that were removed are deleted when Qt delivers its deferred
 * deletes, which is why some tests send those events before they look again.
 */
#include "ChartRig.h"

#include "model/SettingsKeys.h"
#include "platform/DisplayRect.h"
#include "platform/DisplayText.h"

#include <filesystem>

namespace velkor::charts::testing {
namespace {

using Best = LapChartRules::Best;

// Text colours carry an alpha, so palette colours get an alpha of 1 to compare equal to them.
platform::Color rgb(const ChartColour& c)
{
    return {c.r, c.g, c.b, 1};
}

TEST(LapTimeChart, NeedsAParentGroup)
{
    ChartRig rig;
    test::LogCapture log;
    ChartContext ctx{rig.display, rig.config, rig.bests, rig.time};
    EXPECT_EQ(UIControl_LapTimeChart::create(nullptr, ctx, 0, 0, 960, 576), nullptr);
    EXPECT_TRUE(log.contains("You must specify a display group"));
}

TEST(LapTimeChart, ThreeGroupsAndThirtyTwoHiddenLines)
{
    ChartRig rig;
    UIControl_LapTimeChart* chart = rig.make();
    ASSERT_NE(chart, nullptr);
    // The chart itself is the first of the three groups it adds to the page, and the column lines
    // come last, above the others.
    EXPECT_EQ(rig.page->numChildren(), 3);
    EXPECT_EQ(rig.page->child(0), chart);
    EXPECT_EQ(rig.page->child(2), &chart->vLinesLayer());
    for (int lap = 1; lap <= 32; ++lap) {
        ASSERT_NE(chart->lineView(lap), nullptr) << lap;
        EXPECT_FALSE(chart->lapText(lap, LapField::CurLap)->isVisible());
    }
    EXPECT_EQ(chart->lineView(33), nullptr);
    EXPECT_EQ(chart->getLapLineHeight(), 28);
    EXPECT_EQ(textOf(chart->bestText(Best::Session, LapField::LapNum)), "SB ");
    EXPECT_EQ(textOf(chart->bestText(Best::Theoretical, LapField::LapNum)), "TB ");
}

TEST(LapTimeChart, DrawsTheFixtureWhereTheColumnsAre)
{
    ChartRig rig;
    UIControl_LapTimeChart* chart = rig.make();
    rig.driveFixture();
    EXPECT_EQ(textOf(chart->lapText(2, LapField::CurLap)), "1:23.456");
    EXPECT_EQ(chart->lapText(2, LapField::CurLap)->color(), rgb(palette::Purple));
    EXPECT_EQ(chart->lapText(3, LapField::S2Lap)->color(), rgb(palette::Red));
    // Lap 4 is still running and shows its current time; lap 5 has a line, but it stays hidden.
    EXPECT_EQ(textOf(chart->lapText(4, LapField::CurLap)), "40.000");
    EXPECT_TRUE(chart->lapText(4, LapField::CurLap)->isVisible());
    EXPECT_FALSE(chart->lapText(5, LapField::CurLap)->isVisible());
    EXPECT_EQ(textOf(chart->bestText(Best::Theoretical, LapField::CurLap)), "1:22.956");
    EXPECT_EQ(textOf(chart->bestText(Best::Personal, LapField::CurLap)), "1:23.100");

    // Right edges 4 units inside the columns from the left of the stage: 50, 200, 312, 420, ...
    const double left = -480;
    EXPECT_DOUBLE_EQ(chart->lapText(1, LapField::LapNum)->x(), left + 50 - 4);
    EXPECT_DOUBLE_EQ(chart->lapText(1, LapField::CurLap)->x(), left + 200 - 4);
    // The last column ends at the stage's right edge, 480, so its text ends at 476.
    EXPECT_DOUBLE_EQ(chart->lapText(1, LapField::S3Gap)->x(), left + 960 - 4);
    // Line n is centred 42 + 28 (n - 1) below the top of the area; "TB " ends at the stage's bottom.
    EXPECT_DOUBLE_EQ(chart->lapText(3, LapField::CurLap)->y(), -320 + 62 + 42 + 56);
    EXPECT_DOUBLE_EQ(chart->bestText(Best::Theoretical, LapField::CurLap)->y(), 320 - 14);
    // 70 is 14 + 2 x 28: "SB " is centred two lines above "TB ", leaving room for one line between
    // them.
    EXPECT_DOUBLE_EQ(chart->bestText(Best::Session, LapField::CurLap)->y(), 320 - 70);
}

TEST(LapTimeChart, ColumnsGrowWithTheWidth)
{
    const LapChartColumns wide = lapChartColumns(-960, 1920);
    EXPECT_EQ(wide[0].width, 50);
    // The extra 960 units are shared by the eight columns after the first, 120 to each: 150 + 120
    // = 270. The first column keeps its 50.
    EXPECT_EQ(wide[1].width, 270);
    EXPECT_EQ(wide[8].width, 228);
    EXPECT_DOUBLE_EQ(wide[8].right(), -960 + 50 + 270 + 232 + 6 * 228);
    const LapChartColumns narrow = lapChartColumns(0, 955);
    // (955 - 960) / 8 = -0.625 rounds down to -1, so 150 becomes 149; cutting off the fraction
    // would have left 150.
    EXPECT_EQ(narrow[1].width, 149) << "floor of a negative eighth";
}

TEST(LapTimeChart, ScrollsTheLinesAndLaterLinesAreMadeOnFirstUse)
{
    ChartRig rig;
    UIControl_LapTimeChart* chart = rig.make();
    rig.startRace(0);
    for (int lap = 1; lap <= 34; ++lap)
        rig.lap(lap, 29, 28, 28, 85);
    // Finishing lap 34 starts lap 35, which gets a line; nothing is made ahead for lap 36.
    ASSERT_NE(chart->lineView(35), nullptr);
    EXPECT_EQ(chart->lineView(36), nullptr);
    const double minimum = (640 - 64) - 28.0 * (35 + 5);
    // 576 - 28 x 40 = -544, the lowest offset. The chart went there without a touch, so the
    // running lap stays in view.
    EXPECT_DOUBLE_EQ(chart->rules().scroll().offset(), minimum);
    // The lines' group moves with the offset, inside the clipped surface.
    const QPointF lap35 = chart->lapText(35, LapField::CurLap)->localToContent({0, 0});
    EXPECT_DOUBLE_EQ(lap35.y() - 320, -320 + 62 + 42 + 28.0 * 34 + minimum);

    chart->enableTouchHandler();
    // A second enable must not add a second listener, or the 40-unit drag below would count twice.
    chart->enableTouchHandler();
    rig.input.touch(platform::TouchPhase::Began, 1, {480, 300});
    rig.input.touch(platform::TouchPhase::Moved, 1, {480, 340});
    EXPECT_TRUE(chart->isScrolling());
    EXPECT_DOUBLE_EQ(chart->rules().scroll().offset(), minimum + 40);
    rig.input.touch(platform::TouchPhase::Ended, 1, {480, 340});
    EXPECT_TRUE(chart->isScrolling()) << "the outcome lasts until the next touch";
    chart->disableTouchHandler();
    chart->disableTouchHandler();
    EXPECT_FALSE(chart->touchHandlerOn());
    rig.input.touch(platform::TouchPhase::Began, 1, {480, 300});
    rig.input.touch(platform::TouchPhase::Moved, 1, {480, 400});
    EXPECT_DOUBLE_EQ(chart->rules().scroll().offset(), minimum + 40);
}

TEST(LapTimeChart, UpdateOptionsReadsTheGapModeAndTheGameBestToggle)
{
    ChartRig rig;
    // Set before the chart is made, so the value has to be read during construction.
    rig.config.setValue(keys::ShowGapRelativeTo, 1);
    UIControl_LapTimeChart* chart = rig.make();
    EXPECT_EQ(chart->rules().gapMode(), 1);
    rig.startRace();
    rig.lap(1, 29, 28, 28, 85);
    rig.lap(2, 28, 28, 28, 84);
    // Mode 1 compares with the faster lap: 85 - 84 = +1.000.
    EXPECT_EQ(textOf(chart->lapText(1, LapField::CurGap)), "+1.000");
    rig.config.setValue(keys::ShowGapRelativeTo, 0);
    chart->updateOptions();
    // Mode 0 compares with the lap before: 84 - 85 = -1.000. The text changes without new
    // telemetry, so updateOptions() redraws as well.
    EXPECT_EQ(textOf(chart->lapText(2, LapField::CurGap)), "-1.000");
    EXPECT_FALSE(chart->rules().readPBsFromGame());
    // Reading an unset toggle yields false and must not store a default under its key.
    EXPECT_TRUE(rig.config.getValue(keys::ReadPBsFromGame.name).is_null()) << "read without a default";
    rig.config.setToggle(keys::ReadPBsFromGame, true);
    chart->updateOptions();
    EXPECT_TRUE(chart->rules().readPBsFromGame());
}

TEST(LapTimeChart, DestroyRemovesTheLinesThatExist)
{
    ChartRig rig;
    UIControl_LapTimeChart* chart = rig.make();
    rig.t.sessionState = SESSION_RACE;
    rig.t.raceState = RACESTATE_RACING;
    // Jumping to lap 40 makes a line beyond the first 32, so destroy() has to remove both kinds.
    rig.at(40, 1, 3);
    ASSERT_NE(chart->lineView(40), nullptr);
    const int before = chart->timingLayer().numChildren();
    chart->destroy();
    EXPECT_EQ(chart->lineView(1), nullptr);
    EXPECT_EQ(chart->lineView(40), nullptr);
    // lineView() is empty at once, but the groups leave the layer when the deferred deletes run.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_LT(chart->timingLayer().numChildren(), before);
    EXPECT_EQ(chart->timingLayer().numChildren(), 0);
}

TEST(LapTimeChart, ListenerLeftOnDoesNotReachAChartThatIsGone)
{
    ChartRig rig;
    UIControl_LapTimeChart* chart = rig.make();
    chart->enableTouchHandler();
    // The page goes while the chart's touch listener is still on. The touches below must find no
    // taker, or they would call into a deleted chart.
    rig.page->removeSelf();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(rig.input.touch(platform::TouchPhase::Began, 1, {480, 300}));
    EXPECT_FALSE(rig.input.touch(platform::TouchPhase::Moved, 1, {480, 360}));
}

TEST(LapTimeChart, WritesPersonalBestsThroughTheSettingsStore)
{
    ChartRig rig;
    rig.make();
    rig.startRace();
    rig.lap(1, 29, 28, 28, 85);
    // The key is track and variant joined by an underscore, plus the car name; the record holds
    // the lap, 85, and its sectors 29 + 28 + 28.
    EXPECT_EQ(rig.config.getPB("Silverstone_Grand Prix", "Sport GT"), (PersonalBest{85, 29, 28, 28}));
    // The same track and car under another game's interface read back as 0, which means no best is
    // stored.
    rig.iface = INTERFACE_F12017;
    EXPECT_EQ(rig.config.getPB("Silverstone_Grand Prix", "Sport GT").laptime, 0) << "stored for F1 2018 only";
}

} // namespace
} // namespace velkor::charts::testing
