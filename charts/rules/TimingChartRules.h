#pragma once

#include "charts/rules/ChartTouchGesture.h"
#include "charts/rules/LapChartRules.h"
#include "charts/rules/TimingLine.h"
#include "model/Constants.h"

#include <array>
#include <cstdint>
#include <functional>
#include <string>

namespace velkor {
struct Telemetry;
struct PlayerRecord;
struct LapTiming;
} // namespace velkor

namespace velkor::charts {

/// The live timing chart's display modes.
enum TimingDisplayMode
{
    DISPLAY_PRACQUAL = 0,
    DISPLAY_RACE_GAPAHEAD = 1,
    DISPLAY_RACE_GAPLEADER = 2,
    DISPLAY_RACE_FASTEST = 3,
};

/// The columns of the live timing chart from the left: position, name, laps, lap time, gap, three sectors, status.
enum class TimingColumn
{
    Pos,
    Name,
    Laps,
    LapTime,
    Gap,
    S1,
    S2,
    S3,
    Status,
};
inline constexpr int kTimingColumnCount = 9;

struct TimingColumnSpan
{
    double left = 0;
    double width = 0;
    double right() const { return left + width; }
};
using TimingColumns = std::array<TimingColumnSpan, kTimingColumnCount>;

/// The columns from `baseX` for a chart `baseWidth` wide: 50, 228, 50, 150, 112, 112, 112, 112, 32 at 960, the name,
/// lap-time, gap and sector widths grown by floor((baseWidth - 960) * 0.167).
TimingColumns timingChartColumns(double baseX, double baseWidth);
/// A negative gap or race time as whole laps behind: "+1 lap", "+2 laps" (its size rounded); "" when no int holds
/// it.
std::string lapsBehindText(double value);
/// Bytes of a name that fit a name column: floor(width / 13.2) + 1 (18 for 228).
int maxNameChars(double nameWidth);

/// What the chart takes from its owner: the millisecond clock and one-shot timers (the delayed refresh).
struct TimingChartDeps
{
    std::function<std::int64_t()> nowMs;
    std::function<std::uint64_t(std::int64_t delayMs, std::function<void()> fn)> startTimer;
    std::function<void(std::uint64_t id)> cancelTimer;
};

/// The live timing chart apart from drawing: one timing line per race position with the car's name, laps, lap
/// time, gap, sectors and status, the four display modes with their headers, the session bests over all cars, the
/// settle period with the export facts, the 250 ms redraw after a mode change, and the scroll position with its
/// touch gesture. Positions and gaps come from the model; the chart only compares. Car counts are held to 0..64 and
/// positions checked against 1..64.
class TimingChartRules
{
public:
    static constexpr int kLines = MAX_PLAYERS;
    static constexpr double kLineHeight = 28;
    static constexpr std::int64_t kSettleMs = 1000;
    static constexpr std::int64_t kGapRefreshMs = 1000;
    static constexpr std::int64_t kRefreshDelayMs = 250;

    TimingChartRules(TimingChartDeps deps, double baseHeight, int maxNameBytes);
    ~TimingChartRules();
    TimingChartRules(const TimingChartRules&) = delete;
    TimingChartRules& operator=(const TimingChartRules&) = delete;

    /// Sets the mode (0 to 3; others are refused with a log line): re-titles the laps, lap-time and gap columns,
    /// asks for a full redraw, reports the mode and redraws 250 ms later unless an update comes first.
    void setDisplayMode(int mode);
    int displayMode() const { return displayMode_; }
    void setDisplayModeChangedCallback(std::function<void(int)> callback) { callback_ = std::move(callback); }

    /// "DataInit": the next drawing rewrites every visible line.
    void processInit() { refreshAll_ = true; }
    /// Folds one model update into the chart and draws.
    void update(Telemetry& telemetry);
    /// Clears the chart for a new session (lines hidden and emptied, bests and the session facts' kind and names
    /// forgotten); keeps the mode, the remembered states, the car count, the settle period and a pending redraw.
    void reset();
    /// reset(), cancels the delayed redraw and forgets the lines; an update that needs a line later builds it.
    void destroy();

