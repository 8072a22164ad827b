#include "DecodingBench.h"
#include "decoders/RaceStatistics.h"
#include "support/F12016Datagram.h"

#include <benchmark/benchmark.h>

namespace {

using namespace velkor;

// One F1 2016 datagram decoded into the model in a running race: parse, every model field, the lap
// timing step, the race statistics and the frame. The race clock moves on each datagram, as in play.
void BM_F12016DecodeDatagram(benchmark::State& state)
{
    bench::DecodingBench d;
    std::vector<std::vector<std::byte>> datagrams;
    test::F12016Fields fields;
    for (int i = 0; i < 64; ++i) {
        fields.raceTime += 0.016f;
        fields.lapTime += 0.016f;
        fields.lapDistance += 1.1f;
        datagrams.push_back(test::buildF12016(fields));
    }
    d.decoder.processStructF12016(datagrams[0], d.telemetry);
    std::size_t i = 0;
    for (auto _ : state) {
        d.now += 16;
        const auto result = d.decoder.processStructF12016(datagrams[i++ % datagrams.size()], d.telemetry);
        benchmark::DoNotOptimize(result);
    }
}
BENCHMARK(BM_F12016DecodeDatagram);

// Race statistics over 20 cars with split stamps; the clock moves a second per call, so every car's
// running gap is worked out each time (the most work a call can do).
void BM_RaceStatistics20Cars(benchmark::State& state)
{
    Telemetry telemetry;
    HubState hub;
    initTelemetry(telemetry, hub);
    telemetry.sessionState = SESSION_RACE;
    telemetry.raceState = RACESTATE_RACING;
    telemetry.numLaps = 50;
    telemetry.numPlayers = 20;
    telemetry.trackLen = 5000;
    for (int pos = 1; pos <= 20; ++pos) {
        const int slot = 21 - pos; // the running order is not the slot order
        telemetry.raceOrder.set(pos, slot);
        PlayerRecord& car = *telemetry.player.get(slot);
        car.rp = pos;
        car.lap = 10;
        car.lapDist = 4000 - pos * 50;
        for (int m = 0; m < 5000; m += 1) {
            car.split.set(m, m * 20.0 + pos * 500);
        }
        for (int lap = 1; lap < 10; ++lap) {
            getPlayerTiming(&car, lap)->curLapTime = 90 + pos * 0.1;
        }
    }
    decoders::RaceStatisticsState statistics;
    double now = 0;
    for (auto _ : state) {
        now += 1000;
        decoders::updateRaceStatistics(telemetry, statistics, now);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_RaceStatistics20Cars);

} // namespace
