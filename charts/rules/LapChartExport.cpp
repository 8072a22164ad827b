/*
 * Builds the plain text of two exports, the session's lap chart and the table of stored personal
 * bests, as CSV or as columns padded with spaces. The lap chart export joins a session header,
 * three rows of bests and the shown lap lines, which it reads from LapChartRules without changing
 * them. row() formats the bests and the laps alike, so both stay under the same column line. The
 * strings are returned to the caller, and nothing is written to a file here.
 */
#include "charts/rules/LapChartExport.h"

#include "base/TimeTexts.h"

#include <array>
#include <cstdio>

namespace velkor::charts {
namespace {

constexpr const char* kEol = "\r\n";

std::string timeText(double seconds)
{
    return GLOBALFUNC_msToTimeStr(seconds);
}

/// `text` right-aligned in `width` characters (longer texts are not cut).
std::string right(const std::string& text, std::size_t width)
{
    return text.size() >= width ? text : std::string(width - text.size(), ' ') + text;
}

/// `text` left-aligned and padded to `width` characters (longer texts are not cut).
std::string left(const std::string& text, std::size_t width)
{
    return text.size() >= width ? text : text + std::string(width - text.size(), ' ');
}

/// One row of times: CSV fields, or the text layout that lines up under the column line.
std::string row(ExportFormat format, const std::string& label, const LapTimes& times, const std::string& status)
{
    const std::array<std::string, 4> t{timeText(times.lap), timeText(times.s1), timeText(times.s2), timeText(times.s3)};
    if (format == ExportFormat::Csv)
        return label + ", " + t[0] + ", " + t[1] + ", " + t[2] + ", " + t[3] + ", " + status + kEol;
    // The widths 3, 12, 10, 10 and 10 must match the column line in lapChartExport(): after "Lap",
    // six spaces and the seven letters of "LapTime" fill one separator and 12 columns. The two
    // spaces before the status match it as well.
    return right(label, 3) + " " + right(t[0], 12) + " " + right(t[1], 10) + " " + right(t[2], 10) + " " +
           right(t[3], 10) + "  " + status + kEol;
}

/// What follows the session name: the session time, else the lap count, else nothing.
std::string sessionLength(const ExportFacts& facts, ExportFormat format)
{
    // The time wins when both are known: 3600 s and 20 laps print the time and leave the laps out.
    if (facts.eventTime > 0) {
        const std::string time = GLOBALFUNC_msToEventTimeStr(facts.eventTime);
        return format == ExportFormat::Csv ? ", Time, " + time : ", Time: " + time;
    }
    if (facts.laps > 0) {
        const std::string laps = std::to_string(facts.laps);
        return format == ExportFormat::Csv ? ", Laps, " + laps : ", " + laps + " Laps";
    }
    return {};
}

} // namespace

std::optional<ExportFormat> exportFormatNamed(std::string_view statsFormat)
{
    // The match is exact and case-sensitive, so "CSV" gives nothing.
    if (statsFormat == "csv")
        return ExportFormat::Csv;
    if (statsFormat == "text")
        return ExportFormat::Text;
    return std::nullopt;
}

const char* extensionOf(ExportFormat format)
{
    return format == ExportFormat::Csv ? ".csv" : ".txt";
}

std::string sessionName(int sessionType)
{
    switch (sessionType) {
    case SESSION_PRACTICE:
        return "Practice";
    case SESSION_TEST:
        return "Test Session";
    case SESSION_QUALIFY:
        return "Qualifying";
    case SESSION_RACE:
        return "Race";
    case SESSION_TIME_ATTACK:
        return "Time Trial";
    default:
        return {};
    }
}

// The CSV branch of lapChartExport() builds its own header with the same four facts, so a new
// header line has to be added in both places.
std::string sessionHeaderText(const ExportFacts& facts, std::string_view date)
{
    std::string out;
    out += "Session:  " + sessionName(facts.sessionState) + sessionLength(facts, ExportFormat::Text) + kEol;
    out += "Track:    " + facts.trackName + ", " + facts.trackVar + kEol;
    out += "Class:    " + facts.carClass + ", " + facts.carName + kEol;
    out += "Date:     " + std::string(date) + kEol;
    out += kEol;
    return out;
}

std::string lapChartExport(const LapChartRules& chart, ExportFormat format, std::string_view date)
{
    // The facts are captured when a session settles and outlast a reset, so shortly after a
    // session change they can still describe the session before.
    const ExportFacts& facts = chart.exportFacts();
    std::string out;
    if (format == ExportFormat::Csv) {
        out += "Session, " + sessionName(facts.sessionState) + sessionLength(facts, format) + kEol;
        out += "Track, " + facts.trackName + ", " + facts.trackVar + kEol;
        out += "Class, " + facts.carClass + ", " + facts.carName + kEol;
        out += "Date, " + std::string(date) + kEol;
        out += kEol;
        // The std::string is needed because two character pointers cannot be added.
        out += std::string("Lap, LapTime, Sector1, Sector2, Sector3, Status") + kEol;
    } else {
        out += sessionHeaderText(facts, date);
        out += std::string("Lap      LapTime    Sector1    Sector2    Sector3  Status") + kEol;
    }
    using Best = LapChartRules::Best;
    out += row(format, "SB", chart.best(Best::Session), "Session Best");
    out += row(format, "PB", chart.best(Best::Personal), "Personal Best");
    out += row(format, "TB", chart.best(Best::Theoretical), "Theoretical Best");
    out += kEol;

    const LapTimes sb = chart.best(Best::Session);
    // The lines that exist up to the highest lap seen; numbering may have gaps (a join in mid-session).
    for (const auto& [lap, line] : chart.lines()) {
        // The map is sorted by lap number, so the first lap past the highest ends the loop; this
        // skips the lines built in advance.
        if (lap > chart.maxLapNum())
            break;
        // A join at lap 5 leaves the lines of laps 1 to 4 in the map, but hidden.
        if (!line.visible)
            continue;
        // The lap being driven is listed too, with its running time as the lap time.
        const LapTimes times{line.lapTime, line.lapTimeS1, line.lapTimeS2, line.lapTimeS3};
        std::string status;
        // Invalid wins over fastest. The best was copied from the same values as its line, so
        // exact comparison of the doubles works; requiring a lap time above 0 keeps a line of
        // zeros from matching an unset best.
        if (line.invalid) {
            status = "invalid";
        } else if (sb.lap > 0 && times.lap == sb.lap && times.s1 == sb.s1 && times.s2 == sb.s2 && times.s3 == sb.s3) {
            status = "*fastest";
        }
        out += row(format, std::to_string(lap), times, status);
    }
    return out;
}

std::string personalBestsExport(const StoredLapTable& table, ExportFormat format)
{
    std::string out;
    if (format == ExportFormat::Csv) {
        out += std::string("Track, Car, LapTime, Sector1, Sector2, Sector3") + kEol;
    } else {
        out += left("Track", 42) + " " + left("Car", 42) + " " + right("LapTime", 12) + " " + right("Sector1", 10) +
               " " + right("Sector2", 10) + " " + right("Sector3", 10) + kEol;
    }
    // Entries with an empty track or car name are left out, as they could not be told apart in the
    // list.
    for (const auto& [track, cars] : table) {
        if (track.empty())
            continue;
        for (const auto& [car, lap] : cars) {
            if (car.empty())
                continue;
            // The CSV form uses the zero-padded time format, while the text form uses the format
            // of the lap chart and pads with spaces.
            if (format == ExportFormat::Csv) {
                out += track + ", " + car + ", " + zeroPaddedMsToTimeStr(lap.laptime) + ", " +
                       zeroPaddedMsToTimeStr(lap.s1) + ", " + zeroPaddedMsToTimeStr(lap.s2) + ", " +
                       zeroPaddedMsToTimeStr(lap.s3) + kEol;
            } else {
                // These widths must match the column line above. A name longer than 42 characters
                // is not cut and pushes the rest of its row to the right.
                out += left(track, 42) + " " + left(car, 42) + " " + right(timeText(lap.laptime), 12) + " " +
                       right(timeText(lap.s1), 10) + " " + right(timeText(lap.s2), 10) + " " +
                       right(timeText(lap.s3), 10) + kEol;
            }
        }
    }
    return out;
}

} // namespace velkor::charts
