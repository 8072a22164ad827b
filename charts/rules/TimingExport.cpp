/*
 * Builds the session summary and the leaderboard as text, either comma-separated or in padded
 * columns. The leaderboard writes a head for the chosen format, then walks the places: carRow
 * turns each accepted car into thirteen strings and joined puts them on one line. Both formats
 * share those strings, so headings, widths and row entries must keep one order. No state is kept
 * between calls.
 */
#include "charts/rules/TimingExport.h"

#include "base/TimeTexts.h"
#include "base/Units.h"
#include "model/Telemetry.h"

#include <array>
#include <cmath>

namespace velkor::charts {
namespace {

constexpr const char* kEol = "\r\n";

/// The thirteen fields of a row: their widths in the text form, and whether they are left-aligned.
constexpr std::array<std::size_t, 13> kWidths{3, 5, 32, 4, 12, 12, 10, 12, 10, 10, 10, 10, 9};
constexpr std::array<bool, 13> kLeft{false, false, true,  false, false, false, false,
                                     false, false, false, false, false, true};
using Row = std::array<std::string, 13>;

// Widths are minimums in bytes: a longer text is never cut, so a 40-byte name pushes the rest of
// its row 8 places right.
std::string pad(const std::string& text, std::size_t width, bool leftAligned)
{
    if (text.size() >= width)
        return text;
    const std::string blanks(width - text.size(), ' ');
    return leftAligned ? text + blanks : blanks + text;
}

std::string joined(const Row& row, ExportFormat format)
{
    std::string out;
    for (std::size_t i = 0; i < row.size(); ++i) {
        if (i > 0)
            out += format == ExportFormat::Csv ? ", " : " ";
        out += format == ExportFormat::Csv ? row[i] : pad(row[i], kWidths[i], kLeft[i]);
    }
    return out + kEol;
}

/// A gap: a time above 0 with its plus sign, whole laps behind for -1 and below, else nothing.
std::string gapText(double value)
{
    if (value > 0)
        return "+" + GLOBALFUNC_msToTimeStr(value);
    // Values above -1 up to 0, and NaN, fall through to the empty text: -0.5 is not yet a whole
    // lap.
    if (value <= -1 && std::isfinite(value))
        return lapsBehindText(value);
    return {};
}

std::string timeIfPositive(double value)
{
    return value > 0 ? GLOBALFUNC_msToTimeStr(value) : std::string();
}

Row carRow(int place, const PlayerRecord& car, double sbLapTime)
{
    Row r;
    r[0] = std::to_string(place);
    r[1] = car.sameClass ? "*" : "";
    r[2] = car.name;
    // One less than the car's lap number, so lap 5 shows 4; the caller drops laps below 1, which
    // keeps this from going negative.
    r[3] = std::to_string(car.lap - 1);
    // Finished cars are listed by race times, the others by running gaps with a placeholder as
    // race time. A race time has no plus sign, yet -2 still reads "+2 laps".
    if (car.finished) {
        r[4] = car.raceTime > 0                                    ? GLOBALFUNC_msToTimeStr(car.raceTime)
               : car.raceTime <= -1 && std::isfinite(car.raceTime) ? lapsBehindText(car.raceTime)
                                                                   : "";
        r[5] = gapText(car.deltaRaceTime);
        r[6] = car.deltaRaceTimeAhead > 0 ? "+" + GLOBALFUNC_msToTimeStr(car.deltaRaceTimeAhead) : "";
    } else {
        r[4] = std::string(NO_LAP_TIME_TEXT);
        r[5] = gapText(car.deltaLeader);
        r[6] = gapText(car.deltaAhead);
    }
    const bool hasBest = car.bestLapTime > 0;
    r[7] = timeIfPositive(car.bestLapTime);
    r[8] = hasBest ? "+" + GLOBALFUNC_msToTimeStr(car.bestLapTime - sbLapTime) : "";
    r[9] = timeIfPositive(car.bestS1Time);
    r[10] = timeIfPositive(car.bestS2Time);
    r[11] = timeIfPositive(car.bestS3Time);
    // The comparison is exact, so cars tied on the session best each get the star.
    r[12] = hasBest && car.bestLapTime == sbLapTime ? "*" : "";
    return r;
}

} // namespace

std::string timingSessionSummary(const ExportFacts& facts, std::string_view date)
{
    return sessionHeaderText(facts, date);
}

std::string timingLeaderboardExport(const ExportFacts& facts, double sbLapTime, Telemetry& telemetry,
                                    ExportFormat format, std::string_view date)
{
    std::string out;
    if (format == ExportFormat::Csv) {
        out += "Session, " + sessionName(facts.sessionState);
        // An event time wins over a lap count; with neither above 0 the line holds the session
        // alone.
        if (facts.eventTime > 0)
            out += ", Time, " + GLOBALFUNC_msToEventTimeStr(facts.eventTime);
        else if (facts.laps > 0)
            out += ", Laps, " + std::to_string(facts.laps);
        out += kEol;
        out += "Track, " + facts.trackName + ", " + facts.trackVar + kEol;
        out += "Class, " + facts.carClass + ", " + facts.carName + kEol;
        out += "Date, " + std::string(date) + kEol;
        out += kEol;
        out += std::string("Pos, isSameClass, Name, Laps, RaceTime, GapToLeader, GapAhead, FastestLap, GapToFastest, "
                           "FastestS1, FastestS2, FastestS3, isFastest") +
               kEol;
    } else {
        out += timingSessionSummary(facts, date);
        // Four blanks, the width of Pos plus one separator, put "Same" directly above "Class".
        out += std::string("    Same") + kEol;
        out += joined(Row{"Pos", "Class", "Name", "Laps", "RaceTime", "GapLeader", "GapAhead", "FastestLap",
                          "GapFastest", "FastestS1", "FastestS2", "FastestS3", "isFastest"},
                      ExportFormat::Text);
    }
    // A skipped place still uses up its number, so rows may run 2, 4.
    for (int place = 1; place <= MAX_PLAYERS; ++place) {
        const PlayerRecord* car = telemetry.carAtPosition(place);
        // A received lap below 1 is no car on track (and a lap of 0 is the only "none" a decoder writes).
        if (car == nullptr || car->name.empty() || car->lap <= 0)
            continue;
        out += joined(carRow(place, *car, sbLapTime), format);
    }
    return out;
}

} // namespace velkor::charts
