#pragma once

#include "charts/rules/ChartTouchGesture.h"
#include "charts/rules/LapLine.h"
#include "charts/rules/LapTimes.h"
#include "charts/rules/PersonalBestStore.h"
#include "charts/rules/ScrollRange.h"
#include "model/Constants.h"

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace velkor {
struct Telemetry;
}

namespace velkor::charts {

/// What the exports print about the session, captured when a new session has settled.
struct ExportFacts
{
    int sessionState = SESSION_INVALID;
    std::string trackName;
    std::string trackVar;
    std::string carName;
    std::string carClass;
    int laps = 0;
    double eventTime = 0; ///< time left when captured, rounded up to whole five minutes
};

/// What the lap chart takes from its owner.
struct LapChartDeps
{
    PersonalBestStore& store;
    std::function<int()> getInterface;
    /// The millisecond clock of the settle period.
    std::function<std::int64_t()> nowMs;
};

/// The lap time chart apart from drawing: the player's own laps of the session with their sectors and gaps, the
/// session, personal and theoretical bests, the personal-best writes, the settle period with the export facts, and
/// the scroll position with its touch gesture. Every text and colour a view shows is kept here; a view redraws the
/// lines named by takeChangedLines().
class LapChartRules
{
public:
    static constexpr int kPrebuiltLines = 32;
    static constexpr double kLineHeight = 28;
    static constexpr std::int64_t kSettleMs = 1000;
    /// Lap lines made at most: far above any real session; a stream of bogus lap numbers makes no more.
    static constexpr int kMaxLines = 1000;

    enum class Best
    {
        Session,
        Personal,
        Theoretical,
    };

    /// `baseHeight` is the height of the chart's area; `gapMode` the stored "ShowGapRelativeTo".
    LapChartRules(LapChartDeps deps, double baseHeight, int gapMode);

    /// Folds one model update into the lap lines. Writes the model only to fold iRacing's negative sector 3 time
    /// into sector 2.
    void update(Telemetry& telemetry);
    /// Hides and clears the lap lines and forgets the bests; keeps following, the touch, the remembered states,
    /// the gap mode and the export facts.
    void reset();

    /// A new gap mode (0 previous lap, 1 session best, 2 personal best, 3 theoretical best); refreshes every gap
    /// when it changed.
    void setGapMode(int mode);
    int gapMode() const { return gapMode_; }
    void setReadPBsFromGame(bool on) { loadPBsFromGame_ = on; }
    bool readPBsFromGame() const { return loadPBsFromGame_; }

    /// Algorithm of the chart's own touch listener; true when the touch is consumed.
    bool touch(GesturePhase phase, std::int64_t id, double x, double y);
    const ChartTouchGesture& gesture() const { return gesture_; }

    /// Lap number -> lap line; laps 1 to 32 exist from the start.
    const std::map<int, LapLine>& lines() const { return lines_; }
    const LapLine* line(int lap) const;
    const LapLine& bestLine(Best which) const { return bestLines_[static_cast<std::size_t>(which)]; }
    LapTimes best(Best which) const;

    /// Laps whose lines changed since the last call (each once), and whether the best lines changed.
    std::vector<int> takeChangedLines();
    bool takeBestLinesChanged();

    const ScrollRange& scroll() const { return scroll_; }
    const ExportFacts& exportFacts() const { return facts_; }
    int maxLapNum() const { return maxLapNum_; }
    bool settling() const { return settling_; }
    bool validCarAndTrack() const { return validCarAndTrack_; }
    /// The lap holding the fastest mark of part p (0 the lap, 1 to 3 the sectors); 0 for none.
    int fastestLap(int part) const { return purple_[static_cast<std::size_t>(part)].lap; }

    /// The personal-best store's key of a track: the name, and "_" with the layout when there is one.
    static std::string trackKey(const std::string& trackName, const std::string& trackVar);

private:
    struct Mark
    {
        double time = 999999;
        int lap = 0;
    };

    LapLine* lineAt(int lap);
    LapLine& makeLine(int lap);
    void changed(int lap);
    void setText(int lap, LapLine& l, LapField f, std::string text);
    void setColour(int lap, LapLine& l, LapField f, ChartColour c);
    void clearLine(int lap, LapLine& l);

    void settle(const Telemetry& t);
    void completeSector(Telemetry& t);
    void completeLap(const Telemetry& t, int lap);
    void drawCurrentLap(const Telemetry& t, int lap);
    void computeGap(int lap, int part);
    void refreshAllGaps();
    void loadPersonalBest(const Telemetry& t);
    void redrawBestLines();
    /// The theoretical best's lap: the sum of its sectors when all three are known.
    void sumTheoreticalBest();

    LapChartDeps deps_;
    double baseHeight_;
    std::map<int, LapLine> lines_;
    std::array<LapLine, 3> bestLines_;
    std::vector<int> changedLines_;
    bool bestLinesChanged_ = true;

    LapTimes sb_;
    LapTimes pb_;
    LapTimes tb_;
    std::array<Mark, 4> purple_{};

    int lastRaceState_ = -1;
    int lastSessionState_ = -1;
    int lastLapNum_ = 0;
    int lastSectorNum_ = 0;
    int maxLapNum_ = 0;
    std::string lastTrackName_;
    std::string lastTrackVar_;
    std::string lastCarName_;
    bool validCarAndTrack_ = false;
    int gapMode_ = 0;
    bool loadPBsFromGame_ = false;

    ScrollRange scroll_;
    ChartTouchGesture gesture_;

    bool settling_ = false;
    std::int64_t settleStartMs_ = 0;
    ExportFacts facts_;
};

} // namespace velkor::charts
