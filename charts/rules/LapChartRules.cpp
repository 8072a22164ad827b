/*
 * Turns a stream of telemetry updates into the lines of a lap time table with colours, gaps and
 * three kinds of best. update() first looks for a new session, then loads the stored best when
 * track or car differ, closes the sector and the lap just finished, and last draws the lap being
 * driven. Closing a sector or lap may move the purple mark, lower a best and refresh the gaps
 * measured against it; a new personal best also goes to the store. Apart from clearing, lap line
 * texts and colours are written through setText() and setColour(), which queue the lap for
 * takeChangedLines().
 */
#include "charts/rules/LapChartRules.h"

#include "charts/rules/BestLineText.h"

#include "base/Log.h"
#include "base/TimeTexts.h"
#include "model/Telemetry.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace velkor::charts {
namespace {

// The order must follow the enum Best, whose values index bestLines_.
constexpr std::array<const char*, 3> kBestLabels{"SB ", "PB ", "TB "};

std::string timeText(double seconds)
{
    return GLOBALFUNC_msToTimeStr(seconds);
}

/// A stored time rounded up to the next multiple of 300 s (a multiple stays as it is).
double roundUpToFiveMinutes(double seconds)
{
    // 3590 s is 11.97 steps, which becomes 12 and gives 3600 s.
    return std::ceil(seconds / 300) * 300;
}

} // namespace

LapChartRules::LapChartRules(LapChartDeps deps, double baseHeight, int gapMode)
    : deps_(std::move(deps)), baseHeight_(baseHeight), gapMode_(gapMode)
{
    // These lines start queued as changed but stay out of sight until update() reaches their lap.
    for (int lap = 1; lap <= kPrebuiltLines; ++lap)
        makeLine(lap);
    for (std::size_t i = 0; i < bestLines_.size(); ++i) {
        LapLine& b = bestLines_[i];
        b.visible = true;
        b.texts[LapLine::index(LapField::LapNum)] = kBestLabels[i];
        b.colours[LapLine::index(LapField::LapNum)] = palette::Yellow;
    }
}

std::string LapChartRules::trackKey(const std::string& trackName, const std::string& trackVar)
{
    return trackVar.empty() ? trackName : trackName + "_" + trackVar;
}

const LapLine* LapChartRules::line(int lap) const
{
    const auto it = lines_.find(lap);
    return it == lines_.end() ? nullptr : &it->second;
}

LapLine* LapChartRules::lineAt(int lap)
{
    const auto it = lines_.find(lap);
    return it == lines_.end() ? nullptr : &it->second;
}

LapLine& LapChartRules::makeLine(int lap)
{
    // Creates the line if the lap has none. References to other lines stay valid, because a
    // std::map does not move its elements.
    LapLine& l = lines_[lap];
    changed(lap);
    return l;
}

void LapChartRules::changed(int lap)
{
    LapLine* l = lineAt(lap);
    if (l == nullptr)
        return;
    // The revision rises even when the lap is already queued.
    ++l->revision;
    // A line may be queued more than once; takeChangedLines() hands each out once.
    if (changedLines_.empty() || changedLines_.back() != lap)
        changedLines_.push_back(lap);
}

std::vector<int> LapChartRules::takeChangedLines()
{
    std::vector<int> out;
    // The swap empties the queue for the next round. Sorting comes before unique(), which removes
    // adjacent duplicates only.
    out.swap(changedLines_);
    std::sort(out.begin(), out.end());
    out.erase(std::unique(out.begin(), out.end()), out.end());
    return out;
}

bool LapChartRules::takeBestLinesChanged()
{
    const bool was = bestLinesChanged_;
    bestLinesChanged_ = false;
    return was;
}

void LapChartRules::setText(int lap, LapLine& l, LapField f, std::string text)
{
    std::string& slot = l.texts[LapLine::index(f)];
    // An equal text returns early, so updates that change nothing on screen cause no redraw.
    if (slot == text)
        return;
    slot = std::move(text);
    changed(lap);
}

void LapChartRules::setColour(int lap, LapLine& l, LapField f, ChartColour c)
{
    ChartColour& slot = l.colours[LapLine::index(f)];
    if (slot == c)
        return;
    slot = c;
    changed(lap);
}

