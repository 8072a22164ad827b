/*
 * Tests the map recorder from a stream of car positions to the map file it leaves on disk.
 * Synthetic laps of a known rounded rectangle are written to a capture for --replay, or sent by
 * UDP to the built program, and the resulting file is read and laid out with the map page's own
 * code. The geometry is then compared with the track's formula. Other cases check that laps with a
 * fault, unusable track names, existing files and bad arguments leave no new map. Exit code 0
 * means a map was written, 1 that none was, and 2 that the arguments or the capture could not be
 * used.
 */
#include "RecordMapLaps.h"
#include "analysis/mapfiles/MapFileSource.h"
#include "analysis/mapfiles/MapFilesFixture.h"
#include "analysis/mapfiles/MapLayout.h"
#include "analysis/mapfiles/VectorMapReader.h"
#include "model/Constants.h"
#include "support/Loopback.h"
#include "tools/recordmap/RecordMapCommand.h"
#include "tools/recordmap/RecordedMapFile.h"
#include "tools/udp/PacedSender.h"

#include <gtest/gtest.h>

#include <QDeadlineTimer>
#include <QProcess>

#include <cmath>
#include <fstream>
#include <numbers>
#include <sstream>

namespace velkor::tools {
namespace {

using mapfiles::MapPoint;
using testing::RoundedRectangle;

struct CommandRun
{
    // Starts at -1, which none of the cases expects, so a run that was never made cannot pass for
    // a result.
    int code = -1;
    std::string out;
    std::string err;
};

CommandRun record(const std::vector<std::string>& args)
{
    std::ostringstream out;
    std::ostringstream err;
    CommandRun run;
    run.code = runRecordMapCommand(args, out, err);
    run.out = out.str();
    run.err = err.str();
    return run;
}

/// A capture of `datagrams` in the folder, for --replay.
std::string writeCapture(const mapfiles::testing::TempResources& dir, const std::vector<Datagram>& datagrams,
                         const std::string& name = "capture.bin")
{
    // Most cases use this same folder for --out. They therefore look for the maps folder to see
    // whether something was written, not for an empty root.
    const auto path = dir.root() / name;
    const std::vector<std::byte> bytes = testing::captureOf(datagrams);
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    return path.string();
}

double distance(const MapPoint& a, const MapPoint& b)
{
    return std::hypot(a.x - b.x, a.z - b.z);
}

/// Checks a recorded file loaded with the page's reader and laid out as the page draws it.
void checkRecordedMap(int interfaceCode, const mapfiles::TrackIdentity& track, const std::filesystem::path& root,
                      bool flipY, double stepTolerance)
{
    // The trace names the mirror setting in every failure below, as the callers run the same
    // checks once with it and once without.
    SCOPED_TRACE(flipY ? "flipped" : "not flipped");
    const std::optional<mapfiles::VectorMap> map =
        mapfiles::readVectorMap(interfaceCode, track, mapfiles::DirectoryMapSource({root}));
    ASSERT_TRUE(map);
    EXPECT_EQ(map->flipY, flipY);
    EXPECT_FALSE(map->flipX);
    // No caller passes --width, so this is the width the recorder uses by itself.
    EXPECT_EQ(map->trackWidth, 16);

    const bool f1 = interfaceCode != INTERFACE_PCARS2;
    const std::vector<MapPoint>& file = map->outline;
    // Guards the iterator arithmetic below, which skips 31 points. A lap of 1214.159 m with points
    // 5 to 5.83 m apart has between about 208 and 243 of them, so a complete lap passes easily.
    ASSERT_GT(file.size(), 200u);
    // The lap itself: after the 31 lead points for F1, without the repeated first point for Project CARS 2.
    const std::vector<MapPoint> lap(file.begin() + (f1 ? 31 : 0), file.end() - (f1 ? 0 : 1));
    if (f1) {
        // The lead is the end of the lap, copied in front of the line: file[0] is the 31st point
        // from the end of the lap and file[30] its last point.
        for (std::size_t i = 0; i < 31; ++i)
            EXPECT_EQ(file[i], lap[lap.size() - 31 + i]) << i;
    } else {
        EXPECT_EQ(file.back(), file.front());
    }
    // The middle of the bottom straight, at x 310 and z -140 + 125 = -15.
    const MapPoint line{RoundedRectangle::kCentreX, RoundedRectangle::kCentreZ + RoundedRectangle::kHalfHeight};
    EXPECT_LT(distance(lap.front(), line), 5) << "the lap starts at the line";
    for (std::size_t i = 0; i < lap.size(); ++i) {
        EXPECT_LT(RoundedRectangle::distanceToPath(lap[i]), 1) << i;
        if (i > 0) {
            const double gap = distance(lap[i - 1], lap[i]);
            // The car moves 50 / 60 = 0.83 m per update, so a spacing of 5 can be overshot by at
            // most one such step, giving 5.83. The small margins take up float rounding and, for
            // Project CARS 2, the coarser positions.
            EXPECT_GE(gap, 5 - 1e-3) << i;
            EXPECT_LE(gap, 5 + RoundedRectangle::kStep + stepTolerance) << i;
        }
    }
    // The whole lap, once: the outline from the line back to it is as long as the track.
    double around = distance(lap.back(), lap.front());
    for (std::size_t i = 1; i < lap.size(); ++i)
        around += distance(lap[i - 1], lap[i]);
    // One percent is about 12 m. Chords across the corners are a little shorter than the arcs, but
    // a missing stretch or a second round would be far outside the margin.
    EXPECT_NEAR(around, RoundedRectangle::length(), 0.01 * RoundedRectangle::length());

    const mapfiles::MapLayout layout = mapfiles::layoutVectorMap(*map, interfaceCode, 960, 640);
    const std::vector<MapPoint>& drawn = layout.outline;
    // The Project CARS 2 file already ends with its first point again, so the layout adds nothing
    // there. For F1 it appends one point.
    ASSERT_EQ(drawn.size(), file.size() + (f1 ? 1 : 0)) << "only F1 outlines are closed by the page";
    EXPECT_LT(distance(drawn[drawn.size() - 2], drawn.back()), 10) << "the closing segment";

    ASSERT_TRUE(map->finishLine);
    EXPECT_LT(distance({map->finishLine->x, map->finishLine->z}, line), 5) << "within one spacing of the line";
    ASSERT_TRUE(layout.finishBar);
    // The bar's long side on the screen against the outline's direction through the line (the file's point 32 for
    // F1, its first for Project CARS 2).
    const double angle = layout.finishBar->rotation * std::numbers::pi / 180;
    const std::size_t at = f1 ? 31 : 0;
    // In a Project CARS 2 outline the last point equals the first, so the neighbour before the
    // line is the one before the last. Taking the last would give a direction from the line to
    // itself plus one step.
    const MapPoint before = f1 ? drawn[at - 1] : drawn[drawn.size() - 2];
    const MapPoint after = drawn[at + 1];
    const double dx = after.x - before.x;
    const double dy = after.z - before.z;
    // The dot product of the bar's unit direction and the unit travel direction, which is 0 when
    // they are square to each other. The limit, sin 5° or about 0.087, allows 5 degrees either
    // way.
    const double cosine = (std::cos(angle) * dx + std::sin(angle) * dy) / std::hypot(dx, dy);
    EXPECT_LT(std::abs(cosine), std::sin(5 * std::numbers::pi / 180)) << "rotation " << layout.finishBar->rotation;
    EXPECT_EQ(layout.finishBar->yScale, flipY ? -1 : 1);
}

TEST(RecordMap, RecordsTheCleanF1LapAfterAnOutLapAndALapThroughThePits)
{
    const std::vector<Datagram> stream = testing::f12016Stream(testing::outPitCleanLaps());
    for (const bool flipY : {false, true}) {
        // A fresh folder for each pass: the second would otherwise find the first one's map and be
        // refused for lack of --force.
        mapfiles::testing::TempResources dir;
        const std::string capture = writeCapture(dir, stream);
        std::vector<std::string> args = {"--interface", "F12016", "--replay", capture, "--out", dir.root().string()};
        if (flipY)
            args.push_back("--flip-y");
        const CommandRun run = record(args);
        ASSERT_EQ(run.code, 0) << run.err;
        EXPECT_NE(run.out.find("lap 2 not used: the car was in the pits"), std::string::npos) << run.out;
        EXPECT_NE(run.out.find("recorded lap 3 of Melbourne (Australia)"), std::string::npos) << run.out;
        EXPECT_TRUE(std::filesystem::exists(dir.root() / "maps/f12016/melbourne_(australia).vmap"));
        // The F1 map is looked up by track name alone, with an empty layout and length 0, whereas
        // the Project CARS 2 file name also carries the layout and the whole metres of the length.
        checkRecordedMap(INTERFACE_F12016, {"Melbourne (Australia)", "", 0}, dir.root(), flipY, 1e-3);
    }
}

TEST(RecordMap, RecordsTheCleanProjectCars2LapAfterAnInvalidOne)
{
    // The same drive as for F1: half of lap 1, lap 2 with its marked stretch, a full lap 3 and 40
    // m beyond the line, which complete it.
    std::vector<testing::LapUpdate> updates = testing::outPitCleanLaps();
    for (testing::LapUpdate& u : updates) {
        u.invalid = u.inPits; // the Project CARS format has no pit flag; the lap is invalidated instead
        u.inPits = false;
    }
    const std::vector<Datagram> stream = testing::pcars2Stream(updates);
    for (const bool flipY : {false, true}) {
        mapfiles::testing::TempResources dir;
        const std::string capture = writeCapture(dir, stream);
        std::vector<std::string> args = {"--interface", "PCARS2", "--replay", capture, "--out", dir.root().string()};
        if (flipY)
            args.push_back("--flip-y");
        const CommandRun run = record(args);
        ASSERT_EQ(run.code, 0) << run.err;
        EXPECT_NE(run.out.find("lap 2 not used: the lap was invalid"), std::string::npos) << run.out;
        EXPECT_NE(run.out.find("recorded lap 3 of Test Oval Short (1214.159m)"), std::string::npos) << run.out;
        EXPECT_TRUE(std::filesystem::exists(dir.root() / "maps/pcars2/test_oval_short_1214.vmap"));
        // Positions arrive in quarter metres and are averaged over ten packets.
        checkRecordedMap(INTERFACE_PCARS2, {"Test Oval", "Short", 1214.159}, dir.root(), flipY, 0.1);
    }
}

TEST(RecordMap, WritesNothingWithoutACleanLap)
{
    const double length = RoundedRectangle::length();
    // From half-way round, this covers 0.5 to 2.0 laps and 40 m more, so lap 2 is driven in full
    // and would be recorded if it had no fault.
    const double lapSeconds = length / RoundedRectangle::kSpeed;
    // An out-lap, one lap with the fault and the next crossing; the last case ends inside a clean lap.
    const std::vector<testing::LapUpdate> laps = testing::drive(length / 2, 1.5 * length + 40);
    const auto midLap2 = [&](const test::F12016Fields& f) {
        // The datagram counts laps from 0, so 1 means lap 2. A lap takes 1214.159 / 50 = 24.28 s,
        // which puts the window at 12.14 to 12.34 s, about 12 updates.
        return f.lap == 1.0f && f.lapTime > 0.5f * lapSeconds && f.lapTime < 0.5f * lapSeconds + 0.2f;
    };
    struct Case
    {
        const char* name;
        std::function<void(std::size_t, test::F12016Fields&)> edit;
        const char* note;
        double metres = 0; ///< a shorter drive, when set
    };
    // Each edit spoils only lap 2 and the drive ends just after it, so no later clean lap can
    // rescue the run. The session type returns to 1 after the line, since the lap time there is
    // below half a lap, so the change must be remembered until the lap is judged. The last case
    // stops at 0.5 + 1.4 = 1.9 laps, before lap 2 is complete.
    const Case cases[] = {
        {"rewound", [&](std::size_t, test::F12016Fields& f) { f.lapTime -= midLap2(f) ? 5.0f : 0.0f; },
         "lap 2 not used: the lap time went back"},
        {"jump", [&](std::size_t, test::F12016Fields& f) { f.x += midLap2(f) ? 60.0f : 0.0f; },
         "lap 2 not used: the car jumped more than 50 units"},
        {"session change",
         [&](std::size_t, test::F12016Fields& f) {
             f.sessionType = f.lap >= 1.0f && f.lapTime > 0.5f * lapSeconds ? 3.0f : f.sessionType;
         },
         "lap 2 not used: a session change came"},
        {"in the pits", [&](std::size_t, test::F12016Fields& f) { f.inPits = midLap2(f) ? 1.0f : 0.0f; },
         "lap 2 not used: the car was in the pits"},
        {"ends inside the lap", {}, "lap 2 begun", 1.4 * length},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<testing::LapUpdate> updates = c.metres > 0 ? testing::drive(length / 2, c.metres) : laps;
        mapfiles::testing::TempResources dir;
        // An empty edit, as in the last case, is skipped by the stream builder.
        const std::string capture = writeCapture(dir, testing::f12016Stream(updates, c.edit));
        const CommandRun run = record({"--interface", "F12016", "--replay", capture, "--out", dir.root().string()});
        EXPECT_EQ(run.code, 1);
        EXPECT_NE(run.out.find(c.note), std::string::npos) << run.out;
        EXPECT_NE(run.err.find("the input ended before a clean lap; nothing written"), std::string::npos) << run.err;
        // Not even the folder may be created when there is no lap to save.
        EXPECT_FALSE(std::filesystem::exists(dir.root() / "maps"));
    }
}

TEST(RecordMap, ATrackNameThatLeavesTheMapFolderWritesNothing)
{
    // Project CARS names its track in a packet; a name with a path in it must not place the file.
    mapfiles::testing::TempResources dir;
    // The output folder is put one level below the root so that an escaping file would still land
    // in the temporary folder. From out/maps/pcars2 the three steps up lead to the root, which is
    // where the last check looks for it.
    const auto out = dir.root() / "out";
    const std::string capture = writeCapture(
        dir, testing::pcars2Stream(testing::drive(RoundedRectangle::length() / 2, 2 * RoundedRectangle::length()),
                                   "../../../escaped"));
    const CommandRun run = record({"--interface", "PCARS2", "--replay", capture, "--out", out.string()});
    EXPECT_EQ(run.code, 1);
    EXPECT_NE(run.err.find("gives no file name inside the map folder; nothing written"), std::string::npos) << run.err;
    EXPECT_FALSE(std::filesystem::exists(out));
    EXPECT_FALSE(std::filesystem::exists(dir.root() / "escaped_short_1214.vmap"));
}

TEST(RecordMap, KeepsAnExistingFileUnlessForced)
{
    mapfiles::testing::TempResources dir;
    const std::string capture = writeCapture(dir, testing::f12016Stream(testing::outPitCleanLaps()));
    const std::string relative = "maps/f12016/melbourne_(australia).vmap";
    // Stands in the exact place where the recorder would put its Melbourne map.
    dir.write(relative, "hand-made\n");
    const std::vector<std::string> args = {"--interface", "F12016", "--replay", capture, "--out", dir.root().string()};

    const CommandRun refused = record(args);
    EXPECT_EQ(refused.code, 1);
    EXPECT_NE(refused.err.find("exists; --force replaces it"), std::string::npos) << refused.err;
    std::ifstream kept(dir.root() / relative);
    // The text is compared in full, because a refusal that had already emptied or opened the file
    // for writing would also have lost the user's work.
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(kept), {}), "hand-made\n");

