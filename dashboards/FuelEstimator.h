#pragma once

// The race page's fuel step: fuel used on the last lap, running averages per lap and per minute, how far the fuel
// reaches and what may be used per lap (or minute) to reach the end. Plain C++: the page shows the texts it gives.

#include "model/Telemetry.h"

#include <string>

namespace velkor::dashboards {

/// The nine figures of the race page's fuel column, as shown.
struct FuelTexts
{
    std::string fuelRemaining;
    std::string avgPerLap;
    std::string lastPerLap;
    std::string avgPerMin;
    std::string lastPerMin;
    std::string rangeAvg;
    std::string rangeLast;
    std::string target;
    /// Laps left in the laps form, the time left in the time form.
    std::string remaining;

    bool operator==(const FuelTexts&) const = default;
};

/// The column's form: counted in laps (`numLaps` above 0) or timed.
enum class FuelForm
{
    Laps,
    Time
};

/// What one step did, for the page.
struct FuelStep
{
    /// False when the step ended at the pit lane: the page then leaves the lap time scroller alone.
    bool passedPitLane = false;
    bool lapChange = false;
    /// The form differs from the last step's (the page swaps the caption images).
    bool formChanged = false;
};

class FuelEstimator
{
public:
    /// The estimator's state; every value starts at 0.
    struct State
    {
        int lastLapNum = 0;
        double fuelLastLap = 0; ///< lap-start mark
        double fuelLast = 0;
        double fuelPerMinLast = 0;
        double fuelLastUpdate = 0; ///< baseline of the running average; 0 means no sample yet
        double fuelUsed = 0;
        double fuelTimeUsed = 0;
        int fuelAvgBaseLap = 0; ///< 0 means the running average has not started
        double fuelAvg = 0;
        double fuelPerMinAvg = 0;
        double fuelLastLapTime = 0;
        double fuelTarget = 0;
        double rangeAvg = 0;
        double rangeLast = 0;
        /// Where the running average took its first sample: the clock (seconds into the lap) and the lap progress.
        /// Time and lap share before it are not counted.
        double sampleTime0 = 0;
        double sampleProgress0 = 0;
    };

    FuelEstimator();

    /// One step over an accepted update; writes the model's `fuelPerLap` and `fuelPerMin` at lap changes.
    FuelStep step(Telemetry& telemetry);
    /// The session-change reset: the state (but the target and ranges) to 0, the nine texts to "--". The model's
    /// figures are kept.
    void reset();

    const FuelTexts& texts() const { return texts_; }
    const std::string& mixText() const { return mixText_; }
    FuelForm form() const { return form_; }
    const State& state() const { return s_; }

private:
    void restartAverage();
    void registerLapChange(Telemetry& t);
    void averageWholeLaps(const Telemetry& t, int lapsLeft, bool timeForm);
    void averageFractional(const Telemetry& t, int lapsLeft, bool timeForm);
    void takeSample(const Telemetry& t, bool fractional);
    void showAverages(const Telemetry& t);
    void timeFormTarget(const Telemetry& t);
    void showTarget(bool timeForm);
    void timeFormRanges(const Telemetry& t);
    void logLapChange(const Telemetry& t, double laps) const;

    State s_;
    FuelTexts texts_;
    std::string mixText_;
    FuelForm form_ = FuelForm::Laps;
    bool formKnown_ = false;
    double averageLaps_ = 0;
};

/// Litres as the fuel column shows them: whole litres from 100, else cut (not rounded) to one decimal.
std::string fuelLevelText(double litres);
/// "Fuel Mix: Lean", "Standard", "Rich" or "Max" for 0 to 3, else "".
std::string fuelMixText(int fuelMix);

} // namespace velkor::dashboards
