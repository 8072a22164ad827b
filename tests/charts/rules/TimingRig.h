#pragma once

// A live timing chart on a stepped clock with one-shot timers, and a model the tests fill car by car.

#include "charts/rules/TimingChartRules.h"
#include "model/Telemetry.h"
#include "support/LogCapture.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace velkor::charts::testing {

/// A millisecond clock that moves only when told to, firing the timers that fall due on the way.
class SteppedClock
{
public:
    std::int64_t now = 5000;

    std::uint64_t start(std::int64_t delayMs, std::function<void()> fn)
    {
        const std::uint64_t id = next_++;
        timers_[id] = {now + delayMs, std::move(fn)};
        return id;
    }
    void cancel(std::uint64_t id) { timers_.erase(id); }
    void advance(std::int64_t ms)
    {
        const std::int64_t until = now + ms;
        for (;;) {
            auto due = timers_.end();
            for (auto it = timers_.begin(); it != timers_.end(); ++it) {
                if (it->second.due <= until && (due == timers_.end() || it->second.due < due->second.due))
                    due = it;
            }
            if (due == timers_.end())
                break;
            now = due->second.due;
            const std::function<void()> fn = std::move(due->second.fn);
            timers_.erase(due);
            fn();
        }
        now = until;
    }
    std::size_t pending() const { return timers_.size(); }

private:
    struct Timer
    {
        std::int64_t due;
        std::function<void()> fn;
    };
    std::uint64_t next_ = 1;
    std::map<std::uint64_t, Timer> timers_;
};

class TimingRig
{
public:
    explicit TimingRig(double baseHeight = 576, int maxNameBytes = 18)
        : chart(std::make_unique<TimingChartRules>(TimingChartDeps{[this] { return clock.now; },
                                                                   [this](std::int64_t ms, std::function<void()> fn) {
                                                                       return clock.start(ms, std::move(fn));
                                                                   },
                                                                   [this](std::uint64_t id) { clock.cancel(id); }},
                                                   baseHeight, maxNameBytes))
    {
        chart->setDisplayModeChangedCallback([this](int mode) { modes.push_back(mode); });
    }

    /// Car slot `slot` in race position `rp` on lap `lap`, sector 2, named "Driver NN", with best and last laps
    /// that grow with the position.
    PlayerRecord& car(int slot, int rp, int lap = 5)
    {
        PlayerRecord& c = *t.player.get(slot);
        char name[16];
        std::snprintf(name, sizeof name, "Driver %02d", slot);
        c.name = name;
        c.rp = rp;
        c.lap = lap;
        c.sector = 2;
        c.bestLapTime = 90 + 0.25 * rp;
        c.bestS1Time = 30 + 0.1 * rp;
        c.bestS2Time = 29.5 + 0.1 * rp;
        c.bestS3Time = 30.5 + 0.05 * rp;
        c.lastLapTime = 91 + 0.25 * rp;
        c.deltaLeader = rp == 1 ? 0 : 1.5 * (rp - 1);
        c.deltaAhead = rp == 1 ? 0 : 1.5;
        LapTiming& now = *getPlayerTiming(&c, lap);
        now.curS1 = 30.2 + 0.1 * rp;
        LapTiming& before = *getPlayerTiming(&c, lap - 1);
        before.curS1 = 30.4;
        before.curS2 = 29.9;
        before.curS3 = 31;
        t.raceOrder.set(rp, slot);
        return c;
    }

    /// `count` cars, slot i in position i, and the session's car count.
    void field(int count)
    {
        for (int i = 1; i <= count; ++i)
            car(i, i);
        t.numPlayers = count;
    }

    void states(int session, int race)
    {
        t.sessionState = session;
        t.raceState = race;
        update();
    }

    /// A new session with `count` cars, settled: the first update opens the settle period, one 1001 ms later
    /// closes it, and one more draws from the pass over the cars.
    void start(int session, int count = 20, int race = RACESTATE_RACING)
    {
        field(count);
        states(session, race);
        clock.advance(1001);
        update();
        update();
    }

    void update()
    {
        clock.advance(16);
        chart->update(t);
    }

    const TimingLine& line(int position) const
    {
        const TimingLine* l = chart->line(position);
        EXPECT_NE(l, nullptr) << "position " << position;
        static const TimingLine none;
        return l ? *l : none;
    }
    std::string text(int position, TimingField f) const { return line(position).text(f); }
    ChartColour colour(int position, TimingField f) const { return line(position).colour(f); }

    test::LogCapture quiet;
    SteppedClock clock;
    Telemetry t;
    std::vector<int> modes;
    std::unique_ptr<TimingChartRules> chart;
};

} // namespace velkor::charts::testing