    std::vector<std::string> forced = args;
    forced.push_back("--force");
    ASSERT_EQ(record(forced).code, 0);
    // Reading the file back as a map shows that the placeholder text was really replaced.
    EXPECT_TRUE(mapfiles::readVectorMap(INTERFACE_F12016, {"Melbourne (Australia)", "", 0},
                                        mapfiles::DirectoryMapSource({dir.root()})));
}

TEST(RecordMap, BadUsageAndUnreadableCapturesExit2)
{
    mapfiles::testing::TempResources dir;
    const std::string out = dir.root().string();
    // A complete record, so the cases that use this capture have to fail because of their
    // arguments and not because of the file.
    const std::string capture = writeCapture(dir, {Datagram(280)});
    // The prefix announces 16 bytes and only one follows. The count of 5 keeps the zero bytes,
    // which would otherwise end the string early.
    dir.write("cut.bin", std::string("\x10\x00\x00\x00\x01", 5));
    // Each row has one thing wrong: an unknown option, an interface the recorder does not take, a
    // missing or conflicting option, a number out of range or with trailing text, an option
    // without its value, or a file that is absent or cut. PCARS is refused although PCARS2 is
    // accepted.
    const std::vector<std::vector<std::string>> cases = {
        {"--interface", "F12016", "--replay", capture, "--out", out, "--lap", "3"},
        {"--interface", "FM7", "--replay", capture, "--out", out},
        {"--interface", "PCARS", "--replay", capture, "--out", out},
        {"--replay", capture, "--out", out},
        {"--interface", "F12016", "--replay", capture},
        {"--interface", "F12016", "--replay", capture, "--port", "20777", "--out", out},
        {"--interface", "F12016", "--port", "0", "--out", out},
        {"--interface", "F12016", "--replay", capture, "--out", out, "--spacing", "0"},
        {"--interface", "F12016", "--replay", capture, "--out", out, "--width", "-16"},
        {"--interface", "F12016", "--replay", capture, "--out", out, "--spacing", "5m"},
        {"--interface", "F12016", "--replay", capture, "--out"},
        {"--interface", "F12016", "--replay", (dir.root() / "missing.bin").string(), "--out", out},
        {"--interface", "F12016", "--replay", (dir.root() / "cut.bin").string(), "--out", out},
    };
    for (const auto& args : cases) {
        std::string line;
        for (const auto& a : args)
            line += a + " ";
        SCOPED_TRACE(line);
        const CommandRun run = record(args);
        EXPECT_EQ(run.code, 2);
        EXPECT_NE(run.err.find("velkor-record-map: "), std::string::npos);
    }
    EXPECT_FALSE(std::filesystem::exists(dir.root() / "maps"));
}

