/*
 * Feeds made-up telemetry to the fuel estimator and checks the texts it shows, the figures it
 * publishes into the model and the state it keeps. FuelStream holds one model and one estimator;
 * each sample is written into the model and followed by one step. The estimator remembers earlier
 * samples, so the order of the calls is part of each scenario. The usual burn is 3 L in a 90 s
 * lap, so correct averages read 3.00 L a lap and 2.00 L a minute, also after a pit stop or a late
 * start.
 */
#include "dashboards/FuelEstimator.h"

#include "base/Log.h"
#include "model/Constants.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace velkor::dashboards {
namespace {

/// A short model stream through one estimator: a 10-lap race of 90 s laps at 3 L a lap from 50 L, with an update
/// at each lap start and one at mid-lap. `fractional` false gives a game without lap progress.
class FuelStream
{
public:
    explicit FuelStream(bool fractional = true) : fractional_(fractional)
    {
        t.numLaps = 10;
        t.raceState = RACESTATE_RACING;
        t.fuelLevel = 50;
    }

    // A progress of -1 stands for a game that reports none, and lap 1 has no previous lap, so
    // lastLap is -1 there whatever is passed. Pit mode, time left and race length stay as the test
    // last set them.
    FuelStep update(int lap, double progress, double curTime, double fuel, double lastLap = 90)
    {
        t.lap = lap;
        t.lapProgress = fractional_ ? progress : -1;
        t.curTime = curTime;
        t.fuelLevel = fuel;
        t.lastLap = lap == 1 ? -1 : lastLap;
        return estimator.step(t);
    }
    FuelStep lapStart(int lap, double fuel) { return update(lap, 0, 0, fuel); }
    FuelStep midLap(int lap, double fuel) { return update(lap, 0.5, 45, fuel); }

    /// Laps `from` to `to` at 3 L a lap, from `startFuel` at the start of `from`; `each` runs after each lap start.
    template <typename Each> void laps(int from, int to, double startFuel, Each each)
    {
        double fuel = startFuel;
        for (int lap = from; lap <= to; ++lap) {
            lapStart(lap, fuel);
            // The callback sees the figures of the lap start. The last lap gets no mid-lap sample:
            // laps(1, 2, 50) sends 50, 48.5 and 47 L, and the caller goes on from the start of lap
            // 2.
            each(lap);
            if (lap < to)
                midLap(lap, fuel - 1.5);
            fuel -= 3;
        }
    }
    void laps(int from, int to, double startFuel)
    {
        laps(from, to, startFuel, [](int) {});
    }

    const FuelTexts& texts() const { return estimator.texts(); }