void LapChartRules::clearLine(int lap, LapLine& l)
{
    // The revision is carried over the clearing and then raised, so that a cleared line does not
    // return to a number it already had.
    const std::uint64_t revision = l.revision;
    l = LapLine{};
    l.revision = revision;
    changed(lap);
}

LapTimes LapChartRules::best(Best which) const
{
    switch (which) {
    case Best::Session:
        return sb_;
    case Best::Personal:
        return pb_;
    case Best::Theoretical:
        break;
    }
    return tb_;
}

void LapChartRules::reset()
{
    // Only the lines that exist: a join at lap 40 or a finish at lap 32 leaves gaps in the numbering.
    for (auto& [lap, l] : lines_)
        clearLine(lap, l);
    sb_ = {};
    pb_ = {};
    tb_ = {};
    purple_ = {};
    redrawBestLines();
    validCarAndTrack_ = false;
    // Forgetting the names makes the next update that carries a track or car name load the
    // personal best again, which was cleared above.
    lastTrackName_.clear();
    lastTrackVar_.clear();
    lastCarName_.clear();
    maxLapNum_ = 0;
    lastLapNum_ = 0;
    lastSectorNum_ = 0;
    scroll_.clear();
}

void LapChartRules::setGapMode(int mode)
{
    if (mode == gapMode_)
        return;
    gapMode_ = mode;
    refreshAllGaps();
}

bool LapChartRules::touch(GesturePhase phase, std::int64_t id, double x, double y)
{
    const ChartTouchGesture::Outcome out = gesture_.touch(phase, id, x, y);
    // A drag distance is present only while the gesture is scrolling; taps and swipes leave the
    // scroll position alone.
    if (out.scrollBy)
        scroll_.dragBy(*out.scrollBy);
    return out.handled;
}

void LapChartRules::update(Telemetry& t)
{
    bool forced = false;
    if (t.raceState != lastRaceState_ || t.sessionState != lastSessionState_) {
        // A reset needs the race state to leave invalid upwards, or a new session state other than
        // invalid. Falling back to an invalid session therefore keeps the laps, which can still be
        // shown and exported.
        const bool raceStarted = lastRaceState_ == RACESTATE_INVALID && t.raceState > RACESTATE_INVALID;
        const bool newSessionState = t.sessionState != lastSessionState_ && t.sessionState != SESSION_INVALID;
        if (raceStarted || newSessionState) {
            logLine("[TIMING PAGE] LapTimeChart, resetting page data for new session");
            reset();
            settling_ = true;
            settleStartMs_ = deps_.nowMs ? deps_.nowMs() : 0;
        }
        lastRaceState_ = t.raceState;
        lastSessionState_ = t.sessionState;
        // Lets the update that brings the finish of a race pass the running check below, so the
        // last sector and lap can still be closed. Later updates in the same state stop there.
        forced = t.sessionState == SESSION_RACE && t.raceState == RACESTATE_FINISHED;
    }
    const bool running = t.raceState == RACESTATE_STARTING || t.raceState == RACESTATE_RACING;
    if (!forced && (!running || t.sessionState == SESSION_INVALID))
        return;
    if (settling_)
        settle(t);

    const int lap = t.lap;
    if (lap <= 0)
        return;
    if (lap > maxLapNum_) {
        maxLapNum_ = lap;
        // The range grows with the laps: with a base height of 400, lap 20 gives 400 - 28 * 25 =
        // -300. The 5 extra line heights are added to the highest lap number.
        scroll_.setMinimum(baseHeight_ - kLineHeight * (static_cast<double>(maxLapNum_) + 5));
    }
    // This comes before the closing steps, because they compare with the personal and theoretical
    // bests and store under the remembered names.
    if (t.trackName != lastTrackName_ || t.trackVar != lastTrackVar_ || t.carName != lastCarName_)
        loadPersonalBest(t);
    // The sector is closed before the lap: completeSector() may set a negative sector 3 time to 0,
    // and completeLap() then works out the rest from the corrected sector 2.
    if (t.sector != lastSectorNum_)
        completeSector(t);
    if (lap != lastLapNum_ && lap > 1)
        completeLap(t, lap - 1);
    if (t.numLaps > 0 && lap > t.numLaps) {
        // Over the line at the end of a race of laps: no line for the lap after the last.
        lastLapNum_ = lap;
        lastSectorNum_ = t.sector;
        return;
    }
    LapLine* l = lineAt(lap);
    // With the limit reached, a lap without a line is not drawn, but the lap and sector numbers
    // below are still followed.
    if (l == nullptr && static_cast<int>(lines_.size()) < kMaxLines)
        l = &makeLine(lap);
    if (l != nullptr) {
        if (!l->visible) {
            l->visible = true;
            changed(lap);
        }
        setText(lap, *l, LapField::LapNum, std::to_string(lap));
        drawCurrentLap(t, lap);
    }
    lastLapNum_ = lap;
    lastSectorNum_ = t.sector;
}

