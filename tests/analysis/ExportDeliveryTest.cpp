/*
 * Checks where a lap chart export ends up and what text it carries. A ChartRig built with a
 * platform name makes the chart over fake services, and driveFixture() gives it a session; without
 * that call the session line stays empty. With "linux" an export becomes a file in the caches
 * folder, followed by an alert that offers to open it, while with "android" the same calls fill
 * the clipboard and leave the folder empty. File names and date lines carry one fixed moment, so
 * the tests can expect exact names and texts.
 */
#include "charts/ChartRig.h"

#include "charts/rules/LapChartExport.h"

#include <filesystem>
#include <fstream>
#include <sstream>

namespace velkor::charts::testing {
namespace {

// Reads in binary mode so that the \r\n line ends reach the comparisons unchanged. A file that
// cannot be opened gives an empty string.
std::string fileText(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

TEST(ExportDelivery, DesktopWritesTheCachesFileAndOffersToOpenIt)
{
    ChartRig rig("linux");
    UIControl_LapTimeChart* chart = rig.make();
    rig.driveFixture();
    test::LogCapture log;
    chart->saveStatsToClipboard("csv");
    const std::string path = (rig.fakes.directories.caches() / "lapchart_2026-12-27_11-12-00.csv").string();
    ASSERT_TRUE(std::filesystem::exists(path));
    const std::string written = fileText(path);
    EXPECT_EQ(written, lapChartExport(chart->rules(), ExportFormat::Csv, "Sun Dec 27 11:12:00 2026"));
    EXPECT_EQ(written.substr(0, 25), "Session, Race, Laps, 10\r\n");
    EXPECT_NE(written.find("Date, Sun Dec 27 11:12:00 2026\r\n"), std::string::npos);
    EXPECT_TRUE(log.contains("Exported lap chart to " + path));
    ASSERT_EQ(rig.fakes.alerts.alerts.size(), 1u);
    const auto& alert = rig.fakes.alerts.alerts[0];
    EXPECT_EQ(alert.title, "Export Complete");
    EXPECT_EQ(alert.message, "Exported Lap Chart to " + path);
    EXPECT_EQ(alert.buttons, (std::vector<std::string>{"Open Export File", "OK"}));
    // Buttons count from 1 here: 2 is "OK", which must open nothing, and 1 then opens the exported
    // file.
    rig.fakes.alerts.press(2);
    EXPECT_TRUE(rig.fakes.opener.files.empty());
    rig.fakes.alerts.press(1);
    EXPECT_EQ(rig.fakes.opener.files, std::vector<std::string>{path});
    EXPECT_TRUE(rig.fakes.clipboard.attempts.empty());

    // Within the same second the next export replaces the file; the personal bests go to their own file.
    chart->saveStatsToClipboard("text");
    EXPECT_TRUE(std::filesystem::exists(rig.fakes.directories.caches() / "lapchart_2026-12-27_11-12-00.txt"));
    chart->saveAllPBsToClipboard("text");
    const std::string pbs = (rig.fakes.directories.caches() / "PBs_2026-12-27_11-12-00.txt").string();
    // Two lines of 131 characters plus \r\n give 2 * 133 = 266 bytes, so the size alone shows that
    // one best follows the header.
    EXPECT_EQ(fileText(pbs).size(), 2 * 133u) << "the 131-character header and one stored best";
    EXPECT_EQ(rig.fakes.alerts.alerts.back().message, "Exported PB's to " + pbs);
}

TEST(ExportDelivery, UnwritableFolderLogsAndShowsNoAlert)
{
    ChartRig rig("linux");
    // A file where the caches folder should be: nothing can be created inside it.
    std::filesystem::remove_all(rig.fakes.directories.caches());
    // The temporary stream closes at the end of the statement, so the blocking file is on disk
    // before the export runs.
    std::ofstream(rig.fakes.directories.caches()) << "not a folder";
    UIControl_LapTimeChart* chart = rig.make();
    test::LogCapture log;
    chart->saveAllPBsToClipboard("csv");
    EXPECT_TRUE(log.contains("Could not open lapchart output file!"));
    EXPECT_TRUE(rig.fakes.alerts.alerts.empty());
}

TEST(ExportDelivery, PhonesCopyToTheClipboard)
{
    ChartRig rig("android");
    rig.config.setPB("Abu Dhabi", "Sport GT", 100.123, 32.001, 35, 33.122);
    rig.config.setPB("Silverstone_Grand Prix", "Hatch", 45.5, 15, 15, 15.5);
    rig.config.setPB("Silverstone_Grand Prix", "Alpha", 65.5, 20, 20, 25.5);
    UIControl_LapTimeChart* chart = rig.make();
    chart->saveAllPBsToClipboard("csv");
    // Within a track the cars come out by name, not in the order stored: Alpha was set after Hatch
    // but is listed first. Times turn into minutes and seconds, so 100.123 reads 1:40.123.
    EXPECT_EQ(rig.fakes.clipboard.text(), "Track, Car, LapTime, Sector1, Sector2, Sector3\r\n"
                                          "Abu Dhabi, Sport GT, 1:40.123, 0:32.001, 0:35.000, 0:33.122\r\n"
                                          "Silverstone_Grand Prix, Alpha, 1:05.500, 0:20.000, 0:20.000, 0:25.500\r\n"
                                          "Silverstone_Grand Prix, Hatch, 0:45.500, 0:15.000, 0:15.000, 0:15.500\r\n");
    EXPECT_TRUE(rig.fakes.alerts.alerts.empty());
    EXPECT_TRUE(std::filesystem::is_empty(rig.fakes.directories.caches()));
    chart->saveStatsToClipboard("text");
    // No fixture was driven, so nothing follows the padded label: 8 characters, 2 spaces and \r\n
    // make the 12.
    EXPECT_EQ(rig.fakes.clipboard.text().substr(0, 12), "Session:  \r\n");
}

TEST(ExportDelivery, UnknownFormatExportsNothing)
{
    ChartRig rig("android");
    UIControl_LapTimeChart* chart = rig.make();
    test::LogCapture log;
    chart->saveStatsToClipboard("xml");
    EXPECT_TRUE(rig.fakes.clipboard.attempts.empty());
    EXPECT_TRUE(log.contains("unknown export format"));
}

TEST(ExportDelivery, SessionHeaderForTheEmail)
{
    ChartRig rig("android");
    UIControl_LapTimeChart* chart = rig.make();
    rig.driveFixture();
    // The labels are padded to ten columns, and an empty line closes the header.
    EXPECT_EQ(chart->getSessionInfoForEmail(), "Session:  Race, 10 Laps\r\n"
                                               "Track:    Silverstone, Grand Prix\r\n"
                                               "Class:    GT3, Sport GT\r\n"
                                               "Date:     Sun Dec 27 11:12:00 2026\r\n"
                                               "\r\n");
}

} // namespace
} // namespace velkor::charts::testing
