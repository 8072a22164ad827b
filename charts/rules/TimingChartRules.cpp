/*
 * Keeps the lines of a live timing table, one slot per race position, and turns telemetry updates
 * into texts, colours and visibility. update() detects session changes and picks the display mode,
 * passOverCars() gathers the session bests, and updateDisplay() then writes the lines, coloured
 * against those bests. After a session change the bests wait until settle() finds the settling
 * time over. The setters compare before writing and touch a line only on a real change. A mode
 * change also starts a timer for a redraw, in case no update draws first.
 */
#include "charts/rules/TimingChartRules.h"

#include "base/Log.h"
#include "base/TimeTexts.h"
#include "base/Units.h"
#include "charts/rules/Utf8Cut.h"
#include "model/Telemetry.h"

#include <algorithm>
#include <cmath>

namespace velkor::charts {
namespace {

constexpr std::array<double, kTimingColumnCount> kWidths{50, 228, 50, 150, 112, 112, 112, 112, 32};
/// The columns that grow and shrink with the chart: name, lap time, gap and the three sectors.
constexpr std::array<bool, kTimingColumnCount> kGrows{false, true, false, true, true, true, true, true, false};

/// A received colour component held to 0..1; what is no number reads as full.
double unitComponent(double v)
{
    // NaN equals nothing, itself included, so letting it through would make updateStatus() see a
    // new colour each time.
    return std::isfinite(v) ? std::clamp(v, 0.0, 1.0) : 1.0;
}

} // namespace

std::string lapsBehindText(double value)
{
    // Adding 0.5 before the floor rounds the size to the nearest lap: -1 gives "+1 lap", and -1.6
    // gives 2.1, so "+2 laps".
    const std::optional<int> laps = checkedFloor(std::fabs(value) + 0.5);
    if (!laps)
        return {};
    return "+" + std::to_string(*laps) + (*laps > 1 ? " laps" : " lap");
}

TimingColumns timingChartColumns(double baseX, double baseWidth)
{
    // The six growing columns share the width beyond 960, 0.167 being about a sixth. At 1200, 240
    // x 0.167 = 40.08 gives 40 each, so the name goes from 228 to 268. Below 960 they shrink: 900
    // gives -10.02, floored to -11.
    const double grow = std::floor((baseWidth - 960) * 0.167);
    TimingColumns columns{};
    double x = baseX;
    for (std::size_t i = 0; i < columns.size(); ++i) {
        const double w = kWidths[i] + (kGrows[i] ? grow : 0);
        columns[i] = {x, w};
        x += w;
    }
    return columns;
}

int maxNameChars(double nameWidth)
{
    return std::max(1, floorToInt(nameWidth / 13.2) + 1);
}

TimingChartRules::TimingChartRules(TimingChartDeps deps, double baseHeight, int maxNameBytes)
    : deps_(std::move(deps)), baseHeight_(baseHeight), maxNameBytes_(std::max(1, maxNameBytes)),
      yScrollMaxPlayers_(baseHeight - kLineHeight * kLines)
{
    for (int p = 1; p <= kLines; ++p)
        build(p);
}

TimingChartRules::~TimingChartRules()
{
    // The timer's callback holds this object's address; left pending, it would call into a
    // destroyed object.
    cancelRefresh();
}

const char* TimingChartRules::modeName(int mode)
{
    switch (mode) {
    case DISPLAY_PRACQUAL:
        return "DISPLAY_PRACQUAL";
    case DISPLAY_RACE_GAPAHEAD:
        return "DISPLAY_RACE_GAPAHEAD";
    case DISPLAY_RACE_GAPLEADER:
        return "DISPLAY_RACE_GAPLEADER";
    case DISPLAY_RACE_FASTEST:
        return "DISPLAY_RACE_FASTEST";
    default:
        return "";
    }
}

TimingChartRules::Slot* TimingChartRules::slotAt(int position)
{
    if (position < 1 || position > kLines)
        return nullptr;
    Slot& s = slots_[static_cast<std::size_t>(position - 1)];
    return s.built ? &s : nullptr;
}

const TimingLine* TimingChartRules::line(int position) const
{
    if (position < 1 || position > kLines)
        return nullptr;
    const Slot& s = slots_[static_cast<std::size_t>(position - 1)];
    return s.built ? &s.line : nullptr;
}

bool TimingChartRules::lineBuilt(int position) const
{
    return line(position) != nullptr;
}

void TimingChartRules::build(int position)
{
    Slot& s = slots_[static_cast<std::size_t>(position - 1)];
    // The revision carries on through the rebuild; starting again from 0, it could match the
    // number a view last saw and hide the change. The position text is written only here, and
    // reset() leaves it.
    const std::uint64_t revision = s.line.revision;
    s = Slot{};
    s.built = true;
    s.line.revision = revision + 1;
    s.line.texts[TimingLine::index(TimingField::Pos)] = std::to_string(position);
}

bool TimingChartRules::takeTitlesChanged()
{
    const bool was = titlesChanged_;
    titlesChanged_ = false;
    return was;
}

void TimingChartRules::setFixedText(Slot& s, TimingField f, const std::string& text)
{
    // Marking the memo Fixed keeps a later setText() from taking its old rule and value as still
    // on show.
    s.memo[TimingLine::index(f)] = {TextRule::Fixed, 0};
    std::string& slot = s.line.texts[TimingLine::index(f)];
    if (slot != text) {
        slot = text;
        touchLine(s);
    }
}

void TimingChartRules::setText(Slot& s, TimingField f, TextRule rule, double value)
{
    Memo& memo = s.memo[TimingLine::index(f)];
    // Rules without a value match on the rule alone. A match skips the formatting; a new value
    // that formats to the same text updates the memo but does not touch the line.
    const bool valued = rule == TextRule::Time || rule == TextRule::PlusTime || rule == TextRule::LapsDown;
    if (memo.rule == rule && (!valued || memo.value == value))
        return;
    memo = {rule, value};
    std::string text;
    switch (rule) {
    case TextRule::Time:
        text = GLOBALFUNC_msToTimeStr(value);
        break;
    case TextRule::PlusTime:
        text = "+" + GLOBALFUNC_msToTimeStr(value);
        break;
    case TextRule::ZeroGap:
        text = "+0.000";
        break;
    case TextRule::LapsDown:
        text = lapsBehindText(value);
        break;
    case TextRule::NoTime:
        text = std::string(NO_LAP_TIME_TEXT);
        break;
    case TextRule::Missing:
        text = "?:??.???";
        break;
    case TextRule::None:
    case TextRule::Fixed:
        break;
    }
    std::string& slot = s.line.texts[TimingLine::index(f)];
    if (slot != text) {
        slot = std::move(text);
        touchLine(s);
    }
}

void TimingChartRules::setColour(Slot& s, TimingField f, const ChartColour& c)
{
    ChartColour& slot = s.line.colours[TimingLine::index(f)];
    if (!(slot == c)) {
        slot = c;
        touchLine(s);
    }
}

void TimingChartRules::setVisible(Slot& s, bool visible)
{
    if (s.line.visible != visible) {
        s.line.visible = visible;
        touchLine(s);
    }
}

void TimingChartRules::setDisplayMode(int mode)
{
    if (mode < DISPLAY_PRACQUAL || mode > DISPLAY_RACE_FASTEST) {
        logLine("[TIMING PAGE] LiveTimingChart - unknown display mode " + std::to_string(mode) + " ignored");
        return;
    }
    displayMode_ = mode;
    switch (mode) {
    case DISPLAY_PRACQUAL:
        titles_ = {"Laps", "Best", "Gap"};
        break;
    case DISPLAY_RACE_GAPAHEAD:
        titles_ = {"Lap", "Last", "Live Gap"};
        break;
    case DISPLAY_RACE_GAPLEADER:
        // Chosen now only: the titles stay when the leader finishes later.
        titles_ = raceFinished_ ? std::array<std::string, 3>{"Laps", "Race Time", "Leader"}
                                : std::array<std::string, 3>{"Lap", "Last", "Leader"};
        break;
    default:
        titles_ = {"Laps", "Fastest Lap", "Gap"};
        break;
    }
    titlesChanged_ = true;
    logLine(std::string("New Live Timing Display Mode = ") + modeName(mode));
    refreshAll_ = true;
    // A copy: the owner may replace its callback from inside it.
    if (const std::function<void(int)> callback = callback_)
        callback(mode);
    // Cancelling first leaves at most one refresh pending, even when the callback above set a mode
    // and started its own.
    cancelRefresh();
    if (deps_.startTimer)
        refreshTimer_ = deps_.startTimer(kRefreshDelayMs, [this] { delayedRefresh(); });
}

void TimingChartRules::cancelRefresh()
{
    if (refreshTimer_ != 0 && deps_.cancelTimer)
        deps_.cancelTimer(refreshTimer_);
    refreshTimer_ = 0;
}

void TimingChartRules::delayedRefresh()
{
    // The timer has fired, so its number is forgotten before cancelRefresh() could use it. The
    // telemetry is a borrowed pointer from the last update() and must still be alive here.
    refreshTimer_ = 0;
    if (lastTelemetry_ != nullptr)
        updateDisplay(*lastTelemetry_, true);
}

void TimingChartRules::update(Telemetry& t)
{
    lastTelemetry_ = &t;
    const int cars = std::clamp(t.numPlayers, 0, kLines);
    const int raceState = t.raceState;
    const int sessionState = t.sessionState;
    const std::int64_t now = deps_.nowMs ? deps_.nowMs() : 0;

    if (raceState != lastRaceState_ || sessionState != lastSessionState_) {
        const bool raceBegan =
            raceState != lastRaceState_ && lastRaceState_ == RACESTATE_INVALID && raceState > lastRaceState_;
        const bool newSession = sessionState != lastSessionState_ && sessionState != SESSION_INVALID;
        if (raceBegan || newSession) {
            reset();
            logLine("[TIMING PAGE] LiveTimingChart, resetting page data for new session");
            settling_ = true;
            settleStartMs_ = now;
        }
        // The choice needs the old states, so they are stored only afterwards. A race opens on the
        // gap ahead and turns to the fastest laps once the state passes RACESTATE_RACING; another
        // valid session goes back to DISPLAY_PRACQUAL at a state change.
        if (sessionState != SESSION_RACE && sessionState != SESSION_INVALID && displayMode_ != DISPLAY_PRACQUAL) {
            setDisplayMode(DISPLAY_PRACQUAL);
        } else if (sessionState == SESSION_RACE && lastSessionState_ != SESSION_RACE) {
            setDisplayMode(DISPLAY_RACE_GAPAHEAD);
        } else if (sessionState == SESSION_RACE && raceState > RACESTATE_RACING && lastRaceState_ == RACESTATE_RACING) {
            setDisplayMode(DISPLAY_RACE_FASTEST);
        }
        lastRaceState_ = raceState;
        lastSessionState_ = sessionState;
        refreshAll_ = true;
    }
    if (raceState == RACESTATE_INVALID || sessionState == SESSION_INVALID)
        return;
    cancelRefresh();

    if (cars != maxCars_) {
        // The lowest offset brings the last car's line up to three quarters of the height, and 0
        // means all lines fit. If a line were 40 high in a chart of 400, 5 cars would give 0 and
        // 10 would give 300 - 400 = -100. yScrollMaxPlayers_, worked out for kLines lines, is the
        // limit downwards.
        yScrollMin_ = std::max(std::min(0.75 * baseHeight_ - kLineHeight * cars, 0.0), yScrollMaxPlayers_);
        if (scrollOffset_ < yScrollMin_)
            scrollOffset_ = yScrollMin_;
    }
    if (settling_)
        settle(t);

    bool gapRefresh = false;
    if (lastSessionState_ == SESSION_RACE && lastRaceState_ >= RACESTATE_RACING &&
        now - lastGapUpdateMs_ > kGapRefreshMs) {
        gapRefresh = true;
        lastGapUpdateMs_ = now;
    }
    // settle() may have just ended the wait, in which case the bests are gathered in this same
    // update. Until then the times in the car records stay out of sb_, where a low one would stick
    // until the next reset().
    if (!settling_)
        passOverCars(t);

    if (cars < maxCars_) {
        for (int p = cars + 1; p <= maxCars_; ++p) {
            if (Slot* s = slotAt(p))
                setVisible(*s, false);
        }
    }
    maxCars_ = cars;
    updateDisplay(t, gapRefresh);
}

void TimingChartRules::settle(const Telemetry& t)
{
    const std::int64_t now = deps_.nowMs ? deps_.nowMs() : 0;
    // A clock that runs backwards also ends the wait, which could otherwise last far longer than
    // kSettleMs.
    if (now - settleStartMs_ > kSettleMs || now < settleStartMs_) {
        settling_ = false;
        facts_.sessionState = lastSessionState_;
        facts_.trackName = t.trackName;
        facts_.trackVar = t.trackVar;
        facts_.carName = t.carName;
        facts_.carClass = t.carClass;
        // Zeroed so that the fill-ins below read the settled session instead of keeping values
        // picked up during the wait.
        facts_.laps = 0;
        facts_.eventTime = 0;
        logLine("TimingChart - session change completed, updating stats again (expTrackName = " + t.trackName + ")");
    }
    if (facts_.laps == 0 && t.numLaps > 0)
        facts_.laps = t.numLaps;
    // Rounding up to a multiple of 300 gives the whole length from a countdown that has begun:
    // 1790 / 300 = 5.97 becomes 6, so 1800.
    if (!(facts_.eventTime > 0) && t.timeLeft > 0 && std::isfinite(t.timeLeft))
        facts_.eventTime = std::ceil(t.timeLeft / 300) * 300;
}

void TimingChartRules::passOverCars(Telemetry& t)
{
    poleTimeUnknown_ = false;
    const int cars = std::clamp(t.numPlayers, 0, kLines);
    // 0 means no best yet, so the first positive time is taken as it is: times of 91.2, 0 and 90.8
    // leave 91.2, 91.2 and 90.8. The bests last across passes, even when the car that set one has
    // left.
    const auto lower = [](double& best, double time) {
        if (time > 0 && (best == 0 || best > time))
            best = time;
    };
    for (int i = 1; i <= cars; ++i) {
        const PlayerRecord* car = t.carAtPosition(i);
        if (car == nullptr || car->rp < 1 || car->rp > kLines)
            continue;
        if (slotAt(car->rp) == nullptr)
            build(car->rp);
        lower(sb_.lap, car->bestLapTime);
        lower(sb_.s1, car->bestS1Time);
        lower(sb_.s2, car->bestS2Time);
        lower(sb_.s3, car->bestS3Time);
        if (car->rp == 1) {
            raceFinished_ = car->finished;
            poleTimeUnknown_ = car->midSessionPos > 0;
        }
    }
    // Each pass asks for a full drawing, so the gap-only path in updateDisplay() serves updates
    // made while settling.
    refreshAll_ = true;
}

void TimingChartRules::updateDisplay(Telemetry& t, bool gapRefresh)
{
    for (int i = 1; i <= maxCars_; ++i) {
        PlayerRecord* car = t.carAtPosition(i);
        if (car == nullptr || car->lap <= 0 || car->rp <= 0)
            continue;
        Slot* s = slotAt(car->rp);
        if (s == nullptr)
            continue;
        setVisible(*s, true);
        // In sector 1 of lap 5 the line still shows lap 4, so the finished lap's sector times stay
        // readable; from sector 2 on it shows lap 5.
        const int lapInView = car->sector == 1 && car->lap > 1 ? car->lap - 1 : car->lap;
        if (refreshAll_) {
            updateLineDisplay(*s, *car, lapInView);
        } else if (lastSessionState_ == SESSION_RACE && gapRefresh) {
            const auto record = car->timing.find(lapInView);
            if (record != car->timing.end())
                updateTimingField(*s, TimingField::Gap, *car, record->second);
        }
    }
    refreshAll_ = false;
}

void TimingChartRules::updateLineDisplay(Slot& s, PlayerRecord& car, int lapInView)
{
    const bool lapBeingDriven =
        !raceFinished_ && (displayMode_ == DISPLAY_RACE_GAPAHEAD || displayMode_ == DISPLAY_RACE_GAPLEADER);
    // A car on lap 6 shows 6 where the lap being driven counts, otherwise its 5 completed laps. On
    // lap 1 the latter is -1, which becomes an empty text.
    const int laps = lapBeingDriven ? car.lap : car.lap > 1 ? car.lap - 1 : -1;
    if (laps != s.shownLaps) {
        s.shownLaps = laps;
        setFixedText(s, TimingField::Laps, laps >= 0 ? std::to_string(laps) : std::string());
    }
    // Compared with the full name, since the text on show may be cut and would then differ at each
    // drawing.
    if (car.name != s.sourceName) {
        s.sourceName = car.name;
        setFixedText(s, TimingField::Name, utf8Prefix(car.name, static_cast<std::size_t>(maxNameBytes_)));
    }
    const LapTiming* record = getPlayerTiming(&car, lapInView);
    // Without a record the times, the gap and the status keep what they last showed.
    if (record == nullptr)
        return;
    updateTimingField(s, TimingField::S1, car, *record);
    updateTimingField(s, TimingField::S2, car, *record);
    updateTimingField(s, TimingField::S3, car, *record);
    if (car.midSessionPos > 0) {
        setText(s, TimingField::LapTime, TextRule::Missing, 0);
        setColour(s, TimingField::LapTime, palette::Gray);
        setColour(s, TimingField::Name, car.isPlayer ? palette::Green : palette::Gray);
    } else {
        updateTimingField(s, TimingField::LapTime, car, *record);
    }
    if (poleTimeUnknown_ || car.midSessionPos > 0) {
        setText(s, TimingField::Gap, TextRule::None, 0);
        setColour(s, TimingField::Gap, palette::Gray);
    } else {
        updateTimingField(s, TimingField::Gap, car, *record);
    }
    updateStatus(s, car);
}

void TimingChartRules::updateTimingField(Slot& s, TimingField f, PlayerRecord& car, const LapTiming& record)
{
    const FieldKind kind = f == TimingField::LapTime ? FieldKind::LapTime
                           : f == TimingField::Gap   ? FieldKind::Gap
                                                     : FieldKind::Sector;
    double value = 0;
    bool showsBest = false;
    double sessionBest = 0;
    double ownBest = 0;
    switch (kind) {
    case FieldKind::LapTime:
        sessionBest = sb_.lap;
        if (displayMode_ == DISPLAY_PRACQUAL || displayMode_ == DISPLAY_RACE_FASTEST) {
            value = car.bestLapTime;
            showsBest = true;
        } else if (displayMode_ == DISPLAY_RACE_GAPLEADER && raceFinished_) {
            value = car.finished ? car.raceTime : 0;
            showsBest = car.finished;
        } else {
            value = car.lastLapTime;
            ownBest = car.bestLapTime;
        }
        break;
    case FieldKind::Gap:
        if (displayMode_ == DISPLAY_RACE_GAPAHEAD) {
            // A finished car uses the race time difference unless that is negative; then the live
            // value decides, and below 0 it is shown as laps instead of seconds.
            value = car.finished && car.deltaRaceTimeAhead >= 0 ? car.deltaRaceTimeAhead : car.deltaAhead;
        } else if (displayMode_ == DISPLAY_RACE_GAPLEADER) {
            value = raceFinished_ && car.deltaRaceTime >= 0 ? car.deltaRaceTime : car.deltaLeader;
        } else {
            value = car.bestLapTime > 0 ? car.bestLapTime - sb_.lap : 0;
        }
        break;
    case FieldKind::Sector: {
        const int n = f == TimingField::S1 ? 1 : f == TimingField::S2 ? 2 : 3;
        const double carBest = n == 1 ? car.bestS1Time : n == 2 ? car.bestS2Time : car.bestS3Time;
        sessionBest = sb_.part(n);
        ownBest = carBest;
        showsBest = carBest > 0 && (displayMode_ == DISPLAY_RACE_FASTEST ||
                                    (displayMode_ == DISPLAY_RACE_GAPLEADER && raceFinished_ && car.finished));
        if (showsBest) {
            value = carBest;
            // The separate best sectors may come from different laps. For a finished car the
            // sectors of its best lap replace them, if that lap's record is found.
            if (displayMode_ == DISPLAY_RACE_FASTEST && car.finished && car.bestLap > 0) {
                const auto best = car.timing.find(car.bestLap);
                if (best != car.timing.end())
                    value = n == 1 ? best->second.curS1 : n == 2 ? best->second.curS2 : best->second.curS3;
            }
        } else {
            value = n == 1 ? record.curS1 : n == 2 ? record.curS2 : record.curS3;
        }
        break;
    }
    }

    TextRule rule = TextRule::None;
    // For a gap, 1.5 shows as a plus time, 0 behind the leader after lap 1 as "+0.000", -2 in a
    // race as "+2 laps", and the leader's own 0 stays blank. NaN fails each comparison and ends as
    // None.
    if (value > 0) {
        rule = kind == FieldKind::Gap ? TextRule::PlusTime : TextRule::Time;
    } else if (kind == FieldKind::Gap && value == 0 && car.rp > 1 && car.lap > 1 && !poleTimeUnknown_) {
        rule = TextRule::ZeroGap;
    } else if (value < 0 && std::isfinite(value) && lastSessionState_ == SESSION_RACE) {
        rule = TextRule::LapsDown;
    } else if (kind == FieldKind::LapTime && value == 0 && car.lap > 1) {
        rule = TextRule::NoTime;
    }
    setText(s, f, rule, value);

    ChartColour colour = palette::White;
    // The order decides: an invalid lap is red even when its time equals a best, and the session
    // best goes before the own best because its holder's time equals both. Exact equality works
    // since sb_ takes its values unchanged from the car records. A shown best need not come from
    // `record`, so that record's invalid flag is not applied to it.
    if (kind == FieldKind::Gap) {
        colour = palette::Gray;
    } else if (!showsBest && record.invalid) {
        colour = palette::Red;
    } else if (value > 0 && value == sessionBest) {
        colour = palette::Purple;
    } else if (value > 0 && value == ownBest) {
        colour = palette::Green;
    } else if (kind == FieldKind::LapTime) {
        colour = rule == TextRule::NoTime ? palette::Gray : palette::Yellow;
    }
    setColour(s, f, colour);
    if (kind == FieldKind::LapTime) {
        setColour(s, TimingField::Name,
                  colour == palette::Purple ? palette::Purple
                  : car.isPlayer            ? palette::Green
                                            : palette::White);
    }
}

void TimingChartRules::updateStatus(Slot& s, const PlayerRecord& car)
{
    TimingLine& l = s.line;
    int frame = kStatusTyreFrame;
    ChartColour tint = palette::White;
    bool tyre = false;
    // Starting from the stored letter and colour means that a pit stop, which hides the tyre, does
    // not change them.
    std::string letter = l.tyreLetter;
    ChartColour tyreColour = l.tyreColour;
    if (car.inPits) {
        frame = kStatusPitFrame;
        tint = palette::Aqua;
    } else if (!car.tyreSymbol.empty()) {
        tyre = true;
        letter = utf8FirstChars(car.tyreSymbol, 1);
        tyreColour = {unitComponent(car.tyreSymbolR), unitComponent(car.tyreSymbolG), unitComponent(car.tyreSymbolB)};
    }
    if (frame != l.statusFrame || !(tint == l.statusTint) || tyre != l.tyreShown || letter != l.tyreLetter ||
        !(tyreColour == l.tyreColour)) {
        l.statusFrame = frame;
        l.statusTint = tint;
        l.tyreShown = tyre;
        l.tyreLetter = std::move(letter);
        l.tyreColour = tyreColour;
        touchLine(s);
    }
}

void TimingChartRules::reset()
{
    for (int p = kLines; p >= 1; --p) {
        Slot* s = slotAt(p);
        if (s == nullptr)
            continue;
        setVisible(*s, false);
        for (const TimingField f : {TimingField::Name, TimingField::Laps, TimingField::LapTime, TimingField::Gap,
                                    TimingField::S1, TimingField::S2, TimingField::S3})
            setFixedText(*s, f, std::string());
        // Cleared along with its text; otherwise the same name in the next session would look
        // unchanged and the column would stay empty.
        s->sourceName.clear();
        s->shownLaps = -1;
        // The emptied texts are rewritten on the next full drawing whatever their values.
        s->memo.fill(Memo{});
    }
    facts_.sessionState = SESSION_INVALID;
    facts_.trackName.clear();
    facts_.trackVar.clear();
    facts_.carName.clear();
    facts_.carClass.clear();
    sb_ = {};
    poleTimeUnknown_ = false;
    raceFinished_ = false;
    scrollOffset_ = 0;
}

void TimingChartRules::destroy()
{
    // Runs while the slots are still built, as slotAt() passes over unbuilt ones and their texts
    // would stay.
    reset();
    cancelRefresh();
    for (Slot& s : slots_) {
        s.built = false;
        ++s.line.revision;
    }
}

bool TimingChartRules::touch(GesturePhase phase, std::int64_t id, double x, double y)
{
    const ChartTouchGesture::Outcome out = gesture_.touch(phase, id, x, y);
    // The offset runs from yScrollMin_ up to 0, the top. A NaN would pass through the clamp and
    // stick, hence the finite check.
    if (out.scrollBy && std::isfinite(*out.scrollBy))
        scrollOffset_ = std::clamp(scrollOffset_ + *out.scrollBy, yScrollMin_, 0.0);
    return out.handled;
}

} // namespace velkor::charts
