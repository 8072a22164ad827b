#pragma once

#include "charts/rules/BoundedSeries.h"
#include "charts/rules/ChartPalette.h"
#include "charts/rules/PlotScale.h"
#include "charts/rules/TraceDragGesture.h"

#include <array>
#include <cstddef>
#include <map>
#include <optional>
#include <string>

namespace velkor::charts {

/// One reading of the driver's inputs at a point of the lap (the model's `lap`, `curTime`, `throttle`, `brake`
/// and `steering`).
struct TraceSample
{
    int lap = 0;
    double curTime = 0;
    double throttle = 0;
    double brake = 0;
    double steering = 0;
};

/// The trace graph's rules apart from drawing: one column per tenth of a second of lap time, a record of three
/// traces (throttle, brake, steering) per lap, the faint previous lap, the auto-scroll and the sideways drag.
/// Points are in content units: x the column counted from the scrolling content's left edge, y below the plot's
/// top edge.
class TraceGraphRules
{
public:
    static constexpr std::size_t kTraceCount = 3;
    /// The column of the 180-second mark (10 x 180 + 1).
    static constexpr long kLastMarkColumn = 1801;
    /// Most laps recorded until the next reset, and most points of one trace of one lap (an hour of lap time):
    /// they only bound what a stream of bogus lap numbers or times can allocate.
    static constexpr std::size_t kMaxLaps = 1000;
    static constexpr std::size_t kMaxPoints = 36000;
    /// Opacity of the previous lap's traces.
    static constexpr double kFaintAlpha = 0.1;

    enum class LapLook
    {
        Shown,
        Faint,
        Hidden,
    };

    struct LapRecord
    {
        /// Whether the lap's polylines exist (made together at the lap's first drawn point).
        bool drawn = false;
        LapLook look = LapLook::Shown;
        std::array<BoundedSeries, kTraceCount> traces{BoundedSeries(kMaxPoints, 128), BoundedSeries(kMaxPoints, 128),
                                                      BoundedSeries(kMaxPoints, 128)};
    };

    /// What one sample asks of the drawing.
    struct Update
    {
        /// False when the sample was not taken (a lap below 1, a time that is no number, too many laps).
        bool sampled = false;
        /// A lap restarted within itself: its polylines go before anything else.
        std::optional<int> droppedLap;
        /// The sample's lap got a new point on each trace.
        bool pointAdded = false;
        /// ... its first: the polylines are to be made from their two first points, and these laps restyled.
        bool linesMade = false;
        std::optional<int> fadedLap;
        std::optional<int> hiddenLap;
    };

    /// The trace colours and header labels, in trace order.
    static constexpr std::array<ChartColour, kTraceCount> kColours{palette::Green, palette::Red, palette::White};
    static constexpr std::array<const char*, kTraceCount> kLabels{"Throttle:", "Brake:", "Steering:"};

    /// A plot of `plotWidth` x `plotHeight` units.
    TraceGraphRules(double plotWidth, double plotHeight);

    Update update(const TraceSample& sample);
    /// Back to the state after building: no laps, the waiting text shown, the header values empty. The scroll
    /// offset and the lap label stay until the next sample sets them.
    void reset();
    /// One touch event of the graph's own listener; true when consumed.
    bool touch(GesturePhase phase, std::int64_t id, double x, double y);

    /// The column of a lap time: floor(10 t) + 1; nothing for a time that is not a number or too large.
    static std::optional<long> columnOf(double curTime);
    /// Units below the plot's top edge for a value of trace `trace` (steering s drawn at 50 - s/2).
    double heightOf(std::size_t trace, double value) const;

    double offset() const { return offset_; }
    double scrollMin() const { return scrollMin_; }
    /// The marker line's column; 0 (the plot's left edge) after building and every reset.
    double markerColumn() const { return markerColumn_; }
    bool waitingShown() const { return waitingShown_; }
    const std::string& lapLabel() const { return lapLabel_; }
    const std::array<std::string, kTraceCount>& values() const { return values_; }
    /// Grows by one whenever a text, the marker or the offset changes.
    std::uint64_t revision() const { return revision_; }

    const std::map<int, LapRecord>& laps() const { return laps_; }
    const LapRecord* lap(int n) const;
    int lastLapNum() const { return lastLapNum_; }
    double lastLapTime() const { return lastLapTime_; }
    long lastXOffset() const { return lastXOffset_; }
    int maxLapNum() const { return maxLapNum_; }
    const TraceDragGesture& gesture() const { return gesture_; }

private:
    void setOffset(double offset);
    void restyle(int lapNum, LapLook look, std::optional<int>& changed);

    double width_;
    double height_;
    double scrollMin_;
    PlotScale valueScale_;
    std::map<int, LapRecord> laps_;
    int lastLapNum_ = 0;
    double lastLapTime_ = 0;
    long lastXOffset_ = -1;
    int maxLapNum_ = 0;
    double markerColumn_ = 0;
    double offset_ = 0;
    bool waitingShown_ = true;
    std::string lapLabel_ = "Lap 1";
    std::array<std::string, kTraceCount> values_{};
    std::uint64_t revision_ = 0;
    TraceDragGesture gesture_;
};

} // namespace velkor::charts
