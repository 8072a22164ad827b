#include "base/Log.h"
#include "decoders/CompanionContext.h"
#include "decoders/RaceRoomDecoder.h"
#include "support/QuietHub.h"
#include "support/R3eMessages.h"

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

namespace {

using namespace velkor;

/// A hub and a RaceRoom context expecting version 6, with the log silenced while it lives.
struct R3eBench
{
    R3eBench()
    {
        setLogSink([](std::string_view) {});
        ctx.netVer = 6;
    }
    ~R3eBench() { setLogSink({}); }

    test::QuietHub quiet;
    decoders::CompanionContext ctx{quiet.hub};
};

/// Four updates of one lap in a running race, each in the next sector, so every update books a
/// sector or a lap; as the receiver hands them over, as text.
std::vector<std::string> lapOfUpdates()
{
    std::vector<std::string> texts;
    for (int sector : {1, 2, 3}) {
        nlohmann::json m = test::r3eUpdate();
        m["lap"][6] = sector;
        texts.push_back(m.dump());
    }
    nlohmann::json next = test::r3eUpdate();
    next["lap"][2] = 5;
    texts.push_back(next.dump());
    return texts;
}

// A full RaceRoom update from its text: JSON parse, validation of every field, the states, every
// model field, the single-car timing and "DataUpdate" to the hub's own callback.
void BM_R3eUpdateWithJsonParse(benchmark::State& state)
{
    R3eBench bench;
    const std::vector<std::string> texts = lapOfUpdates();
    std::size_t i = 0;
    for (auto _ : state) {
        const nlohmann::json message = nlohmann::json::parse(texts[i++ % texts.size()], nullptr, false);
        const auto result = decoders::processUpdateR3E(bench.ctx, message);
        benchmark::DoNotOptimize(result);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * texts[0].size()));
}
BENCHMARK(BM_R3eUpdateWithJsonParse);

// The decode alone, from a parsed message.
void BM_R3eUpdateDecodeOnly(benchmark::State& state)
{
    R3eBench bench;
    std::vector<nlohmann::json> messages;
    for (const auto& text : lapOfUpdates()) {
        messages.push_back(nlohmann::json::parse(text));
    }
    std::size_t i = 0;
    for (auto _ : state) {
        const auto result = decoders::processUpdateR3E(bench.ctx, messages[i++ % messages.size()]);
        benchmark::DoNotOptimize(result);
    }
}
BENCHMARK(BM_R3eUpdateDecodeOnly);

} // namespace
