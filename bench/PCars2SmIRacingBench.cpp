#include "base/Log.h"
#include "decoders/CompanionContext.h"
#include "decoders/CompanionGames.h"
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

/// Updates of a running race, one in each sector, with a lap count that grows for 100 laps before it
/// starts again, so every update books a sector or a lap and the timing's records grow as in a race.
class LapCycle
{
public:
    LapCycle(const nlohmann::json& update, test::LapColumns at) : at_(at)
    {
        for (int sector : {1, 2, 3}) {
            nlohmann::json m = update;
            m["lap"][at.sector] = sector;
            texts_.push_back(m.dump());
            messages_.push_back(std::move(m));
        }
    }

    /// The next update: parsed from its text as the receiver hands it over, or already parsed.
    const nlohmann::json& next(bool parse)
    {
        const std::size_t k = count_ % messages_.size();
        nlohmann::json& m = parse ? (parsed_ = nlohmann::json::parse(texts_[k], nullptr, false)) : messages_[k];
        m["lap"][at_.lap] = 1 + static_cast<int>(count_ / messages_.size() % 100);
        ++count_;
        return m;
    }

private:
    test::LapColumns at_;
    std::vector<std::string> texts_;
    std::vector<nlohmann::json> messages_;
    nlohmann::json parsed_;
    std::size_t count_ = 0;
};

void runUpdates(benchmark::State& state, CompanionBench& bench, decoders::CompanionDecoder decode, LapCycle laps,
                bool parse)
{
    for (auto _ : state) {
        const auto result = decode(bench.ctx, laps.next(parse));
        benchmark::DoNotOptimize(result);
    }
}

// A full Project CARS 2 shared-memory update, from its text or already parsed: validation of every
// field and every car's entries, the states, the model, every car's position and the running order,
// the player's timing and "DataUpdate" to the hub's own callback. The argument is the car count.
void BM_PCars2SmUpdate(benchmark::State& state, bool parse)
{
    const int cars = static_cast<int>(state.range(0));
    CompanionBench bench(1);
    decoders::processInitPCARS2(bench.ctx, test::pc2Init(cars));
    runUpdates(state, bench, decoders::processUpdatePCARS2, LapCycle(test::pc2Update(cars), test::kPc2LapColumns),
               parse);
}
BENCHMARK_CAPTURE(BM_PCars2SmUpdate, WithJsonParse, true)->Arg(12)->Arg(64);
BENCHMARK_CAPTURE(BM_PCars2SmUpdate, DecodeOnly, false)->Arg(12)->Arg(64);

// A full iRacing update in a running race, from its text or already parsed.
void BM_IRacingUpdate(benchmark::State& state, bool parse)
{
    CompanionBench bench(3);
    runUpdates(state, bench, decoders::processUpdateIR, LapCycle(test::irUpdate(), test::kLapColumns), parse);
}
BENCHMARK_CAPTURE(BM_IRacingUpdate, WithJsonParse, true);
BENCHMARK_CAPTURE(BM_IRacingUpdate, DecodeOnly, false);

} // namespace
