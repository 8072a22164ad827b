#include "app/model/Log.h"
#include "decoders/CompanionContext.h"
#include "decoders/IRacingDecoder.h"
#include "decoders/PCars2SharedMemoryDecoder.h"
#include "support/CompanionLap.h"
#include "support/IRacingMessages.h"
#include "support/PCars2SmMessages.h"
#include "support/QuietHub.h"

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

namespace {

using namespace velkor;

/// A hub and a companion context expecting `version`, with the log silenced while it lives.
struct CompanionBench
{
    explicit CompanionBench(int version)
    {
        setLogSink([](std::string_view) {});
        ctx.netVer = version;
    }
    ~CompanionBench() { setLogSink({}); }

    test::QuietHub quiet;
    decoders::CompanionContext ctx{quiet.hub};
};

/// Updates of 100 laps in a running race, one in each sector, so every update books a sector or a
/// lap and the lap count only grows until the list starts again; as the receiver hands them over,
/// as text.
std::vector<std::string> lapsOfUpdates(const nlohmann::json& update, test::LapColumns at)
{
    std::vector<std::string> texts;
    for (int lap = 1; lap <= 100; ++lap) {
        for (int sector : {1, 2, 3}) {
            nlohmann::json m = update;
            m["lap"][at.lap] = lap;
            m["lap"][at.sector] = sector;
            texts.push_back(m.dump());
        }
    }
    return texts;
}

std::vector<nlohmann::json> parsed(const std::vector<std::string>& texts)
{
    std::vector<nlohmann::json> messages;
    for (const auto& text : texts) {
        messages.push_back(nlohmann::json::parse(text));
    }
    return messages;
}

// A full Project CARS 2 shared-memory update from its text: JSON parse, validation of every field
// and every car's entries, the states, the model, every car's position and the running order, the
// player's timing and "DataUpdate" to the hub's own callback. The argument is the car count.
void BM_PCars2SmUpdateWithJsonParse(benchmark::State& state)
{
    const int cars = static_cast<int>(state.range(0));
    CompanionBench bench(1);
    decoders::processInitPCARS2(bench.ctx, test::pc2Init(cars));
    const std::vector<std::string> texts = lapsOfUpdates(test::pc2Update(cars), test::kPc2LapColumns);
    std::size_t i = 0;
    for (auto _ : state) {
        const nlohmann::json message = nlohmann::json::parse(texts[i++ % texts.size()], nullptr, false);
        const auto result = decoders::processUpdatePCARS2(bench.ctx, message);
        benchmark::DoNotOptimize(result);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * texts[0].size()));
}
BENCHMARK(BM_PCars2SmUpdateWithJsonParse)->Arg(12)->Arg(64);

// The decode alone, from a parsed message.
void BM_PCars2SmUpdateDecodeOnly(benchmark::State& state)
{
    const int cars = static_cast<int>(state.range(0));
    CompanionBench bench(1);
    decoders::processInitPCARS2(bench.ctx, test::pc2Init(cars));
    const std::vector<nlohmann::json> messages = parsed(lapsOfUpdates(test::pc2Update(cars), test::kPc2LapColumns));
    std::size_t i = 0;
    for (auto _ : state) {
        const auto result = decoders::processUpdatePCARS2(bench.ctx, messages[i++ % messages.size()]);
        benchmark::DoNotOptimize(result);
    }
}
BENCHMARK(BM_PCars2SmUpdateDecodeOnly)->Arg(12)->Arg(64);

// A full iRacing update from its text, in a running race.
void BM_IRacingUpdateWithJsonParse(benchmark::State& state)
{
    CompanionBench bench(3);
    const std::vector<std::string> texts = lapsOfUpdates(test::irUpdate(), test::kLapColumns);
    std::size_t i = 0;
    for (auto _ : state) {
        const nlohmann::json message = nlohmann::json::parse(texts[i++ % texts.size()], nullptr, false);
        const auto result = decoders::processUpdateIR(bench.ctx, message);
        benchmark::DoNotOptimize(result);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * texts[0].size()));
}
BENCHMARK(BM_IRacingUpdateWithJsonParse);

void BM_IRacingUpdateDecodeOnly(benchmark::State& state)
{
    CompanionBench bench(3);
    const std::vector<nlohmann::json> messages = parsed(lapsOfUpdates(test::irUpdate(), test::kLapColumns));
    std::size_t i = 0;
    for (auto _ : state) {
        const auto result = decoders::processUpdateIR(bench.ctx, messages[i++ % messages.size()]);
        benchmark::DoNotOptimize(result);
    }
}
BENCHMARK(BM_IRacingUpdateDecodeOnly);

} // namespace
