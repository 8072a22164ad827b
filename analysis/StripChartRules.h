#pragma once

#include "charts/rules/RollingSeries.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <optional>
#include <vector>

namespace velkor {
struct Telemetry;
}

namespace velkor::analysis {

/// The legacy graph page's strip chart apart from drawing: the bands, the scales, the pen, the traces (each kept to
/// its newest points), the lap marks and the sideways drag. Coordinates are the scene's, centred on the stage: x
/// from -halfWidth (left edge) to halfWidth, y from -halfHeight (top edge) downwards.
class StripChartRules
{
public:
    enum Trace : std::size_t
    {
        Throttle,
        Brake,
        Steering,
        Rpm,
        Speed,
        Gear,
        TempFL,
        TempFR,
        TempRL,
        TempRR,
        GripFL,
        GripFR,
        GripRL,
        GripRR,
        kTraceCount,
    };

    /// Each trace keeps this many stage widths of its newest points.
    static constexpr double kKeptWidths = 10;
    static constexpr double kDragDistance = 10;

    struct Bands
    {
        double b1 = 0; ///< base of the input band (throttle, brake, steering)
        double b2 = 0; ///< base of the engine band (rpm, speed, gear)
        double t = 0;  ///< base of the rear right tyre strip; the others 80 apart above it
        std::array<double, 7> grid{};
    };

    /// The factors of the scale table: a value plots at its base minus value x factor.
    struct Factors
    {
        double throttle = 150 * 0.95 / 100;
        double steering = 150 * 0.95 / 200;
        double rpm = 145 * 0.95 / 20000;
        double speed = 145 * 0.95 / (110 * 3.6);
        double gear = 145 * 0.95 / 7;
        double temp = 80 * 0.95 / 150;
        double grip = 80 * 0.95 / 100;
    };

    /// What one accepted update draws: the pen's x, each trace's new y, and a lap mark when a lap began.
    struct Step
    {
        double x = 0;
        std::array<double, kTraceCount> y{};
        std::optional<int> lapMark;
        bool layerMoved = false;
    };

    struct LapMark
    {
        double x = 0;
        int lap = 0;
    };

    StripChartRules(double stageWidth, double stageHeight);

    static Bands bandsFor(double stageHeight);
    static double speedRatio(bool useMph) { return useMph ? 2.25 : 3.6; }

    /// A new strip: pen at the start, no lap drawn, layer at 0, the traces emptied to their stubs, the factors from
    /// the unit state of this moment.
    void startStrip();
    /// The unit settings: the temperature factor changes at once, the speed factor at the next strip.
    void setUnits(double speedRatio, bool useDegF);
    /// One accepted update.
    Step accept(const Telemetry& t);

    /// The drag's outcome for one touch event: whether it is consumed.
    bool touch(int phase, std::int64_t id, double x, double y);
    void forgetTouch();

    enum Phase
    {
        Began = 0,
        Moved = 1,
        Ended = 2,
        Cancelled = 3,
    };
    enum class State
    {
        Idle = 0,
        ClickBegin = 1,
        ScrollGraph = 2,
    };

    const Bands& bands() const { return bands_; }
    const Factors& factors() const { return factors_; }
    double pen() const { return pen_; }
    double penStart() const { return -halfWidth_; }
    double layerOffset() const { return offset_; }
    int lastLapDrawn() const { return lastLap_; }
    double speedRatio() const { return speedRatio_; }
    bool useDegF() const { return useDegF_; }
    const charts::RollingSeries& series(std::size_t trace) const { return series_[trace]; }
    const std::deque<LapMark>& lapMarks() const { return lapMarks_; }
    /// The x of the oldest point every trace still keeps.
    double oldestX() const;
    /// Where the layer's offset may go: [lowest (the newest point at the right edge), highest (the oldest point
    /// kept at the left edge)].
    double scrollBound() const { return bound_; }
    double highestOffset() const;
    State state() const { return state_; }
    std::optional<std::int64_t> tracked() const { return tracked_; }
    /// Each trace's base (its stub's y).
    double baseOf(std::size_t trace) const;
    std::size_t capacity() const { return capacity_; }

private:
    double halfWidth_;
    double halfHeight_;
    std::size_t capacity_;
    Bands bands_;
    Factors factors_;
    double speedRatio_ = 3.6;
    bool useDegF_ = false;
    double pen_ = 0;
    double offset_ = 0;
    int lastLap_ = -1;
    std::vector<charts::RollingSeries> series_;
    std::deque<LapMark> lapMarks_;

    State state_ = State::Idle;
    std::optional<std::int64_t> tracked_;
    double startX_ = 0;
    double startY_ = 0;
    double lastX_ = 0;
    double bound_ = 0;
};

} // namespace velkor::analysis