void LapChartRules::settle(const Telemetry& t)
{
    const std::int64_t now = deps_.nowMs ? deps_.nowMs() : 0;
    // The period also ends when the clock has jumped back behind the start, as the difference
    // might otherwise stay small for a long time.
    if (now - settleStartMs_ > kSettleMs || now < settleStartMs_) {
        settling_ = false;
        // Starts with laps and event time at 0; the two checks below fill them from this same
        // update, the last one that settles.
        facts_ = ExportFacts{t.sessionState, t.trackName, t.trackVar, t.carName, t.carClass, 0, 0};
        logLine("LapTimeChart - session change completed, updating export stats (expTrackName = " + t.trackName + ")");
    }
    if (facts_.laps == 0 && t.numLaps > 0)
        facts_.laps = t.numLaps;
    if (!(facts_.eventTime > 0) && t.timeLeft > 0 && std::isfinite(t.timeLeft))
        facts_.eventTime = roundUpToFiveMinutes(t.timeLeft);
}

void LapChartRules::completeSector(Telemetry& t)
{
    int lap = t.lap;
    // The sector just finished is the one before the current: lap 5 in sector 2 closes sector 1 of
    // lap 5, while lap 5 in sector 1 closes sector 3 of lap 4.
    int sector = t.sector - 1;
    if (sector < 1) {
        sector = 3;
        lap -= 1;
    }
    if (lap < 1 || sector > 3)
        return;
    LapLine* l = lineAt(lap);
    if (l == nullptr)
        return;

    double time = 0;
    if (sector == 1) {
        time = t.curS1;
        l->lapTimeS1 = time;
    } else if (sector == 2) {
        time = t.curS2;
        l->lapTimeS2 = time;
    } else {
        if (t.curS3 < 0 && deps_.getInterface && deps_.getInterface() == INTERFACE_IR) {
            logLine("iRacing Sector3 time is bad (track only has 2 sectors)");
            // Adding the negative time shortens sector 2: 45.0 with a sector 3 of -2.0 becomes
            // 43.0. Setting the model's value to 0 keeps completeLap() from taking the negative
            // time.
            l->lapTimeS2 += t.curS3;
            setText(lap, *l, LapField::S2Lap, timeText(l->lapTimeS2));
            t.curS3 = 0;
        }
        time = t.curS3;
        l->lapTimeS3 = time;
    }
    // The stored numbers may have changed even where no text does, so the line is queued here as
    // well.
    changed(lap);
    if (!(time > 0))
        return;

    const LapField field = timeField(sector);
    setText(lap, *l, field, timeText(time));
    setColour(lap, *l, field, l->invalid ? palette::Red : palette::Yellow);
    if (!l->invalid) {
        // Slots 1 to 3 hold the sectors and slot 0 the whole lap. An unset mark has the time
        // 999999, so a first ordinary time takes it.
        Mark& mark = purple_[static_cast<std::size_t>(sector)];
        if (time < mark.time) {
            // The former holder goes back to yellow, or to red if its lap became invalid after the
            // sector was marked.
            if (LapLine* holder = mark.lap > 0 ? lineAt(mark.lap) : nullptr)
                setColour(mark.lap, *holder, field, holder->invalid ? palette::Red : palette::Yellow);
            mark = {time, lap};
            setColour(lap, *l, field, palette::Purple);
        }
        double& tbSector = sector == 1 ? tb_.s1 : sector == 2 ? tb_.s2 : tb_.s3;
        if (tbSector == 0 || tbSector > time) {
            tbSector = time;
            sumTheoreticalBest();
            redrawBestLines();
            if (gapMode_ == 3)
                refreshAllGaps();
        }
    }
    // Still needed after a refresh, which skips a part of the current lap that has no gap text
    // yet.
    computeGap(lap, sector);
}

