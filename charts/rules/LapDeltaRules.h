#pragma once

#include "charts/rules/ChartPalette.h"

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

namespace velkor::charts {

/// What the lap delta graph reads of one model update.
struct DeltaSample
{
    int lap = 0;
    double trackLen = 0;
    double lastLap = 0;
    double sbLapTime = 0;
    double curTime = 0;
    double lapProgress = -1;
    bool invalid = false;
    std::optional<double> lapDelta;
    std::string carName;
    std::string carClass;
};

/// The track, car and class the graph last produced a delta for; a reset that finds others drops the reference.
struct DeltaCarKey
{
    double trackLen = 0;
    std::string carName;
    std::string carClass;
};

/// The lap times one lap recorded, bucket by bucket of lap progress (a fixed array: received progress can never
/// grow it).
struct DeltaLapRecord
{
    static constexpr int kBuckets = 1000;

    /// The lap time recorded at bucket b (1 to 1000), or nothing.
    std::optional<double> time(int b) const;
    void setTime(int b, double t);

    /// 0 until the lap ends, then the model's `lastLap`.
    double lapTime = 0;
    /// Seen invalid after its first second.
    bool invalid = false;

private:
    std::array<double, kBuckets + 1> times_ = empty();
    static std::array<double, kBuckets + 1> empty();
};

/// The lap delta graph's rules apart from drawing: the running lap's record, the reference lap and its rule, the
/// lock, the view range and the header texts. x is in units from the plot's left edge; a delta is in seconds, the
/// drawing maps it onto the view range.
class LapDeltaRules
{
public:
    static constexpr int kBuckets = DeltaLapRecord::kBuckets;
    /// The default and the widest view range, in seconds either side of zero.
    static constexpr double kViewDefault = 1;
    static constexpr double kViewMax = 4;

    /// One point of each delta polyline: the gain line's and the loss line's delta in seconds.
    struct Point
    {
        double x = 0;
        double gain = 0;
        double loss = 0;
    };

    /// What one update asks of the drawing.
    struct Update
    {
        /// Both delta polylines go (a lap change or a restart), before the point below is drawn.
        bool linesCleared = false;
        /// The padlock goes after the reference time text again (every lap change).
        bool placePadlock = false;
        std::optional<Point> point;
    };

    /// A plot `plotWidth` units wide.
    explicit LapDeltaRules(double plotWidth);

    Update update(const DeltaSample& sample);
    /// Own calculation (true) or the game's delta.
    void setCalculateDelta(bool on) { calculate_ = on; }
    bool calculateDelta() const { return calculate_; }
    /// Without a reference nothing happens; true when the lock changed.
    bool toggleReferenceLock();
    /// Drops the reference and the lock, empties the header values and shows the waiting text; the running
    /// record, the view range and the peak stay.
    void clearReferenceTime();
    /// A new session: the running lap starts afresh; the reference (with its text and lock) stays unless
    /// `sample` names another track length, car or class than the last delta was produced for. Without a
    /// sample it is not judged. True when the reference was dropped.
    bool reset(const DeltaSample* sample);

    /// x of bucket b: b x w / 1000 + 1.
    double bucketX(int b) const;
    /// The bucket of a lap progress, nothing outside 0 to 1000 or for a progress that is no number.
    static std::optional<int> bucketOf(double lapProgress);

    double view() const { return view_; }
    double peakDelta() const { return peak_; }
    bool locked() const { return locked_; }
    bool waitingShown() const { return waitingShown_; }
    const DeltaLapRecord* reference() const { return reference_.get(); }
    const DeltaLapRecord& running() const { return *running_; }
    const std::string& referenceText() const { return referenceText_; }
    const std::string& thisLapText() const { return thisLapText_; }
    const std::string& deltaText() const { return deltaText_; }
    const ChartColour& deltaColour() const { return deltaColour_; }
    /// The marker line's x; 0 (the plot's left edge) when built, reset or cleared.
    double markerX() const { return markerX_; }
    int lastLapNum() const { return lastLapNum_; }
    double lastLapTime() const { return lastLapTime_; }
    double lastXOffset() const { return lastXOffset_; }
    const DeltaCarKey& lastKey() const { return lastKey_; }
    /// Grows by one whenever a text, the marker, the lock or the waiting text changes.
    std::uint64_t revision() const { return revision_; }
    /// Grows by one whenever the view range changes.
    std::uint64_t viewRevision() const { return viewRevision_; }

private:
    void startLap();
    void setView(double v);
    void judgeFinishedLap(const DeltaSample& s);

    double width_;
    bool calculate_ = true;
    bool locked_ = false;
    bool waitingShown_ = true;
    double view_ = kViewDefault;
    double peak_ = 0;
    std::unique_ptr<DeltaLapRecord> running_;
    std::unique_ptr<DeltaLapRecord> reference_;
    std::string referenceText_;
    std::string thisLapText_;
    std::string deltaText_;
    ChartColour deltaColour_ = palette::Green;
    double markerX_ = 0;
    int lastLapNum_ = 0;
    double lastLapTime_ = 0;
    double lastXOffset_ = -1;
    int lastBucket_ = -1;
    DeltaCarKey lastKey_;
    std::uint64_t revision_ = 0;
    std::uint64_t viewRevision_ = 0;
};

} // namespace velkor::charts
