#pragma once

// A lap chart on a fake personal-best store, a stepped clock and a model the tests drive lap by lap.

#include "charts/rules/LapChartRules.h"
#include "model/Telemetry.h"
#include "support/LogCapture.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace velkor::charts::testing {

/// Keeps bests as the settings store does: refuses a time that is not above 0 or a slower lap.
class FakeStore : public PersonalBestStore
{
public:
    StoredLap getPB(std::string_view track, std::string_view car) override
    {
        ++gets;
        lastGet = std::string(track) + "|" + std::string(car);
        const auto t = table.find(std::string(track));
        if (t == table.end())
            return {};
        const auto c = t->second.find(std::string(car));
        return c == t->second.end() ? StoredLap{} : c->second;
    }
    bool setPB(std::string_view track, std::string_view car, double laptime, double s1, double s2, double s3) override
    {
        ++sets;
        if (track.empty() || car.empty() || !(laptime > 0) || !(s1 > 0) || !(s2 > 0) || !(s3 > 0))
            return false;
        StoredLap& slot = table[std::string(track)][std::string(car)];
        if (slot.laptime > 0 && slot.laptime < laptime)
            return false;
        slot = {laptime, s1, s2, s3};
        ++stored;
        return true;
    }
    StoredLapTable getAllPBs() override { return table; }

    StoredLapTable table;
    int gets = 0;
    int sets = 0;
    int stored = 0;
    std::string lastGet;
};

class LapChartRig
{
public:
    explicit LapChartRig(int gapMode = 0, double baseHeight = 576)
        : chart(std::make_unique<LapChartRules>(LapChartDeps{store, [this] { return iface; }, [this] { return now; }},
                                                baseHeight, gapMode))
    {}

    /// A race (or `session`) running on the fixture's track; settled after one update 1001 ms later.
    void start(int session = SESSION_RACE, int laps = 10)
    {
        t.sessionState = session;
        t.raceState = RACESTATE_RACING;
        t.trackName = "Silverstone";
        t.trackVar = "Grand Prix";
        t.carName = "Sport GT";
        t.carClass = "GT3";
        t.numLaps = laps;
        t.lap = 0;
        t.sector = 0;
        chart->update(t);
        now += 1001;
        chart->update(t);
    }

    /// One update at `lap`, `sector` with the running time and the model's sector times.
    void at(int lap, int sector, double curTime, double s1 = 0, double s2 = 0, double s3 = 0, double lastLap = 0)
    {
        t.lap = lap;
        t.sector = sector;
        t.curTime = curTime;
        t.curS1 = s1;
        t.curS2 = s2;
        t.curS3 = s3;
        t.lastLap = lastLap;
        now += 16;
        chart->update(t);
    }

    /// Drives lap `lap` through its three sectors and over the line into the next lap.
    void lap(int lapNum, double s1, double s2, double s3, double lastLap, bool invalid = false)
    {
        t.invalid = invalid;
        at(lapNum, 1, 1);
        at(lapNum, 2, s1 + 0.1, s1);
        at(lapNum, 3, s1 + s2 + 0.1, s1, s2);
        t.invalid = false;
        at(lapNum + 1, 1, 0.1, 0, 0, s3, lastLap);
    }

    const LapLine& line(int n) const
    {
        const LapLine* l = chart->line(n);
        EXPECT_NE(l, nullptr) << "lap " << n;
        static const LapLine none;
        return l ? *l : none;
    }

    test::LogCapture quiet; ///< keeps the chart's log lines out of the test output
    FakeStore store;
    std::int64_t now = 5000;
    int iface = INTERFACE_F12018;
    Telemetry t;
    std::unique_ptr<LapChartRules> chart;
};

} // namespace velkor::charts::testing
