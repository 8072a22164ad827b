/*
 * Works out fuel use and range from successive telemetry updates. Each `step` first settles the
 * form and the remaining laps or time, then handles a lap change, then updates the running
 * average, and last replaces the ranges by driving times in the time form. The order matters,
 * because the later stages read the lap-start mark and the last-lap figures that
 * `registerLapChange` has just set. Numbers live in `s_` and carry over between steps, while
 * `texts_` holds what is shown and keeps its old entries wherever a step does not reach them.
 */
#include "dashboards/FuelEstimator.h"

#include "base/Log.h"
#include "base/TimeTexts.h"
#include "model/Constants.h"
#include "widgets/Hundredths.h"

#include <algorithm>
#include <charconv>
#include <cmath>

namespace velkor::dashboards {
namespace {

constexpr const char* kNone = "--";
constexpr const char* kNoRange = "0 laps!";

/// A number with a fixed count of decimals and a decimal point whatever the locale.
std::string fixed(double v, int decimals)
{
    char buf[64];
    const auto result = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::fixed, decimals);
    // A number too long for the buffer is shown as "--" and not cut short.
    if (result.ec != std::errc())
        return kNone;
    return std::string(buf, result.ptr);
}

std::string litres(double v)
{
    return fixed(v, 2) + " L";
}

} // namespace

std::string fuelLevelText(double level)
{
    if (!std::isfinite(level))
        return kNone;
    // From 100 the decimals are dropped, so 123.9 shows as "123 L"; below that 45.67 shows as
    // "45.6 L". Neither is rounded up, so the column does not show more fuel than there is.
    if (level >= 100)
        return fixed(std::floor(level), 0) + " L";
    return fixed(widgets::floorToDecimals(level, 1), 1) + " L";
}

std::string fuelMixText(int fuelMix)
{
    switch (fuelMix) {
    case 0:
        return "Fuel Mix: Lean";
    case 1:
        return "Fuel Mix: Standard";
    case 2:
        return "Fuel Mix: Rich";
    case 3:
        return "Fuel Mix: Max";
    default:
        return "";
    }
}

FuelEstimator::FuelEstimator()
{
    reset();
}

void FuelEstimator::reset()
{
    // The target and the two ranges are carried across the wipe, though their texts go to "--"
    // like the others. `form_` and `formKnown_` are left alone, so a reset by itself does not make
    // the next step report a form change.
    const double target = s_.fuelTarget;
    const double rangeAvg = s_.rangeAvg;
    const double rangeLast = s_.rangeLast;
    s_ = State{};
    s_.fuelTarget = target;
    s_.rangeAvg = rangeAvg;
    s_.rangeLast = rangeLast;
    texts_ = FuelTexts{kNone, kNone, kNone, kNone, kNone, kNone, kNone, kNone, kNone};
}

void FuelEstimator::restartAverage()
{
    // Only the running average is cleared; the lap number, lap-start mark and last-lap figures
    // stay. A `fuelLastUpdate` of 0 makes the next sample set a new baseline without counting any
    // fuel as used.
    s_.fuelUsed = 0;
    s_.fuelTimeUsed = 0;
    s_.fuelAvg = 0;
    s_.fuelPerMinAvg = 0;
    s_.fuelAvgBaseLap = 0;
    s_.fuelLastUpdate = 0;
    s_.sampleTime0 = 0;
    s_.sampleProgress0 = 0;
}

FuelStep FuelEstimator::step(Telemetry& t)
{
    FuelStep result;

    // Until the average's first sample the lap-start mark follows the level (fuelling on the grid included).
    if (s_.fuelLastUpdate < t.fuelLevel && t.fuelPerLap == 0)
        s_.fuelLastLap = t.fuelLevel;

    const bool timeForm = t.numLaps <= 0;
    const FuelForm form = timeForm ? FuelForm::Time : FuelForm::Laps;
    result.formChanged = !formKnown_ || form != form_;
    form_ = form;
    formKnown_ = true;

    // The current lap counts as left: lap 3 of 10 gives 8.
    const int lapsLeft = t.numLaps - t.lap + 1;
    if (timeForm)
        texts_.remaining = t.timeLeft >= 0 ? GLOBALFUNC_msToEventTimeStr(t.timeLeft) : kNone;
    else
        texts_.remaining = lapsLeft >= 0 ? std::to_string(lapsLeft) : kNone;

    // In the pit lane the average starts again and every other figure stays as it is.
    if (t.pitMode > 0) {
        // This return comes before the lap check, so a lap that begins in the pit lane is not
        // registered here. `lastLapNum` still differs afterwards, and the change is picked up by
        // the first racing step outside the lane.
        restartAverage();
        return result;
    }
    result.passedPitLane = true;

    if (t.raceState == RACESTATE_RACING && t.lap != s_.lastLapNum) {
        registerLapChange(t);
        result.lapChange = true;
    }

    // Must be read before the averaging below, which sets `fuelLastUpdate` to the current level.
    const bool levelMoved = t.fuelLevel != s_.fuelLastUpdate;
    if (t.lap > 0 && (t.raceState == RACESTATE_STARTING || t.raceState == RACESTATE_RACING) &&
        (levelMoved || result.lapChange))
        texts_.fuelRemaining = fuelLevelText(t.fuelLevel);

    mixText_ = fuelMixText(t.fuelMix);

    averageLaps_ = 0;
    // Without a usable lap progress the average can only count whole laps, so it moves at lap
    // changes. With one, it also moves whenever the level does.
    if (t.lapProgress < 0) {
        if (result.lapChange)
            averageWholeLaps(t, lapsLeft, timeForm);
    } else if (t.lap > 0 && t.raceState == RACESTATE_RACING && (levelMoved || result.lapChange)) {
        averageFractional(t, lapsLeft, timeForm);
    }

    if (timeForm)
        timeFormRanges(t);

    if (result.lapChange)
        logLapChange(t, averageLaps_);
    return result;
}

