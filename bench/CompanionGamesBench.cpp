// Each companion game's update from its text, as the receiver hands it over: JSON parse, validation
// of every field, the states, every model field, the single-car timing and "DataUpdate" to the
// hub's own callback. A game joins with one BENCHMARK_CAPTURE line.
#include "base/Log.h"
#include "decoders/CompanionContext.h"
#include "decoders/CompanionGames.h"
#include "support/AcMessages.h"
#include "support/AmsMessages.h"
#include "support/CompanionLap.h"
#include "support/QuietHub.h"
#include "support/Rf2Messages.h"

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

namespace {

using namespace velkor;

void BM_CompanionUpdateWithJsonParse(benchmark::State& state, int interfaceCode, nlohmann::json (*update)(),
                                     test::LapColumns at)
{
    setLogSink([](std::string_view) {});
    test::QuietHub quiet;
    decoders::CompanionContext ctx{quiet.hub};
    const decoders::CompanionGame& game = *decoders::companionGame(interfaceCode);
    ctx.netVer = game.expectedVersion;
    std::vector<std::string> texts;
    for (const auto& m : test::lapOfUpdates(update(), at)) {
        texts.push_back(m.dump());
    }
    std::size_t i = 0;
    for (auto _ : state) {
        const nlohmann::json message = nlohmann::json::parse(texts[i++ % texts.size()], nullptr, false);
        const auto result = game.update(ctx, message);
        benchmark::DoNotOptimize(result);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * texts[0].size()));
    setLogSink({});
}

BENCHMARK_CAPTURE(
    BM_CompanionUpdateWithJsonParse, AC, INTERFACE_AC, [] { return test::acUpdate(); }, test::kAcLapColumns);
BENCHMARK_CAPTURE(
    BM_CompanionUpdateWithJsonParse, RF2, INTERFACE_RF2, [] { return test::rf2Update(); }, test::kLapColumns);
BENCHMARK_CAPTURE(
    BM_CompanionUpdateWithJsonParse, AMS, INTERFACE_AMS, [] { return test::amsUpdate(); }, test::kLapColumns);

} // namespace