void LapChartRules::completeLap(const Telemetry& t, int lap)
{
    LapLine* l = lineAt(lap);
    if (l == nullptr) {
        logLine("updatePreviousLine skipped, line is nil!");
        return;
    }
    // For a lap of 90.0 with sectors of 30.0 and 35.0, sector 3 becomes 25.0.
    if (t.curS3 == 0) {
        // A game that sends no sector 3 time: what is left of the lap. Nothing left (a sector missing or a lap
        // time not known) leaves the sector empty rather than showing a negative time.
        const double rest = t.lastLap - (l->lapTimeS1 + l->lapTimeS2);
        l->lapTimeS3 = rest > 0 ? rest : 0;
    } else {
        l->lapTimeS3 = t.curS3;
    }
    setText(lap, *l, LapField::S3Lap, l->lapTimeS3 == 0 && t.curS3 == 0 ? std::string() : timeText(l->lapTimeS3));
    changed(lap);
    if (!(t.lastLap > 0))
        return;
    // Replaces the running time that drawCurrentLap() left in the line with the final one.
    l->lapTime = t.lastLap;
    setText(lap, *l, LapField::CurLap, timeText(t.lastLap));

    if (!l->invalid) {
        const double lastLap = t.lastLap;
        // This mark moves the purple of the lap number and lap time. It is kept apart from sb_,
        // which also holds the sectors of that lap.
        Mark& mark = purple_[0];
        if (lastLap < mark.time) {
            if (LapLine* holder = mark.lap > 0 ? lineAt(mark.lap) : nullptr) {
                setColour(mark.lap, *holder, LapField::LapNum, palette::White);
                setColour(mark.lap, *holder, LapField::CurLap, palette::White);
            }
            mark = {lastLap, lap};
            setColour(lap, *l, LapField::LapNum, palette::Purple);
            setColour(lap, *l, LapField::CurLap, palette::Purple);
        }
        const LapTimes done{lastLap, l->lapTimeS1, l->lapTimeS2, l->lapTimeS3};
        if (sb_.lap == 0 || sb_.lap > lastLap) {
            sb_ = done;
            redrawBestLines();
            if (gapMode_ == 1)
                refreshAllGaps();
        }
        if (pb_.lap == 0 || pb_.lap > lastLap) {
            pb_ = done;
            // The remembered names are the ones pb_ was loaded for, so the time is stored under
            // the matching key.
            if (validCarAndTrack_)
                deps_.store.setPB(trackKey(lastTrackName_, lastTrackVar_), lastCarName_, done.lap, done.s1, done.s2,
                                  done.s3);
            redrawBestLines();
            if (gapMode_ == 2)
                refreshAllGaps();
        }
    }
    computeGap(lap, 0);
}

void LapChartRules::drawCurrentLap(const Telemetry& t, int lap)
{
    // The caller must have made the line, as at() throws for a missing lap.
    LapLine& l = lines_.at(lap);
    l.lapTime = t.curTime;
    setText(lap, l, LapField::CurLap, timeText(t.curTime));
    if (t.sector == 1 && t.curS1 > 0) {
        l.lapTimeS1 = t.curS1;
        setText(lap, l, LapField::S1Lap, timeText(t.curS1));
    } else if (t.sector == 2 && t.curS2 > 0) {
        l.lapTimeS2 = t.curS2;
        setText(lap, l, LapField::S2Lap, timeText(t.curS2));
    } else if (t.sector == 3 && t.curS3 > 0) {
        l.lapTimeS3 = t.curS3;
        setText(lap, l, LapField::S3Lap, timeText(t.curS3));
    }
    // Recolouring happens only when the flag flips, so the purple and yellow set for finished
    // sectors are not painted over on each update.
    if (t.invalid != l.invalid) {
        l.invalid = t.invalid;
        for (int f = 0; f < kLapFieldCount; ++f)
            setColour(lap, l, static_cast<LapField>(f), l.invalid ? palette::Red : palette::White);
    }
}