void FuelEstimator::registerLapChange(Telemetry& t)
{
    s_.lastLapNum = t.lap;
    // Fuel used is the mark less the current level: 50 at the lap's start and 47.5 now gives 2.5.
    // With a lap of 90 seconds that is 2.5 * 60 / 90, about 1.67 a minute.
    s_.fuelLast = s_.fuelLastLap - t.fuelLevel;
    if (t.lastLap > 0) {
        s_.fuelTimeUsed += t.lastLap;
        s_.fuelPerMinLast = s_.fuelLast * 60 / t.lastLap;
    } else {
        s_.fuelPerMinLast = 0;
    }

    if (t.lap > 1 && s_.fuelLast > 0) {
        texts_.lastPerLap = litres(s_.fuelLast);
        texts_.lastPerMin = litres(s_.fuelPerMinLast);
        s_.fuelLastLap = t.fuelLevel;
        // One litre is held back as unusable: (47.5 - 1) / 2.5 gives 18.6 laps.
        s_.rangeLast = (t.fuelLevel - 1) / s_.fuelLast;
        texts_.rangeLast = fixed(s_.rangeLast, 1);
        t.fuelPerLap = s_.fuelLast;
        t.fuelPerMin = s_.fuelPerMinLast;
        logLine("** Fuel Used (prev lap): " + fixed(s_.fuelLast, 2));
    } else {
        // The first lap, no fuel used or fuel added: no figure for this lap.
        s_.fuelLast = 0;
        s_.fuelLastLap = t.fuelLevel;
        texts_.lastPerLap = kNone;
        texts_.lastPerMin = kNone;
        t.fuelPerLap = 0;
        t.fuelPerMin = 0;
        logLine("** Initial Fuel Level: " + fixed(s_.fuelLastLap, 2));
    }
}

void FuelEstimator::takeSample(const Telemetry& t, bool fractional)
{
    // Drops in level add up between samples, and a rise takes from the sum. The first sample has
    // no earlier level to compare with and adds nothing.
    if (s_.fuelLastUpdate > 0)
        s_.fuelUsed += s_.fuelLastUpdate - t.fuelLevel;
    s_.fuelLastUpdate = t.fuelLevel;
    if (s_.fuelAvgBaseLap == 0) {
        // The first sample: the average measures from here, so neither a lap time added in this same update nor
        // the part of the lap driven before it counts.
        s_.fuelAvgBaseLap = t.lap;
        s_.fuelTimeUsed = 0;
        s_.sampleTime0 = std::max(t.curTime, 0.0);
        s_.sampleProgress0 = fractional ? t.lapProgress : 0;
    }
}

void FuelEstimator::showAverages(const Telemetry& t)
{
    // Completed laps plus the current lap's clock, less the clock at the first sample. If sampling
    // began at 30 seconds, that lap took 90 and the next is 15 seconds old, 90 + 15 - 30 = 75
    // seconds count; 2 litres used then give 1.6 a minute.
    const double elapsed = s_.fuelTimeUsed + t.curTime - s_.sampleTime0;
    s_.fuelPerMinAvg = elapsed > 0 && s_.fuelUsed > 0 ? s_.fuelUsed * 60 / elapsed : 0;
}

void FuelEstimator::averageWholeLaps(const Telemetry& t, int lapsLeft, bool timeForm)
{
    takeSample(t, false);
    averageLaps_ = t.lap - s_.fuelAvgBaseLap;
    s_.fuelAvg = averageLaps_ > 0 && s_.fuelUsed > 0 ? s_.fuelUsed / averageLaps_ : 0;
    showAverages(t);

    s_.fuelTarget = 0;
    if (s_.fuelAvg > 0) {
        texts_.avgPerLap = litres(s_.fuelAvg);
        texts_.avgPerMin = litres(s_.fuelPerMinAvg);
        if (t.fuelLevel > 1) {
            s_.rangeAvg = (t.fuelLevel - 1) / s_.fuelAvg;
            texts_.rangeAvg = fixed(s_.rangeAvg, 1);
            // The target spreads the whole level, without the reserved litre, over the laps left:
            // 40 litres for 8 laps gives 5.
            if (lapsLeft > 0)
                s_.fuelTarget = t.fuelLevel / lapsLeft;
        } else {
            texts_.rangeAvg = kNoRange;
            texts_.rangeLast = kNoRange;
        }
    } else {
        texts_.rangeAvg = kNone;
        texts_.rangeLast = kNone;
    }
    if (timeForm)
        timeFormTarget(t);
    showTarget(timeForm);
}

