/*
 * Compares the lap chart and personal-best exports with expected strings in text and CSV form, so
 * a moved space or comma shows up as a failure. The lap chart tests build a fresh LapChartRig,
 * feed it model updates and pass its chart to lapChartExport or sessionHeaderText with a fixed
 * date. The personal-best test hands a table straight to personalBestsExport and needs no rig. The
 * last test checks the zero-padded time formatter on its own, which the CSV form of the personal
 * bests relies on for its look.
 */
#include "LapChartRig.h"

#include "base/TimeTexts.h"
#include "charts/rules/LapChartExport.h"

namespace velkor::charts::testing {
namespace {

// The date is handed to the export as text rather than taken from a clock, so the golden strings
// repeat on each run.
constexpr const char* kDate = "Sun Dec 27 11:12:00 2026";

/// The fixture race: a stored best, two valid laps, an invalid one and lap 4 in sector 2.
void driveFixture(LapChartRig& rig)
{
    // The track key joins the rig's trackName and trackVar with an underscore. If either name
    // changed in LapChartRig::start, this stored best would no longer match and the PB and TB rows
    // would differ.
    rig.store.table["Silverstone_Grand Prix"]["Sport GT"] = {83.1, 27.9, 27.6, 27.6};
    rig.start(SESSION_RACE, 10);
    rig.lap(1, 29, 28, 28, 85);
    // The sectors add up to 83.456, which beats lap 1 but not the stored 83.1. That keeps the
    // session best and the personal best on different rows with different times.
    rig.lap(2, 28.123, 27.456, 27.877, 83.456);
    rig.lap(3, 28.5, 28, 28, 84.5, true);
    // Lap 4 stays unfinished: the export shows the running 40 s as its lap time and 0.000 for the
    // sectors without a time.
    rig.at(4, 2, 40, 28.2);
}

TEST(LapChartExport, GoldenLapChartText)
{
    LapChartRig rig;
    driveFixture(rig);
    // The theoretical row takes the best of each sector: 27.900 and 27.600 from the store and
    // 27.456 from lap 2, together 82.956 or 1:22.956. Times under a minute drop the minutes here,
    // and a row without a status still ends in the two column spaces.
    EXPECT_EQ(lapChartExport(*rig.chart, ExportFormat::Text, kDate),
              "Session:  Race, 10 Laps\r\n"
              "Track:    Silverstone, Grand Prix\r\n"
              "Class:    GT3, Sport GT\r\n"
              "Date:     Sun Dec 27 11:12:00 2026\r\n"
              "\r\n"
              "Lap      LapTime    Sector1    Sector2    Sector3  Status\r\n"
              " SB     1:23.456     28.123     27.456     27.877  Session Best\r\n"
              " PB     1:23.100     27.900     27.600     27.600  Personal Best\r\n"
              " TB     1:22.956     27.900     27.456     27.600  Theoretical Best\r\n"
              "\r\n"
              "  1     1:25.000     29.000     28.000     28.000  \r\n"
              "  2     1:23.456     28.123     27.456     27.877  *fastest\r\n"
              "  3     1:24.500     28.500     28.000     28.000  invalid\r\n"
              "  4       40.000     28.200      0.000      0.000  \r\n");
}

TEST(LapChartExport, GoldenLapChartCsv)
{
    LapChartRig rig;
    driveFixture(rig);
    // Lap rows without a status keep their last comma and space, so they have six fields like the
    // others. Track and variation become separate fields instead of one joined name.
    EXPECT_EQ(lapChartExport(*rig.chart, ExportFormat::Csv, kDate),
              "Session, Race, Laps, 10\r\n"
              "Track, Silverstone, Grand Prix\r\n"
              "Class, GT3, Sport GT\r\n"
              "Date, Sun Dec 27 11:12:00 2026\r\n"
              "\r\n"
              "Lap, LapTime, Sector1, Sector2, Sector3, Status\r\n"
              "SB, 1:23.456, 28.123, 27.456, 27.877, Session Best\r\n"
              "PB, 1:23.100, 27.900, 27.600, 27.600, Personal Best\r\n"
              "TB, 1:22.956, 27.900, 27.456, 27.600, Theoretical Best\r\n"
              "\r\n"
              "1, 1:25.000, 29.000, 28.000, 28.000, \r\n"
              "2, 1:23.456, 28.123, 27.456, 27.877, *fastest\r\n"
              "3, 1:24.500, 28.500, 28.000, 28.000, invalid\r\n"
              "4, 40.000, 28.200, 0.000, 0.000, \r\n");
}

TEST(LapChartExport, GoldenPersonalBests)
{
    StoredLapTable table;
    // Silverstone goes in first but is expected last, because the rows come out in order of track
    // name.
    table["Silverstone_Grand Prix"]["Sport GT"] = {83.1, 27.9, 27.6, 27.6};
    table["Abu Dhabi"]["Sport GT"] = {100.123, 32.001, 35, 33.122};
    // 9.9996 s rounds to 10000 ms before it is split, so both formats must read 10.000.
    table["Brands Hatch_Indy"]["Hatch"] = {45.5, 9.9996, 20, 15.5};
    table["Brands Hatch_Indy"][""] = {50, 10, 20, 20}; // no car name: skipped
    // An empty track name is skipped just like an empty car name; neither row appears below.
    table[""]["Hatch"] = {50, 10, 20, 20};
    // CSV times carry minutes even below one minute, as in 0:32.001, where the text form writes
    // 32.001.
    EXPECT_EQ(personalBestsExport(table, ExportFormat::Csv),
              "Track, Car, LapTime, Sector1, Sector2, Sector3\r\n"
              "Abu Dhabi, Sport GT, 1:40.123, 0:32.001, 0:35.000, 0:33.122\r\n"
              "Brands Hatch_Indy, Hatch, 0:45.500, 0:10.000, 0:20.000, 0:15.500\r\n"
              "Silverstone_Grand Prix, Sport GT, 1:23.100, 0:27.900, 0:27.600, 0:27.600\r\n");
    const std::string text = personalBestsExport(table, ExportFormat::Text);
    const std::string header = "Track                                      Car                                      "
                               "       LapTime    Sector1    Sector2    Sector3";
    // The expected header is glued together from two literals, so its width is checked first to
    // catch a miscounted space in the test itself.
    EXPECT_EQ(header.size(), 131u);
    EXPECT_EQ(text, header + "\r\n" +
                        "Abu Dhabi                                  Sport GT                                       "
                        "1:40.123     32.001     35.000     33.122\r\n"
                        "Brands Hatch_Indy                          Hatch                                            "
                        "45.500     10.000     20.000     15.500\r\n"
                        "Silverstone_Grand Prix                     Sport GT                                       "
                        "1:23.100     27.900     27.600     27.600\r\n");
    // An empty table still gives the header line.
    EXPECT_EQ(personalBestsExport({}, ExportFormat::Text), header + "\r\n");
}

TEST(LapChartExport, BeforeAnySettle)
{
    // No update runs here, so the facts are still blank; labels and separators must be written all
    // the same.
    LapChartRig rig;
    EXPECT_EQ(sessionHeaderText(rig.chart->exportFacts(), kDate),
              "Session:  \r\nTrack:    , \r\nClass:    , \r\nDate:     Sun Dec 27 11:12:00 2026\r\n\r\n");
    // The expected start is 11 + 11 + 11 + 17 = 50 characters long, so the cut falls right after
    // the day and its space.
    EXPECT_EQ(lapChartExport(*rig.chart, ExportFormat::Csv, kDate).substr(0, 50),
              std::string("Session, \r\nTrack, , \r\nClass, , \r\nDate, Sun Dec 27 ").substr(0, 50));
    const std::string text = lapChartExport(*rig.chart, ExportFormat::Text, kDate);
    // Without a lap the best rows show zeros, not a placeholder.
    EXPECT_NE(text.find(" SB        0.000      0.000      0.000      0.000  Session Best\r\n"), std::string::npos);
}

TEST(LapChartExport, SessionLineNamesTimeBeforeLapsAndEveryKind)
{
    struct Case
    {
        int session;
        int laps;
        double time;
        const char* text;
        const char* csv;
    };
    // The first case has both 10 laps and 1800 s, and only the time is named. Laps appear when the
    // time is 0, as in the 3-lap case, and a session with neither shows just its name.
    const Case cases[] = {
        {SESSION_RACE, 10, 1800, "Session:  Race, Time: 30:00\r\n", "Session, Race, Time, 30:00\r\n"},
        {SESSION_PRACTICE, 0, 3600, "Session:  Practice, Time: 1:00:00\r\n", "Session, Practice, Time, 1:00:00\r\n"},
        {SESSION_QUALIFY, 0, 0, "Session:  Qualifying\r\n", "Session, Qualifying\r\n"},
        {SESSION_TEST, 0, 0, "Session:  Test Session\r\n", "Session, Test Session\r\n"},
        {SESSION_TIME_ATTACK, 3, 0, "Session:  Time Trial, 3 Laps\r\n", "Session, Time Trial, Laps, 3\r\n"},
        {SESSION_FORMATION_LAP, 0, 0, "Session:  \r\n", "Session, \r\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        LapChartRig rig;
        // start leaves timeLeft alone but runs the updates that settle the facts, so the time has
        // to be set before it.
        rig.t.timeLeft = c.time;
        rig.start(c.session, c.laps);
        // The compared part includes the line break, so extra text after the session name would
        // fail too.
        EXPECT_EQ(sessionHeaderText(rig.chart->exportFacts(), kDate).substr(0, std::string(c.text).size()), c.text);
        EXPECT_EQ(lapChartExport(*rig.chart, ExportFormat::Csv, kDate).substr(0, std::string(c.csv).size()), c.csv);
    }
}

TEST(LapChartExport, JoinInMidSessionMarksNoLap)
{
    LapChartRig rig;
    rig.start(SESSION_PRACTICE, 0);
    rig.t.lap = 5;
    rig.t.sector = 1;
    // Only the third sector and the last lap time are known for the lap before the join, hence the
    // zeros in the session best row.
    rig.t.curS3 = 27.5;
    rig.t.lastLap = 84.25;
    rig.t.curTime = 1;
    rig.chart->update(rig.t);
    const std::string csv = lapChartExport(*rig.chart, ExportFormat::Csv, kDate);
    EXPECT_NE(csv.find("SB, 1:24.250, 0.000, 0.000, 27.500, Session Best\r\n"), std::string::npos);
    // The best belongs to a lap that was not watched, so no row may claim it.
    EXPECT_EQ(csv.find("*fastest"), std::string::npos);
    // The leading line break ties the match to the start of a row.
    EXPECT_NE(csv.find("\r\n5, 1.000, 0.000, 0.000, 0.000, \r\n"), std::string::npos);
}

TEST(ZeroPaddedTimeText, MinutesAlwaysAndRoundedFirst)
{
    EXPECT_EQ(zeroPaddedMsToTimeStr(45.5), "0:45.500");
    EXPECT_EQ(zeroPaddedMsToTimeStr(65.5), "1:05.500");
    EXPECT_EQ(zeroPaddedMsToTimeStr(9.9996), "0:10.000");
    // Rounding comes before the split: 59.9996 s becomes 60000 ms and then 1:00.000. Splitting
    // first would give 0:60.000.
    EXPECT_EQ(zeroPaddedMsToTimeStr(59.9996), "1:00.000");
    EXPECT_EQ(zeroPaddedMsToTimeStr(5.25), "0:05.250");
    EXPECT_EQ(zeroPaddedMsToTimeStr(0), "0:00.000");
    // Negative, absent and far too large times share one placeholder, while 0 counts as a real
    // time.
    EXPECT_EQ(zeroPaddedMsToTimeStr(-1), "-:--.---");
    EXPECT_EQ(zeroPaddedMsToTimeStr(std::nullopt), "-:--.---");
    EXPECT_EQ(zeroPaddedMsToTimeStr(1e300), "-:--.---");
    EXPECT_EQ(GLOBALFUNC_msToTimeStr(45.5), "45.500");
}

} // namespace
} // namespace velkor::charts::testing
