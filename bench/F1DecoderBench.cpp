#include "DecodingBench.h"
#include "support/F12017Datagram.h"
#include "support/F12018Datagram.h"

#include <benchmark/benchmark.h>

namespace {

using namespace velkor;

// One F1 2017 datagram (version 3, 20 cars) into the model in a running race: the header, every car
// record with its lap timing and split stamps, the race statistics and the frame. The cars move on
// with every datagram, as in play.
void BM_F12017DecodeDatagram(benchmark::State& state)
{
    bench::DecodingBench d;
    std::vector<std::vector<std::byte>> datagrams;
    test::F12017Fields fields;
    for (int i = 0; i < 64; ++i) {
        fields.raceTime += 0.016f;
        fields.lapTime += 0.016f;
        fields.lapDistance += 1.1f;
        for (auto& car : fields.cars) {
            car.lapDistance += 1.1f;
        }
        datagrams.push_back(test::buildF12017(fields));
    }
    d.decoder.processStructF12017(datagrams[0], d.telemetry);
    d.decoder.processStructF12017(datagrams[1], d.telemetry);
    std::size_t i = 0;
    for (auto _ : state) {
        d.now += 16;
        const auto result = d.decoder.processStructF12017(datagrams[i++ % datagrams.size()], d.telemetry);
        benchmark::DoNotOptimize(result);
    }
}
BENCHMARK(BM_F12017DecodeDatagram)->Repetitions(5)->ReportAggregatesOnly(true);

/// 64 packets of one F1 2018 kind from a running race, the cars moving on by 1.1 m per packet.
std::vector<std::vector<std::byte>> f12018Packets(int kind)
{
    std::vector<std::vector<std::byte>> packets;
    auto laps = test::defaultF12018Laps();
    test::F12018HeaderFields header;
    for (int i = 0; i < 64; ++i) {
        header.sessionTime += 0.016f;
        for (auto& lap : laps) {
            lap.lapDistance += 1.1f;
            lap.currentLap += 0.016f;
        }
        switch (kind) {
        case 0:
            packets.push_back(test::buildF12018Motion(test::defaultF12018Motion(), header));
            break;
        case 1:
            packets.push_back(test::buildF12018Session({}, header));
            break;
        case 2:
            packets.push_back(test::buildF12018LapData(laps, header));
            break;
        case 3:
            packets.push_back(test::buildF12018Event("SSTA", header));
            break;
        case 4:
            packets.push_back(test::buildF12018Participants(test::defaultF12018Participants(), 20, header));
            break;
        case 5:
            packets.push_back(test::buildF12018CarSetups(1, 5, 6, header));
            break;
        case 6:
            packets.push_back(test::buildF12018CarTelemetry(1, {}, 0, header));
            break;
        default:
            packets.push_back(test::buildF12018CarStatus(1, {}, {}, header));
            break;
        }
    }
    return packets;
}

// One F1 2018 packet of each kind into the model in a running race of 20 cars; Lap Data includes
// the split stamps and race statistics of all 20 cars. state.range(1) is the clock step per packet:
// 16 ms as in play, or 1000 ms so that every car's running gap is worked out on every packet.
void BM_F12018DecodePacket(benchmark::State& state)
{
    const int kind = int(state.range(0));
    const double step = double(state.range(1));
    bench::DecodingBench d;
    for (int pass = 0; pass < 2; ++pass) {
        for (int k : {4, 1, 2, 0, 5, 6, 7}) {
            d.decoder.processStructF12018(f12018Packets(k)[0], d.telemetry);
        }
    }
    const auto packets = f12018Packets(kind);
    std::size_t i = 0;
    for (auto _ : state) {
        d.now += step;
        const auto result = d.decoder.processStructF12018(packets[i++ % packets.size()], d.telemetry);
        benchmark::DoNotOptimize(result);
    }
    static constexpr const char* kKinds[] = {"Motion",       "Session",   "LapData",      "Event",
                                             "Participants", "CarSetups", "CarTelemetry", "CarStatus"};
    state.SetLabel(kKinds[kind]);
}
BENCHMARK(BM_F12018DecodePacket)
    ->ArgsProduct({{0, 1, 2, 3, 4, 5, 6, 7}, {16}})
    ->Args({2, 1000})
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

} // namespace