    Telemetry t;
    FuelEstimator estimator;

private:
    bool fractional_;
};

TEST(FuelEstimator, WorkedExample)
{
    for (const bool timed : {false, true}) {
        SCOPED_TRACE(timed ? "time form" : "laps form");
        FuelStream s;
        if (timed) {
            s.t.numLaps = 0;
            s.t.timeLeft = 1200;
        }
        s.laps(1, 2, 50);
        s.lapStart(3, 44);
        // From 50 to 42.5 L is 7.5 L in 2.5 laps or 3.75 minutes. In laps form the range holds
        // back 1 L, (42.5 - 1) / 3 = 13.8, and the target is 42.5 L / 7.5 laps left = 5.67. In
        // time form the range is 42.5 / 2 = 21.25 minutes, and the target of 2.20 is the 44 L of
        // the lap start over 20 minutes.
        const FuelStep step = s.midLap(3, 42.5);
        EXPECT_TRUE(step.passedPitLane);
        EXPECT_EQ(s.texts().avgPerLap, "3.00 L");
        EXPECT_EQ(s.texts().avgPerMin, "2.00 L");
        EXPECT_EQ(s.texts().fuelRemaining, "42.5 L");
        if (timed) {
            EXPECT_EQ(s.estimator.form(), FuelForm::Time);
            EXPECT_EQ(s.texts().rangeAvg, "21:15");
            EXPECT_EQ(s.texts().target, "2.20 L / Min");
            EXPECT_EQ(s.texts().remaining, "20:00");
        } else {
            EXPECT_EQ(s.texts().rangeAvg, "13.8");
            EXPECT_EQ(s.texts().target, "5.67 L / Lap");
            EXPECT_EQ(s.texts().remaining, "8");
        }
    }
}

TEST(FuelEstimator, CleanRaceInBothForms)
{
    // The first entry belongs to lap 2, as lap 1 has no figures yet. Lap 2 starts with 47 L and 9
    // laps to go: target 47 / 9 = 5.22, range (47 - 1) / 3 = 15.3.
    const std::vector<std::string> targets = {"5.22", "5.50", "5.86", "6.33", "7.00", "8.00", "9.67", "13.00", "23.00"};
    const std::vector<std::string> ranges = {"15.3", "14.3", "13.3", "12.3", "11.3", "10.3", "9.3", "8.3", "7.3"};
    for (const bool fractional : {true, false}) {
        SCOPED_TRACE(fractional ? "fractional" : "whole laps");
        FuelStream s(fractional);
        s.laps(1, 10, 50, [&](int lap) {
            if (lap == 1) {
                EXPECT_EQ(s.texts().lastPerLap, "--");
                EXPECT_EQ(s.t.fuelPerLap, 0);
                return;
            }
            SCOPED_TRACE(lap);
            EXPECT_EQ(s.texts().lastPerLap, "3.00 L");
            EXPECT_EQ(s.texts().lastPerMin, "2.00 L");
            EXPECT_EQ(s.texts().avgPerLap, "3.00 L");
            EXPECT_EQ(s.texts().avgPerMin, "2.00 L");
            EXPECT_EQ(s.texts().target, targets[lap - 2] + " L / Lap");
            EXPECT_EQ(s.texts().rangeAvg, ranges[lap - 2]);
            EXPECT_DOUBLE_EQ(s.t.fuelPerLap, 3);
            EXPECT_DOUBLE_EQ(s.t.fuelPerMin, 2);
        });
    }
}

// A stop at the line at lap 5: in at 38 L, filled to 58 L, out, then on at 3 L a lap.
void stopAtTheLine(FuelStream& s)
{
    s.laps(1, 4, 50);
    s.t.pitMode = 1;
    EXPECT_FALSE(s.lapStart(5, 38).passedPitLane);
    s.lapStart(5, 58);
    s.t.pitMode = 0;
    // The lap number changed in the pit, but the change is reported on this first sample after it,
    // at 58 L. Measuring from here keeps the refill out of the figures.
    EXPECT_TRUE(s.lapStart(5, 58).lapChange);
}

TEST(FuelEstimator, StopAtTheLineMeasuresFromTheFirstSample)
{
    for (const bool fractional : {true, false}) {
        SCOPED_TRACE(fractional ? "fractional" : "whole laps");
        FuelStream s(fractional);
        stopAtTheLine(s);
        EXPECT_EQ(s.texts().lastPerLap, "--");
        EXPECT_EQ(s.texts().lastPerMin, "--");
        EXPECT_EQ(s.t.fuelPerLap, 0);
        EXPECT_EQ(s.texts().rangeAvg, "--");
        EXPECT_EQ(s.texts().rangeLast, "--");
        s.midLap(5, 56.5);
        s.laps(6, 10, 55, [&](int lap) {
            SCOPED_TRACE(lap);
            // Counting the lap driven before the stop would read 1.00, 1.33, 1.50, 1.60 and 1.67 L.
            EXPECT_EQ(s.texts().avgPerMin, "2.00 L");
            if (lap == 6) {
                EXPECT_EQ(s.texts().lastPerLap, "3.00 L");
                EXPECT_EQ(s.texts().rangeAvg, "18.0");
                EXPECT_EQ(s.texts().rangeLast, "18.0");
                EXPECT_EQ(s.texts().target, "11.00 L / Lap");
            }
        });
    }
}

TEST(FuelEstimator, TimedStopRangesAreDrivingTimes)
{
    FuelStream s;
    s.t.numLaps = 0;
    s.t.timeLeft = 1800 - 4 * 90;
    stopAtTheLine(s);
    s.midLap(5, 56.5);
    s.t.timeLeft = 1800 - 5 * 90;
    s.lapStart(6, 55);
    EXPECT_EQ(s.texts().rangeAvg, "27:30"); // 55:00 counting the time before the stop
    EXPECT_EQ(s.texts().target, "2.44 L / Min");
    s.midLap(6, 53.5);
    s.t.timeLeft = 1800 - 6 * 90;
    s.lapStart(7, 52);
    EXPECT_EQ(s.texts().rangeAvg, "26:00"); // 39:00 counting the time before the stop
    EXPECT_EQ(s.texts().remaining, "21:00");
}

TEST(FuelEstimator, MidLapStop)
{
    FuelStream s;
    s.laps(1, 4, 50);
    s.lapStart(5, 38);
    s.midLap(5, 36.5);
    s.t.pitMode = 1;
    s.update(5, 0.5, 50, 36.5);
    s.update(5, 0.5, 50, 56.5);
    s.t.pitMode = 0;
    // Measuring restarts here, at 56.125 L and 86.25 s. Up to the line that makes 1.125 L in 0.375
    // lap, or 3.00 L a lap, and in 120 - 86.25 = 33.75 s, or 2.00 L a minute. Lap 5 is not
    // measured whole, so it yields no last-lap figure.
    s.update(5, 0.625, 86.25, 56.125);
    s.update(5, 0.75, 97.5, 55.75);
    s.update(6, 0, 0, 55, 120);
    EXPECT_EQ(s.texts().lastPerLap, "--");
    EXPECT_EQ(s.t.fuelPerLap, 0);
    EXPECT_EQ(s.texts().avgPerLap, "3.00 L");
    EXPECT_EQ(s.texts().avgPerMin, "2.00 L");
    EXPECT_EQ(s.texts().rangeAvg, "18.0");
    s.update(6, 0.5, 45, 53.5, 120);
    // Counting from the lap's start and the stop's time would read 1.75 L, 0.95 L and 30.0.
    EXPECT_EQ(s.texts().avgPerLap, "3.00 L");
    EXPECT_EQ(s.texts().avgPerMin, "2.00 L");
    EXPECT_EQ(s.texts().rangeAvg, "17.5");
}

TEST(FuelEstimator, MidSessionStart)
{
    FuelStream s;
    // This first sample is only the starting point. The second comes 0.125 lap and 11.25 s later
    // with 0.375 L less, which gives 3.00 L a lap and 2.00 L a minute.
    s.update(5, 0.625, 56.25, 36.125);
    s.update(5, 0.75, 67.5, 35.75);
    // Counting from the start of the lap and the lap time added at the first update: 0.50 L, 0.14 L and 69.5.
    EXPECT_EQ(s.texts().avgPerLap, "3.00 L");
    EXPECT_EQ(s.texts().avgPerMin, "2.00 L");
    EXPECT_EQ(s.texts().rangeAvg, "11.6");
    s.lapStart(6, 35);
    s.midLap(6, 33.5);
    s.lapStart(7, 32);
    EXPECT_EQ(s.texts().avgPerLap, "3.00 L"); // 2.06 L
    EXPECT_EQ(s.texts().avgPerMin, "2.00 L"); // 0.92 L
    EXPECT_EQ(s.texts().rangeAvg, "10.3");    // 15.0
}

TEST(FuelEstimator, FirstLapPublishesZeroAndLapsWithoutATimeAddNone)
{
    FuelStream s;
    s.t.fuelPerLap = 2.5; // the previous session's figure
    s.t.fuelPerMin = 1.5;
    s.lapStart(1, 50);
    EXPECT_EQ(s.t.fuelPerLap, 0);
    EXPECT_EQ(s.t.fuelPerMin, 0);
    EXPECT_EQ(s.texts().lastPerLap, "--");

    s.midLap(1, 48.5);
    // A lap time of 0 adds no driving time. The per-minute figure then has to read 0.00, with no
    // division by zero, while the fuel per lap still counts.
    s.update(2, 0, 0, 47, 0);
    EXPECT_EQ(s.estimator.state().lastLapNum, 2);
    EXPECT_EQ(s.estimator.state().fuelTimeUsed, 0);
    EXPECT_EQ(s.estimator.state().fuelPerMinLast, 0);
    EXPECT_EQ(s.texts().lastPerLap, "3.00 L");
    EXPECT_EQ(s.texts().lastPerMin, "0.00 L");
    EXPECT_DOUBLE_EQ(s.t.fuelPerLap, 3);
}

TEST(FuelEstimator, PitLaneFreezesTheFigures)
{
    FuelStream s;
    s.t.fuelMix = 2;
    s.laps(1, 3, 50);
    const FuelTexts before = s.texts();
    const std::string mix = s.estimator.mixText();
    s.t.pitMode = 2;
    s.t.fuelMix = 0;
    s.t.numLaps = 12;
    // In the pit lane the new lap, the 60 L and the new mix leave the figures alone; just the laps
    // to go move, to 12 - 4 + 1 = 9. The base of the average is cleared, so measuring starts
    // afresh afterwards.
    const FuelStep step = s.update(4, 0.2, 20, 60);
    EXPECT_FALSE(step.passedPitLane);
    EXPECT_FALSE(step.lapChange);
    FuelTexts expected = before;
    expected.remaining = "9";
    EXPECT_EQ(s.texts(), expected);
    EXPECT_EQ(s.estimator.mixText(), mix);
    EXPECT_DOUBLE_EQ(s.t.fuelPerLap, 3);
    EXPECT_EQ(s.estimator.state().fuelAvgBaseLap, 0);
    EXPECT_EQ(s.estimator.state().fuelLastUpdate, 0);
}

TEST(FuelEstimator, LowFuelAndTexts)
{
    FuelStream s;
    s.laps(1, 2, 4);
    // 0.9 L is below the 1 L held back, so the range would come out negative; the text warns
    // instead of printing that number.
    s.midLap(2, 0.9);
    EXPECT_EQ(s.texts().rangeAvg, "0 laps!");
    EXPECT_EQ(s.texts().rangeLast, "0 laps!");

    // Levels are cut, not rounded: 99.99 reads 99.9, and from 100 up the decimals go. As a double,
    // 45.6f is slightly below 45.6, so a plain cut would give 45.5; the text must allow for that.
    struct Case
    {
        double litres;
        const char* text;
    } cases[] = {{100, "100 L"},    {150.7, "150 L"}, {99.99, "99.9 L"}, {45.67, "45.6 L"},
                 {45.6f, "45.6 L"}, {0.05, "0.0 L"},  {7, "7.0 L"}};
    for (const Case& c : cases)
        EXPECT_EQ(fuelLevelText(c.litres), c.text) << c.litres;

    EXPECT_EQ(fuelMixText(-1), "");
    EXPECT_EQ(fuelMixText(4), "");
    EXPECT_EQ(fuelMixText(0), "Fuel Mix: Lean");
    EXPECT_EQ(fuelMixText(1), "Fuel Mix: Standard");
    EXPECT_EQ(fuelMixText(2), "Fuel Mix: Rich");
    EXPECT_EQ(fuelMixText(3), "Fuel Mix: Max");
}

TEST(FuelEstimator, ResetBlanksTheColumnAndKeepsTheModel)
{
    std::vector<std::string> lines;
    setLogSink([&](std::string_view line) { lines.emplace_back(line); });
    FuelStream s;
    s.laps(1, 3, 50);
    // Takes the sink away before going on, because the lambda refers to the local `lines`.
    setLogSink({});
    EXPECT_NE(std::find(lines.begin(), lines.end(), "** Fuel Used (prev lap): 3.00"), lines.end());
    EXPECT_NE(std::find(lines.begin(), lines.end(), "** Initial Fuel Level: 50.00"), lines.end());

    const double target = s.estimator.state().fuelTarget;
    // reset() is given no model, so the published 3 and 2 stay there until the next session's
    // first lap change. The fuel target survives too, while the lap number and the measuring base
    // go back to 0.
    s.estimator.reset();
    const FuelTexts none{"--", "--", "--", "--", "--", "--", "--", "--", "--"};
    EXPECT_EQ(s.texts(), none);
    EXPECT_DOUBLE_EQ(s.t.fuelPerLap, 3);
    EXPECT_DOUBLE_EQ(s.t.fuelPerMin, 2);
    EXPECT_EQ(s.estimator.state().lastLapNum, 0);
    EXPECT_EQ(s.estimator.state().fuelAvgBaseLap, 0);
    EXPECT_EQ(s.estimator.state().fuelLastLap, 0);
    EXPECT_DOUBLE_EQ(s.estimator.state().fuelTarget, target);

    // The next session's first lap change publishes 0, and the mark stays while the old figure is above 0.
    s.t.fuelLevel = 60;
    s.t.raceState = RACESTATE_STARTING;
    s.estimator.step(s.t);
    EXPECT_EQ(s.estimator.state().fuelLastLap, 0);
    s.t.raceState = RACESTATE_RACING;
    s.lapStart(1, 60);
    EXPECT_EQ(s.t.fuelPerLap, 0);
}

} // namespace
} // namespace velkor::dashboards