    /// The chart's touch listener; true when the touch is consumed.
    bool touch(GesturePhase phase, std::int64_t id, double x, double y);
    const ChartTouchGesture& gesture() const { return gesture_; }
    bool isScrolling() const { return gesture_.isScrolling(); }
    int isSwiping() const { return gesture_.isSwiping(); }
    bool isRaceFinished() const { return raceFinished_; }

    /// The line of position 1..64; null outside, or when it is not built.
    const TimingLine* line(int position) const;
    bool lineBuilt(int position) const;
    /// The laps, lap-time and gap titles, and whether they changed since the last call.
    const std::array<std::string, 3>& modeTitles() const { return titles_; }
    bool takeTitlesChanged();

    double scrollOffset() const { return scrollOffset_; }
    double yScrollMin() const { return yScrollMin_; }
    int maxCars() const { return maxCars_; }
    bool settling() const { return settling_; }
    bool refreshPending() const { return refreshTimer_ != 0; }
    bool poleTimeIsUnknown() const { return poleTimeUnknown_; }
    const ExportFacts& exportFacts() const { return facts_; }
    /// The model last passed to update(), or null.
    Telemetry* lastTelemetry() const { return lastTelemetry_; }
    LapTimes sessionBest() const { return sb_; }
    int lastSessionState() const { return lastSessionState_; }

    /// The name of a mode in log lines ("DISPLAY_PRACQUAL" ...).
    static const char* modeName(int mode);

private:
    enum class TextRule : std::uint8_t
    {
        None,
        Time,
        PlusTime,
        ZeroGap,
        LapsDown,
        NoTime,
        Missing,
        Fixed,
    };
    /// What a field's text was made from, so an unchanged value is not formatted again.
    struct Memo
    {
        TextRule rule = TextRule::None;
        double value = 0;
    };
    struct Slot
    {
        TimingLine line;
        bool built = false;
        std::string sourceName; ///< the model's name behind the shown (cut) name
        int shownLaps = -1;     ///< the number behind the laps text; -1 for an empty text
        std::array<Memo, kTimingFieldCount> memo{};
    };
    enum class FieldKind
    {
        LapTime,
        Gap,
        Sector,
    };

    Slot* slotAt(int position);
    void build(int position);
    void touchLine(Slot& s) { ++s.line.revision; }
    void setText(Slot& s, TimingField f, TextRule rule, double value);
    void setFixedText(Slot& s, TimingField f, const std::string& text);
    void setColour(Slot& s, TimingField f, const ChartColour& c);
    void setVisible(Slot& s, bool visible);

    void settle(const Telemetry& t);
    void passOverCars(Telemetry& t);
    void updateDisplay(Telemetry& t, bool gapRefresh);
    void updateLineDisplay(Slot& s, PlayerRecord& car, int lapInView);
    void updateTimingField(Slot& s, TimingField f, PlayerRecord& car, const LapTiming& record);
    void updateStatus(Slot& s, const PlayerRecord& car);
    void cancelRefresh();
    void delayedRefresh();

    TimingChartDeps deps_;
    double baseHeight_;
    int maxNameBytes_;
    std::array<Slot, kLines> slots_{};

    int displayMode_ = DISPLAY_PRACQUAL;
    std::function<void(int)> callback_;
    std::array<std::string, 3> titles_{"Lap", "Best", "Gap"};
    bool titlesChanged_ = false;
    bool refreshAll_ = false;
    std::uint64_t refreshTimer_ = 0;
    Telemetry* lastTelemetry_ = nullptr;
    int lastRaceState_ = -1;
    int lastSessionState_ = -1;
    int maxCars_ = 0;
    bool settling_ = false;
    std::int64_t settleStartMs_ = 0;
    LapTimes sb_;
    bool raceFinished_ = false;
    bool poleTimeUnknown_ = false;
    std::int64_t lastGapUpdateMs_ = 0;
    double yScrollMin_ = 0;
    double yScrollMaxPlayers_;
    double scrollOffset_ = 0;
    ChartTouchGesture gesture_;
    ExportFacts facts_;
};

} // namespace velkor::charts
