#include "DecodingBench.h"
#include "decoders/TrackIdentification.h"
#include "support/Fm7Datagram.h"
#include "support/PCarsDatagram.h"

#include <benchmark/benchmark.h>

namespace {

using namespace velkor;

// One Forza "Dash" datagram into the model in a running race: every field, the synthesised gauges,
// car record 1, the lap step, the race statistics and the frame.
void BM_Fm7DecodeDatagram(benchmark::State& state)
{
    bench::DecodingBench b(16);
    std::vector<std::vector<std::byte>> datagrams;
    test::Fm7Fields fields;
    for (int i = 0; i < 64; ++i) {
        fields.raceTime += 0.016f;
        fields.currentLap += 0.016f;
        fields.distance += 1.1f;
        fields.rpm = 6000.0f + float(i * 10);
        datagrams.push_back(test::buildFm7(fields));
    }
    b.decoder.processStructFM7(datagrams[0], b.telemetry);
    std::size_t i = 0;
    for (auto _ : state) {
        const auto result = b.decoder.processStructFM7(datagrams[i++ % datagrams.size()], b.telemetry);
        benchmark::DoNotOptimize(result);
    }
}
BENCHMARK(BM_Fm7DecodeDatagram);

// One Project CARS telemetry packet with all 56 car slots in a race: the player's fields, every car's
// position, smoothing, splits and sector timing, the running order and the race statistics. The cars
// move on by a metre or more per packet and cross sector lines, as in play.
void BM_PCarsTelemetry56Cars(benchmark::State& state)
{
    bench::DecodingBench b(16);
    std::vector<std::vector<std::byte>> datagrams;
    test::PCarsTelemetryFields fields;
    fields.numParticipants = 56;
    for (int packet = 0; packet < 64; ++packet) {
        for (std::size_t k = 0; k < 56; ++k) {
            test::PCarsParticipant& p = fields.participants[k];
            p.racePosition = static_cast<std::uint8_t>(k + 1);
            p.lap = 3;
            p.lapDist = static_cast<std::uint16_t>(3000 - 40 * k + packet * 2);
            p.sector = p.lapDist < 1300 ? 1 : p.lapDist < 2600 ? 2 : 3;
            p.x = static_cast<std::int16_t>(p.lapDist / 3);
            p.z = static_cast<std::int16_t>(-p.lapDist / 5);
            p.lastSectorTime = 30.0f + float(k) * 0.1f;
        }
        datagrams.push_back(test::buildPCarsTelemetry(fields));
    }
    b.decoder.processStructPCARS(datagrams[0], b.telemetry);
    std::size_t i = 0;
    for (auto _ : state) {
        const auto result = b.decoder.processStructPCARS(datagrams[i++ % datagrams.size()], b.telemetry);
        benchmark::DoNotOptimize(result);
    }
}
BENCHMARK(BM_PCarsTelemetry56Cars);

// A participant strings packet whose names are all known: the name pass and the fastest laps.
void BM_PCarsStrings(benchmark::State& state)
{
    bench::DecodingBench b(16);
    test::PCarsTelemetryFields fields;
    fields.numParticipants = 16;
    b.decoder.processStructPCARS(test::buildPCarsTelemetry(fields), b.telemetry);
    test::PCarsStringsFields strings;
    for (std::size_t k = 0; k < 16; ++k) {
        strings.names[k] = "Driver number " + std::to_string(k + 1);
    }
    const auto datagram = test::buildPCarsStrings(strings);
    for (auto _ : state) {
        const auto result = b.decoder.processStructPCARS(datagram, b.telemetry);
        benchmark::DoNotOptimize(result);
    }
}
BENCHMARK(BM_PCarsStrings);

// Track identification of the last row of the larger table (the longest walk).
void BM_TrackLookupPCars2(benchmark::State& state)
{
    bench::DecodingBench b(16);
    b.telemetry.trackLen = 4146.727;
    for (auto _ : state) {
        decoders::resolveTrackFromLengthPCARS2(b.telemetry);
        benchmark::DoNotOptimize(b.telemetry.trackName);
    }
}
BENCHMARK(BM_TrackLookupPCars2);

} // namespace