/// Reads the recorder's output until `text` appears or 5 s pass.
bool waitForLine(QProcess& process, const QString& text, QString& output)
{
    // One deadline covers the whole wait, so output arriving in small pieces cannot extend it.
    const QDeadlineTimer deadline(5000);
    while (!output.contains(text)) {
        // The wait also fails when the process ends without more output, so a recorder that stops
        // early is reported before the 5 s are over.
        if (deadline.hasExpired() || !process.waitForReadyRead(static_cast<int>(deadline.remainingTime())))
            return false;
        // Pieces are appended and the whole text is searched again, so a line split between two
        // reads is still found. The caller keeps the text for its own checks.
        output += QString::fromUtf8(process.readAllStandardOutput());
    }
    return true;
}

/// The built command listening on a free port, its errors kept in a file of the folder.
struct ListeningRecorder
{
    explicit ListeningRecorder(const mapfiles::testing::TempResources& dir)
        : port(test::freeUdpPort()), errors(QString::fromStdString((dir.root() / "errors.txt").string()))
    {
        // Has to be set before the start. With the errors in a file, waiting on the standard
        // output does not mix the two, and the text can still be read after the process has ended.
        process.setStandardErrorFile(errors);
        process.start(VELKOR_RECORD_MAP, {"--interface", "F12016", "--port", QString::number(port), "--out",
                                          QString::fromStdString(dir.root().string())});
    }
    std::string errorText() const
    {
        std::ifstream in(errors.toStdString());
        return std::string(std::istreambuf_iterator<char>(in), {});
    }

