#pragma once

// The live timing chart on the timing page's spot, on the lap chart's rig (stage, touch, fake clock, settings,
// export delivery), with a 20-car race to draw.

#include "ChartRig.h"

#include "charts/UIControl_TimingChart.h"

#include <array>
#include <vector>

namespace velkor::charts::testing {

inline UIControl_TimingChart* makeTimingChart(ChartRig& rig)
{
    const QRectF r = rig.stageRect();
    ChartContext ctx{rig.display, rig.config, rig.bests, rig.time};
    ctx.stageWidth = r.width();
    ctx.halfHeight = r.height() / 2;
    ctx.input = &rig.input;
    ctx.delivery = rig.delivery.get();
    return UIControl_TimingChart::create(rig.page, ctx, -r.width() / 2, -r.height() / 2 + 62, r.width(),
                                         r.height() - 64);
}

/// A 10-lap race near its end: the leader and the next two have finished, one of them a lap down; the player runs
/// fifth; one car is in the pits, one has an invalid lap, one joined mid-session, the last two are lapped.
inline void fillRace(Telemetry& t, int cars = 20)
{
    static const std::array<const char*, 20> names{"Alice Leader",
                                                   "Bruno Second",
                                                   "Carl Lapped",
                                                   "Dora Running",
                                                   "Player",
                                                   "Frida Nilsen",
                                                   "Gustav Pit",
                                                   "Hanna Invalid",
                                                   "Ivo Petrov",
                                                   "Jules Martin",
                                                   "Kenji Sato",
                                                   "Lena Schmidt",
                                                   "Marianne Holberg \xC3\x98st",
                                                   "Nico Rossi",
                                                   "Olga Ivanova",
                                                   "Pedro Alvarez",
                                                   "Quinn Oakley",
                                                   "Rosa Lind",
                                                   "Sven Lapped",
                                                   "Tom Latecomer"};
    t.sessionState = SESSION_RACE;
    t.raceState = RACESTATE_RACING;
    t.trackName = "Spa";
    t.trackVar = "GP";
    t.carName = "Sport GT";
    t.carClass = "GT3";
    t.numLaps = 10;
    t.numPlayers = cars;
    for (int i = 1; i <= cars; ++i) {
        PlayerRecord& c = *t.player.get(i);
        c.name = names[static_cast<std::size_t>((i - 1) % 20)];
        c.rp = i;
        t.raceOrder.set(i, i);
        c.lap = i <= 3 ? 11 : 10;
        c.sector = i % 3 + 1;
        c.finished = i <= 3;
        c.raceTime = i == 3 ? -1 : 1510.123 + 2.4 * (i - 1);
        c.deltaRaceTime = i == 3 ? -1 : 2.4 * (i - 1);
        c.deltaRaceTimeAhead = i == 1 ? 0 : i == 3 ? -1 : 2.4;
        c.bestLapTime = 90 + 0.137 * i * (i % 4 + 1);
        c.bestS1Time = 30 + 0.05 * i;
        c.bestS2Time = 29.5 + 0.07 * ((i * 7) % 20);
        c.bestS3Time = 30.5 + 0.03 * ((i * 3) % 20);
        c.lastLapTime = i == 2 ? c.bestLapTime : 91 + 0.21 * i;
        c.deltaLeader = i == 1 ? 0 : i >= 19 ? -1 : 2.4 * (i - 1);
        c.deltaAhead = i == 1 ? 0 : i == 19 ? -1 : 2.4;
        c.isPlayer = i == 5;
        c.inPits = i == 7;
        static const std::array<const char*, 3> tyres{"S", "M", "H"};
        c.tyreSymbol = tyres[static_cast<std::size_t>(i % 3)];
        c.tyreSymbolR = 1;
        c.tyreSymbolG = i % 3 == 0 ? 0.1 : i % 3 == 1 ? 0.85 : 1;
        c.tyreSymbolB = i % 3 == 2 ? 1 : 0.1;
        c.midSessionPos = i == 20 ? 14 : 0;
        for (int lap = 1; lap <= c.lap; ++lap) {
            LapTiming& l = *getPlayerTiming(&c, lap);
            l.curS1 = 30.2 + 0.01 * ((i + lap) % 30);
            l.curS2 = lap < c.lap || c.sector == 3 ? 29.9 + 0.02 * ((i * lap) % 25) : 0;
            l.curS3 = lap < c.lap ? 31 + 0.015 * ((i + 3 * lap) % 20) : 0;
            l.invalid = i == 8 && lap >= 9;
        }
    }
}

/// The chart through a race's first update and its settle period.
inline void driveRace(ChartRig& rig, UIControl_TimingChart* chart, int cars = 20)
{
    fillRace(rig.t, cars);
    chart->update(&rig.t);
    rig.time.advance(1001);
    chart->update(&rig.t);
    chart->update(&rig.t);
}

} // namespace velkor::charts::testing
