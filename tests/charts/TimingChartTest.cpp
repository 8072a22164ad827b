/*
 * Runs the live timing chart on a race of up to 20 cars and checks its lines, columns, touch
 * scrolling, delayed redraws and exports. driveRace() fills the telemetry and takes the chart
 * through its first update and settle period; after that a test edits the rig's records and calls
 * update() to see the effect. Time comes from the rig's fake clock, so delays pass when a test
 * advances it and export file names are known in advance. The platform name given to the rig
 * decides where an export goes: a file on a desktop, the clipboard on a phone. Before a first
 * update there is no data to export.
 */
#include "TimingChartRig.h"

#include "charts/rules/TimingExport.h"
#include "platform/DisplayCircle.h"
#include "platform/DisplayRect.h"
#include "platform/DisplaySprite.h"
#include "platform/DisplayText.h"

#include <filesystem>
#include <fstream>
#include <sstream>

namespace velkor::charts::testing {
namespace {

using F = TimingField;
using C = TimingColumn;

// Binary mode keeps the "\r\n" line ends as written, so the text can be compared exactly on any
// platform.
std::string fileText(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// Palette colours have no alpha, while the colours read back from the chart do.
platform::Color rgb(const ChartColour& c)
{
    return {c.r, c.g, c.b, 1};
}

TEST(TimingChart, NeedsAParentGroup)
{
    ChartRig rig;
    test::LogCapture log;
    ChartContext ctx{rig.display, rig.config, rig.bests, rig.time};
    EXPECT_EQ(UIControl_TimingChart::create(nullptr, ctx, 0, 0, 960, 576), nullptr);
    EXPECT_TRUE(log.contains("You must specify a display group"));
}

TEST(TimingChart, ThreeGroupsAnd64HiddenLinesUnderTheConstructionTitles)
{
    ChartRig rig;
    UIControl_TimingChart* chart = makeTimingChart(rig);
    ASSERT_NE(chart, nullptr);
    EXPECT_EQ(rig.page->numChildren(), 3);
    EXPECT_EQ(rig.page->child(0), chart);
    EXPECT_EQ(rig.page->child(2), &chart->vLinesLayer());
    for (int p = 1; p <= 64; ++p) {
        ASSERT_NE(chart->lineView(p), nullptr) << p;
        // The position number is written when the line is made; the line stays hidden until a car
        // takes that position.
        EXPECT_EQ(textOf(chart->lineText(p, F::Pos)), std::to_string(p));
        EXPECT_FALSE(chart->lineText(p, F::Name)->isVisible());
        EXPECT_FALSE(chart->lineView(p)->underline()->isVisible());
        EXPECT_EQ(chart->lineView(p)->status()->frame(), kStatusTyreFrame);
    }
    // In the order of the column enum, since the index is cast to it below. The ninth column,
    // Status, has no title, so its header is null.
    const std::vector<std::string> titles{"Pos", "Name", "Lap", "Best", "Gap", "Sector 1", "Sector 2", "Sector 3"};
    for (std::size_t i = 0; i < titles.size(); ++i)
        EXPECT_EQ(textOf(chart->headerText(static_cast<C>(i))), titles[i]);
    EXPECT_EQ(chart->headerText(C::Status), nullptr);
    // Line r lies 28 (r - 1) below line 1, which lies directly below the 28-unit header bar.
    const double top = -320 + 62;
    // 42 is the 28 of the header bar plus half a line.
    EXPECT_DOUBLE_EQ(chart->lineText(1, F::Name)->y(), top + 42);
    EXPECT_DOUBLE_EQ(chart->lineText(64, F::Name)->y(), top + 42 + 28 * 63);
    EXPECT_DOUBLE_EQ(chart->lineText(1, F::Name)->x(), -480 + 50 + 8) << "left-aligned, 8 inside";
    // The first four columns end at -480 + 478 = -2, so the text's right edge is at -10.
    EXPECT_DOUBLE_EQ(chart->lineText(1, F::LapTime)->x(), -480 + 50 + 228 + 50 + 150 - 8) << "right-aligned";
}

TEST(TimingChart, ColumnWidthsFollowTheChartWidth)
{
    const TimingColumns reference = timingChartColumns(-480, 960);
    const std::array<double, 9> widths{50, 228, 50, 150, 112, 112, 112, 112, 32};
    for (std::size_t i = 0; i < widths.size(); ++i)
        EXPECT_EQ(reference[i].width, widths[i]) << i;
    // The nine widths add up to 958, 2 short of the chart's 960.
    EXPECT_DOUBLE_EQ(reference.back().right(), -480 + 958);
    EXPECT_EQ(maxNameChars(228), 18);

    const TimingColumns wide = timingChartColumns(-960, 1920);
    // 960 x 0.167 = 160.32, rounded down to 160.
    EXPECT_EQ(wide[1].width, 228 + 160) << "floor(960 * 0.167)";
    EXPECT_EQ(wide[0].width, 50);
    EXPECT_EQ(wide[2].width, 50);
    EXPECT_EQ(wide[8].width, 32);
    // Six columns take the extra 160: the name, the lap time and the four that start at 112.
    // Position, laps and status keep their widths.
    EXPECT_DOUBLE_EQ(wide.back().right(), -960 + 958 + 6 * 160);
    EXPECT_EQ(maxNameChars(388), 30);
    // (800 - 960) x 0.167 = -26.72 rounds down to -27; cutting off the fraction would give -26 and
    // a column one unit wider.
    EXPECT_EQ(timingChartColumns(0, 800)[3].width, 150 - 27) << "floor of a negative amount";
}

TEST(TimingChart, HeadersAndNamesAreShrunkIntoTheirColumns)
{
    ChartRig rig;
    UIControl_TimingChart* chart = makeTimingChart(rig);
    // Mode 0 comes last because the "Laps" title checked after the loop belongs to it.
    for (const int mode : {3, 1, 2, 0}) {
        chart->setDisplayMode(mode);
        for (int c = 0; c < 8; ++c) {
            const platform::DisplayText* title = chart->headerText(static_cast<C>(c));
            // The drawn width is the natural width times the x scale; it must leave 8 units of the
            // column free. The tiny extra allows for rounding.
            EXPECT_LE(title->naturalWidth() * title->xScale(),
                      chart->columns()[static_cast<std::size_t>(c)].width - 8 + 1e-9)
                << mode << " " << textOf(title);
        }
    }
    EXPECT_EQ(textOf(chart->headerText(C::Laps)), "Laps");
    // The laps column offers 50 - 8 = 42 units, less than "Laps" needs at full width.
    EXPECT_LT(chart->headerText(C::Laps)->xScale(), 1);

    driveRace(rig, chart, 2);
    rig.t.player.get(1)->name = std::string(40, 'W');
    chart->update(&rig.t);
    const platform::DisplayText* name = chart->lineText(1, F::Name);
    // Two limits apply in turn: the name is first cut to the 18 characters allowed for a 228-wide
    // column and then, as 18 wide letters still do not fit, squeezed to 220.
    EXPECT_EQ(textOf(name), std::string(18, 'W'));
    EXPECT_NEAR(name->naturalWidth() * name->xScale(), 228 - 8, 1e-6);
    EXPECT_EQ(chart->lineText(2, F::Name)->xScale(), 1);
    rig.t.player.get(1)->name = "Al";
    chart->update(&rig.t);
    EXPECT_EQ(chart->lineText(1, F::Name)->xScale(), 1) << "full width again for a new name";
}

TEST(TimingChart, DrawsTheRaceWithStatusMarksAndTyres)
{
    ChartRig rig;
    UIControl_TimingChart* chart = makeTimingChart(rig);
    driveRace(rig, chart);
    // The chart chose this mode itself when the race began; no test code has set one.
    EXPECT_EQ(chart->displayMode(), DISPLAY_RACE_GAPAHEAD);
    EXPECT_EQ(textOf(chart->headerText(C::Gap)), "Live Gap");
    for (int p = 1; p <= 20; ++p)
        EXPECT_TRUE(chart->lineText(p, F::Name)->isVisible()) << p;
    EXPECT_FALSE(chart->lineText(21, F::Name)->isVisible());
    // The limit of 18 counts bytes. The 18th byte here is the first half of a two-byte letter, so
    // the cut moves back to 17 bytes and the name ends in a space instead of a broken character.
    EXPECT_EQ(textOf(chart->lineText(13, F::Name)), "Marianne Holberg ");
    EXPECT_EQ(chart->lineText(5, F::Name)->color(), rgb(palette::Green)) << "the player";
    // The rig gives car 19 a gap of -1 to the car ahead, which is shown as a lap down and not as a
    // time.
    EXPECT_EQ(textOf(chart->lineText(19, F::Gap)), "+1 lap");
    const TimingLineView& pit = *chart->lineView(7);
    EXPECT_EQ(pit.status()->frame(), kStatusPitFrame);
    EXPECT_EQ(pit.status()->tint(), rgb(palette::Aqua));
    // A car in the pits shows the pit mark in place of its tyre, so the disc has to be hidden.
    EXPECT_FALSE(pit.tyreDisc()->isVisible());
    const TimingLineView& tyre = *chart->lineView(6);
    EXPECT_TRUE(tyre.tyreDisc()->isVisible());
    // 6 % 3 = 0 picks "S" and the red 1, 0.1, 0.1 in the rig.
    EXPECT_EQ(textOf(tyre.tyreLetter()), "S");
    EXPECT_EQ(tyre.tyreLetter()->color(), (platform::Color{1, 0.1, 0.1, 1}));
    EXPECT_EQ(tyre.tyreDisc()->strokeColor(), (platform::Color{1, 0.1, 0.1, 1}));

    // With fewer cars the surplus lines must lose their tyre discs too, not just their texts. Car
    // 7 has no disc in either case, being in the pits.
    rig.t.numPlayers = 12;
    chart->update(&rig.t);
    for (int p = 1; p <= 20; ++p) {
        EXPECT_EQ(chart->lineText(p, F::Name)->isVisible(), p <= 12) << p;
        EXPECT_EQ(chart->lineView(p)->tyreDisc()->isVisible(), p <= 12 && p != 7) << p;
    }
}

TEST(TimingChart, ModeChangeRedrawsAfter250msAndDestroyCancelsIt)
{
    ChartRig rig;
    UIControl_TimingChart* chart = makeTimingChart(rig);
    std::vector<int> modes;
    chart->setDisplayModeChangedCallback([&modes](int m) { modes.push_back(m); });
    driveRace(rig, chart);
    // Choosing the race mode at the first update is reported once; the later updates of
    // driveRace() add no further call.
    EXPECT_EQ(modes, std::vector<int>{1});
    EXPECT_EQ(textOf(chart->lineText(4, F::Gap)), "+2.400");
    rig.t.player.get(4)->deltaAhead = 7.5;
    // Setting the mode that is already on still schedules a redraw. No update() follows, so the
    // new gap can reach the screen by that redraw alone.
    chart->setDisplayMode(DISPLAY_RACE_GAPAHEAD);
    rig.time.advance(249);
    EXPECT_EQ(textOf(chart->lineText(4, F::Gap)), "+2.400");
    rig.time.advance(1);
    EXPECT_EQ(textOf(chart->lineText(4, F::Gap)), "+7.500") << "drawn on the screen by the delayed redraw";

    chart->setDisplayMode(DISPLAY_RACE_FASTEST);
    EXPECT_EQ(rig.time.pending(), 1u);
    chart->destroy();
    // destroy() cancels the waiting redraw; otherwise it would run later and bring the lines back.
    EXPECT_EQ(rig.time.pending(), 0u);
    EXPECT_EQ(chart->lineView(1), nullptr);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(chart->timingLayer().numChildren(), 0);
    // An update after destroy builds the lines it needs again.
    chart->update(&rig.t);
    ASSERT_NE(chart->lineView(3), nullptr);
    EXPECT_EQ(textOf(chart->lineText(3, F::Name)), "Carl Lapped");
    // The rebuild makes a line for each of the 20 cars, not the 64 lines of the construction.
    EXPECT_EQ(chart->lineView(21), nullptr);

    // A chart that goes with its page takes its pending redraw with it.
    chart->setDisplayMode(DISPLAY_PRACQUAL);
    EXPECT_EQ(rig.time.pending(), 1u);
    // A redraw left in the queue would run on a deleted chart, so the destructor has to cancel it
    // as well.
    delete chart;
    EXPECT_EQ(rig.time.pending(), 0u);
}

TEST(TimingChart, TouchScrollsTheLinesAndACancelledTouchStaysFollowed)
{
    ChartRig rig;
    UIControl_TimingChart* chart = makeTimingChart(rig);
    driveRace(rig, chart);
    test::LogCapture log;
    chart->enableTouchHandler();
    chart->enableTouchHandler();
    // The second enable is without effect, so a single line is logged.
    EXPECT_EQ(log.count("[TIMING PAGE] LiveTimingChart - touch handler ENABLED"), 1);

    EXPECT_TRUE(rig.input.touch(platform::TouchPhase::Began, 1, {480, 400}));
    // 5 units each way is too little for a scroll: the end of the touch is reported as not
    // handled, which tells a tap from a drag.
    EXPECT_FALSE(rig.input.touch(platform::TouchPhase::Ended, 1, {485, 405})) << "a tap";
    rig.input.touch(platform::TouchPhase::Began, 1, {480, 400});
    rig.input.touch(platform::TouchPhase::Moved, 1, {480, 300});
    EXPECT_TRUE(chart->isScrolling());
    EXPECT_DOUBLE_EQ(chart->rules().scrollOffset(), -100);
    rig.input.touch(platform::TouchPhase::Moved, 1, {480, 100});
    // The finger is now 300 above its start, but the offset stops at -128.
    EXPECT_DOUBLE_EQ(chart->rules().scrollOffset(), -128) << "held to the lowest offset";
    const QPointF line1 = chart->lineText(1, F::Name)->localToContent({0, 0});
    EXPECT_DOUBLE_EQ(line1.y() - 320, -320 + 62 + 42 - 128);
    // After a scroll the end of the touch counts as handled, unlike the tap above.
    EXPECT_TRUE(rig.input.touch(platform::TouchPhase::Ended, 1, {480, 100}));

    rig.input.touch(platform::TouchPhase::Began, 2, {480, 300});
    EXPECT_TRUE(rig.input.touch(platform::TouchPhase::Cancelled, 2, {480, 300}));
    // A cancel does not end the gesture: touch 2 is still the followed one.
    EXPECT_EQ(chart->rules().gesture().followed(), std::optional<std::int64_t>(2));
    EXPECT_TRUE(rig.input.touch(platform::TouchPhase::Began, 3, {600, 300})) << "only clears the followed touch";
    EXPECT_FALSE(chart->rules().gesture().followed());
    // Touch 3 was used up clearing the old one and is not followed itself, so its moves and its
    // end are ignored. A further touch has to begin before the chart reacts again.
    EXPECT_FALSE(rig.input.touch(platform::TouchPhase::Moved, 3, {300, 300}));
    EXPECT_FALSE(rig.input.touch(platform::TouchPhase::Ended, 3, {300, 300}));

    chart->disableTouchHandler();
    chart->disableTouchHandler();
    EXPECT_EQ(log.count("[TIMING PAGE] LiveTimingChart - touch handler DISABLED"), 1);
    rig.input.touch(platform::TouchPhase::Began, 4, {0, 0});
    rig.input.touch(platform::TouchPhase::Moved, 4, {-50, 0});
    // Moving 50 to the left is tried after the listener is off, so no swipe may be noted.
    EXPECT_EQ(chart->isSwiping(), 0) << "no longer listening";
}

TEST(TimingChart, DesktopExportWritesTheTimingFileAndOffersToOpenIt)
{
    ChartRig rig("linux");
    UIControl_TimingChart* chart = makeTimingChart(rig);
    driveRace(rig, chart);
    test::LogCapture log;
    chart->saveStatsToClipboard("csv");
    // The time in the name comes from the fake clock, as does the date line passed to the exporter
    // below.
    const std::filesystem::path path = rig.fakes.directories.caches() / "timing_2026-12-27_11-12-00.csv";
    ASSERT_TRUE(std::filesystem::exists(path));
    const std::string written = fileText(path);
    // The file must equal what the exporter returns for the chart's own data. The two checks after
    // it compare with fixed text, so an error in the exporter itself shows up too.
    EXPECT_EQ(written, timingLeaderboardExport(chart->rules().exportFacts(), chart->rules().sessionBest().lap, rig.t,
                                               ExportFormat::Csv, "Sun Dec 27 11:12:00 2026"));
    EXPECT_EQ(written.substr(0, 25), "Session, Race, Laps, 10\r\n");
    // Car 20 has a mid-session position, hence the star. Its record is on lap 10 and the export
    // says 9; its gap to the leader is -1, written as "+1 lap", while the gap ahead is a plain 2.4
    // s.
    EXPECT_NE(written.find("\r\n20, *, Tom Latecomer, 9, -:--.---, +1 lap, +2.400, "), std::string::npos);
    EXPECT_TRUE(log.contains("Exported lap times to " + path.string()));
    EXPECT_FALSE(log.contains("Clipboard"));
    ASSERT_EQ(rig.fakes.alerts.alerts.size(), 1u);
    EXPECT_EQ(rig.fakes.alerts.alerts[0].title, "Export Complete");
    EXPECT_EQ(rig.fakes.alerts.alerts[0].message, "Exported Lap Timings to " + path.string());
    EXPECT_EQ(rig.fakes.alerts.alerts[0].buttons, (std::vector<std::string>{"Open Export File", "OK"}));
    // Buttons count from 1, so this is "Open Export File".
    rig.fakes.alerts.press(1);
    EXPECT_EQ(rig.fakes.opener.files, std::vector<std::string>{path.string()});

    chart->saveStatsToClipboard("text");
    // The clock has not moved, so the name differs from the first export in its extension alone.
    const std::string text = fileText(rig.fakes.directories.caches() / "timing_2026-12-27_11-12-00.txt");
    EXPECT_EQ(text.substr(0, 25), "Session:  Race, 10 Laps\r\n");
    EXPECT_TRUE(rig.fakes.clipboard.attempts.empty());
}

TEST(TimingChart, PhonesCopyBetweenTheBeforeAndAfterLines)
{
    ChartRig rig("android");
    UIControl_TimingChart* chart = makeTimingChart(rig);
    test::LogCapture log;
    chart->saveStatsToClipboard("csv");
    EXPECT_TRUE(rig.fakes.clipboard.attempts.empty()) << "nothing before the first model";
    // Without data the export stops before its BEFORE line, so not even the log shows it.
    EXPECT_TRUE(log.lines.empty());

    driveRace(rig, chart);
    // Drops what driving the race logged, so that exactly the two lines of the export are left to
    // count.
    log.lines.clear();
    chart->saveStatsToClipboard("text");
    ASSERT_EQ(rig.fakes.clipboard.attempts.size(), 1u);
    EXPECT_EQ(rig.fakes.clipboard.text(),
              timingLeaderboardExport(chart->rules().exportFacts(), chart->rules().sessionBest().lap, rig.t,
                                      ExportFormat::Text, "Sun Dec 27 11:12:00 2026"));
    ASSERT_EQ(log.lines.size(), 2u);
    EXPECT_EQ(log.lines[0], "LiveTimingChart -> BEFORE Exporting results to Clipboard");
    EXPECT_EQ(log.lines[1], "LiveTimingChart -> AFTER Exporting results to Clipboard");
    EXPECT_TRUE(rig.fakes.alerts.alerts.empty());
    // A phone export leaves no file behind and shows no alert.
    EXPECT_TRUE(std::filesystem::is_empty(rig.fakes.directories.caches()));

    chart->saveStatsToClipboard("pdf");
    // Still the one copy made before: an unknown format is logged and the clipboard is left alone.
    EXPECT_EQ(rig.fakes.clipboard.attempts.size(), 1u);
    EXPECT_TRUE(log.contains("unknown export format"));
    // The same heading as in the text export, closed by an empty line.
    EXPECT_EQ(chart->getSessionInfoForEmail(), "Session:  Race, 10 Laps\r\n"
                                               "Track:    Spa, GP\r\n"
                                               "Class:    GT3, Sport GT\r\n"
                                               "Date:     Sun Dec 27 11:12:00 2026\r\n"
                                               "\r\n");
}

TEST(TimingChart, DesktopWithoutAModelWritesNothing)
{
    // The desktop counterpart of the phone check: without a first update there must be neither a
    // file nor an "Export Complete" alert.
    ChartRig rig("linux");
    UIControl_TimingChart* chart = makeTimingChart(rig);
    chart->saveStatsToClipboard("csv");
    EXPECT_TRUE(std::filesystem::is_empty(rig.fakes.directories.caches()));
    EXPECT_TRUE(rig.fakes.alerts.alerts.empty());
}

} // namespace
} // namespace velkor::charts::testing