    // Destroying a QProcess kills a process that still runs, so a failed assertion leaves no
    // recorder behind. The temporary folder is declared before the recorder in each test and thus
    // outlives it.
    QProcess process;
    quint16 port;
    QString errors;
    QString output;
};

TEST(RecordMap, RecordsWhatReachesTheGamesPort)
{
    test::ensureCoreApplication();
    mapfiles::testing::TempResources dir;
    ListeningRecorder recorder(dir);
    // The port must be bound before anything is sent, because UDP datagrams to a port without a
    // listener are lost.
    ASSERT_TRUE(waitForLine(recorder.process, "listening on port " + QString::number(recorder.port), recorder.output))
        << recorder.output.toStdString() << recorder.errorText();

    const std::vector<Datagram> stream = testing::f12016Stream(testing::outPitCleanLaps());
    const SendReport sent =
        PacedSender(QHostAddress(QHostAddress::LocalHost), recorder.port).run(stream, 3000, stream.size());
    EXPECT_GT(sent.sent, 0u) << sent.error; // the recorder may be gone before the last few
    // The recorder is expected to end by itself once it has a clean lap; nothing here tells it to
    // stop.
    ASSERT_TRUE(recorder.process.waitForFinished(10000));
    // The earlier wait stopped reading at the listening line, so the report about the lap has to
    // be collected now.
    recorder.output += QString::fromUtf8(recorder.process.readAllStandardOutput());
    EXPECT_EQ(recorder.process.exitCode(), 0) << recorder.errorText();
    EXPECT_TRUE(recorder.output.contains("recorded lap 3 of Melbourne (Australia)")) << recorder.output.toStdString();
    EXPECT_TRUE(mapfiles::readVectorMap(INTERFACE_F12016, {"Melbourne (Australia)", "", 0},
                                        mapfiles::DirectoryMapSource({dir.root()})));
}