void LapChartRules::computeGap(int lap, int part)
{
    LapLine* l = lineAt(lap);
    if (l == nullptr)
        return;
    // A part without a time keeps whatever its gap field shows.
    const double own = l->partTime(part);
    if (!(own > 0))
        return;
    double reference = 0;
    switch (gapMode_) {
    case 0: {
        // Lap 1 has no lap before it; its reference stays 0 and the gap text is cleared below.
        if (lap > 1) {
            const LapLine* previous = lineAt(lap - 1);
            if (previous == nullptr)
                return;
            reference = previous->partTime(part);
        }
        break;
    }
    case 1:
        reference = sb_.part(part);
        break;
    case 2:
        reference = pb_.part(part);
        break;
    case 3:
        reference = tb_.part(part);
        break;
    default:
        logLine("unknown gap calculation mode!");
        return;
    }
    const LapField field = gapField(part);
    // The gap is own time minus reference, so 31.2 against 30.9 gives 0.3 and a positive value
    // means slower.
    const std::optional<GapText> gap = reference > 0 ? gapText(own - reference) : std::nullopt;
    if (!gap) {
        setText(lap, *l, field, std::string());
    } else {
        setText(lap, *l, field, gap->text);
        setColour(lap, *l, field, gap->colour);
    }
    // Comes last so that red replaces the gap's own colour on an invalid lap.
    if (l->invalid)
        setColour(lap, *l, field, palette::Red);
}

void LapChartRules::refreshAllGaps()
{
    // The lines that exist, newest first; the lap being driven only where it already shows a gap.
    for (auto it = lines_.upper_bound(maxLapNum_); it != lines_.begin();) {
        --it;
        const int lap = it->first;
        for (int part = 0; part <= 3; ++part) {
            if (lap < maxLapNum_ || !it->second.text(gapField(part)).empty())
                computeGap(lap, part);
        }
    }
}

void LapChartRules::loadPersonalBest(const Telemetry& t)
{
    // Remembering the names first keeps update() from loading again until one of them differs.
    lastTrackName_ = t.trackName;
    lastTrackVar_ = t.trackVar;
    lastCarName_ = t.carName;
    const std::string key = trackKey(t.trackName, t.trackVar);
    pb_ = {};
    tb_ = {};
    validCarAndTrack_ = !t.carName.empty() && !key.empty();
    if (validCarAndTrack_) {
        const StoredLap stored = deps_.store.getPB(key, t.carName);
        if (stored.laptime > 0) {
            pb_ = {stored.laptime, stored.s1, stored.s2, stored.s3};
            // The stored sectors are the starting point of the theoretical best; its lap stays 0
            // until sumTheoreticalBest() adds them.
            tb_ = {0, stored.s1, stored.s2, stored.s3};
        }
    }
    if (loadPBsFromGame_) {
        // The game's lap replaces the stored one if it is faster or none is stored, and is then
        // written back to the store.
        if (t.pbLapTime > 0 && (pb_.lap == 0 || t.pbLapTime < pb_.lap)) {
            pb_ = {t.pbLapTime, t.pbS1Time, t.pbS2Time, t.pbS3Time};
            if (validCarAndTrack_)
                deps_.store.setPB(key, t.carName, pb_.lap, pb_.s1, pb_.s2, pb_.s3);
        }
        // A sector of 0 counts as unknown and takes the game's time; otherwise the lower one
        // stays, so 30.1 against 29.8 gives 29.8.
        const auto better = [](double& tbSector, double game) {
            if (game > 0 && (tbSector == 0 || game < tbSector))
                tbSector = game;
        };
        better(tb_.s1, t.pbS1Time);
        better(tb_.s2, t.pbS2Time);
        better(tb_.s3, t.pbS3Time);
    }
    sumTheoreticalBest();
    redrawBestLines();
}

void LapChartRules::sumTheoreticalBest()
{
    // Sectors of 30.0, 35.0 and 25.0 give 90.0; with one missing the sum would look like a very
    // fast lap, so it is 0.
    tb_.lap = tb_.s1 > 0 && tb_.s2 > 0 && tb_.s3 > 0 ? tb_.s1 + tb_.s2 + tb_.s3 : 0;
}

void LapChartRules::redrawBestLines()
{
    // The session and personal lines are drawn from the theoretical best too, so a change of tb_
    // alone has to redraw the three lines.
    drawBestLine(bestLines_[static_cast<std::size_t>(Best::Session)], sb_, tb_);
    drawBestLine(bestLines_[static_cast<std::size_t>(Best::Personal)], pb_, tb_);
    drawTheoreticalBestLine(bestLines_[static_cast<std::size_t>(Best::Theoretical)], tb_);
    bestLinesChanged_ = true;
}

} // namespace velkor::charts