void FuelEstimator::averageFractional(const Telemetry& t, int lapsLeft, bool timeForm)
{
    takeSample(t, true);
    // The share of the first lap driven before sampling is taken off. A start on lap 2 at 0.4 and
    // a position on lap 4 at 0.1 give 4 - 2 + 0.1 - 0.4 = 1.7 laps.
    averageLaps_ = t.lap - s_.fuelAvgBaseLap + t.lapProgress - s_.sampleProgress0;
    s_.fuelAvg = averageLaps_ > 0 && s_.fuelUsed > 0 ? s_.fuelUsed / averageLaps_ : 0;
    showAverages(t);

    s_.fuelTarget = 0;
    if (s_.fuelAvg > 0 && t.fuelLevel > 1) {
        s_.rangeAvg = (t.fuelLevel - 1) / s_.fuelAvg;
        const double remaining = lapsLeft - t.lapProgress;
        if (remaining > 0)
            s_.fuelTarget = t.fuelLevel / remaining;
        // On the last lap the divisor is below 1 once the car is under way, which would push the
        // target above what is in the tank: 3 litres at 0.5 gives 6, cut back to 3.
        if (lapsLeft == 1)
            s_.fuelTarget = std::min(s_.fuelTarget, t.fuelLevel);
    }
    // Replaces the per-lap target just computed, so it has to come after it and before
    // `showTarget`.
    if (timeForm)
        timeFormTarget(t);

    if (s_.fuelAvg > 0) {
        texts_.avgPerLap = litres(s_.fuelAvg);
        texts_.avgPerMin = litres(s_.fuelPerMinAvg);
        if (t.fuelLevel > 1) {
            texts_.rangeAvg = fixed(s_.rangeAvg, 1);
        } else {
            texts_.rangeAvg = kNoRange;
            texts_.rangeLast = kNoRange;
        }
    } else {
        texts_.rangeAvg = kNone;
        texts_.rangeLast = kNone;
    }
    showTarget(timeForm);
}

void FuelEstimator::timeFormTarget(const Telemetry& t)
{
    // Works from the level at the lap's start and seconds left: 48 litres with 1800 seconds to go
    // gives 48 / 30 = 1.6 a minute.
    s_.fuelTarget = t.timeLeft > 0 ? s_.fuelLastLap / (t.timeLeft / 60) : 0;
}

void FuelEstimator::showTarget(bool timeForm)
{
    texts_.target = s_.fuelTarget > 0 ? fixed(s_.fuelTarget, 2) + (timeForm ? " L / Min" : " L / Lap") : kNone;
}

void FuelEstimator::timeFormRanges(const Telemetry& t)
{
    // The latest positive lap time is remembered, so an update without one does not blank the
    // ranges.
    if (t.lastLap > 0)
        s_.fuelLastLapTime = t.lastLap;
    // Gives the driving time left: 30 litres at 2 a minute is 900 seconds. It waits for a first
    // lap time, and the 0.01 floor keeps out a zero or tiny rate that would give an endless time.
    const auto driving = [&](double perMin) -> std::string {
        if (s_.fuelLastLapTime > 0 && perMin >= 0.01)
            return GLOBALFUNC_msToEventTimeStr(t.fuelLevel / perMin * 60);
        return kNone;
    };
    // These texts overwrite the lap counts that the averaging may have written in the same step;
    // the numbers in `s_.rangeAvg` and `s_.rangeLast` remain in laps.
    texts_.rangeAvg = driving(s_.fuelPerMinAvg);
    texts_.rangeLast = driving(s_.fuelPerMinLast);
}

void FuelEstimator::logLapChange(const Telemetry& t, double laps) const
{
    logLine("** Lap: " + std::to_string(t.lap) + " Base Lap: " + std::to_string(s_.fuelAvgBaseLap) +
            " Lap Progress: " + fixed(t.lapProgress, 3) + " Laps: " + fixed(laps, 3));
    logLine("** Fuel Level: " + fixed(t.fuelLevel, 2) + " Fuel Used: " + fixed(s_.fuelUsed, 2) + " Avg: " +
            fixed(s_.fuelAvg, 2) + " Last: " + fixed(s_.fuelLast, 2) + " Lap Start: " + fixed(s_.fuelLastLap, 2));
    logLine("** Range Avg: " + fixed(s_.rangeAvg, 1) + " Range Last: " + fixed(s_.rangeLast, 1) +
            " Target: " + fixed(s_.fuelTarget, 2));
}

} // namespace velkor::dashboards