TEST(RecordMap, StoppedWhileListeningWritesNothing)
{
    test::ensureCoreApplication();
    mapfiles::testing::TempResources dir;
    ListeningRecorder recorder(dir);
    ASSERT_TRUE(waitForLine(recorder.process, "listening on port", recorder.output)) << recorder.errorText();
    // Half a lap is 607 m, and 300 m more ends at 907 m, short of the line at 1214 m. No lap is
    // ever begun at the line, so the result is the same however many datagrams arrive before the
    // stop.
    const std::vector<Datagram> outLap = testing::f12016Stream(testing::drive(RoundedRectangle::length() / 2, 300));
    PacedSender(QHostAddress(QHostAddress::LocalHost), recorder.port).run(outLap, 0, outLap.size());
    recorder.process.terminate();
    ASSERT_TRUE(recorder.process.waitForFinished(5000));
    // A normal exit shows that the program handled the request to terminate and ended by its own
    // code. A process killed by the signal would be reported as crashed.
    EXPECT_EQ(recorder.process.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(recorder.process.exitCode(), 1);
    EXPECT_NE(recorder.errorText().find("the input ended before a clean lap; nothing written"), std::string::npos);
    EXPECT_FALSE(std::filesystem::exists(dir.root() / "maps"));
}

TEST(RecordedMapFile, F1FilesLeadWithTheLapsEndEvenForAShortLap)
{
    const std::vector<MapPoint> lap = {{0, 0}, {1, 0}, {2, 0}, {3, 0}, {4, 0}};
    // With 31 lead points and 5 of the lap the file has 36. Counting back from the line at index
    // 31, index 30 is lap[4], and index 0 is 31 steps back, which is six rounds and one step, so
    // lap[4] again.
    const std::vector<MapPoint> file = fileOutline(lap, INTERFACE_F12018);
    ASSERT_EQ(file.size(), 36u);
    EXPECT_EQ(file[31], lap[0]) << "point 32 is the line";
    EXPECT_EQ(file[30], lap[4]);
    EXPECT_EQ(file[0], lap[4]) << "31 points back round a lap of 5";
    const std::vector<MapPoint> pcars = fileOutline(lap, INTERFACE_PCARS2);
    // Five points and the first one repeated; this format has no lead.
    ASSERT_EQ(pcars.size(), 6u);
    EXPECT_EQ(pcars.back(), lap[0]);
}

TEST(RecordedMapFile, TheBarIsSquareToTheTravelUnderEveryMirror)
{
    for (const double heading : {0.0, 30.0, 90.0, 135.0, 180.0, -100.0}) {
        const double rad = heading * std::numbers::pi / 180;
        // Only the direction between the two points matters here, a unit step from the origin
        // along the heading.
        const double rotation = finishLineRotation({0, 0}, {std::cos(rad), std::sin(rad)});
        // The result lies in the half-open range above -180 up to 180, so each direction has one
        // value.
        EXPECT_GT(rotation, -180);
        EXPECT_LE(rotation, 180);
        for (const double xSign : {1.0, -1.0}) {
            for (const double zSign : {1.0, -1.0}) {
                // The page: turn by minus the rotation, by plus it with one mirror; the bar's own mirror leaves
                // its line where it is.
                const double turn = (xSign * zSign < 0 ? rotation : -rotation) * std::numbers::pi / 180;
                // The mirror signs are applied to the travel direction, and the dot product with
                // the turned bar must vanish. For heading 30 without mirrors it becomes
                // cos(rotation + 30), which is 0 at 60 or -120. One mirror reverses the sense of
                // turning, hence the changed sign of the turn above, while two together amount to
                // a half turn and keep it.
                const double cosine = std::cos(turn) * std::cos(rad) * xSign + std::sin(turn) * std::sin(rad) * zSign;
                EXPECT_NEAR(cosine, 0, 1e-9) << heading << " " << xSign << " " << zSign;
            }
        }
    }
}

} // namespace
} // namespace velkor::tools
