#include "base/Log.h"
#include "model/NullHubServices.h"
#include "model/TelemetryHub.h"

#include <benchmark/benchmark.h>

namespace {

using namespace velkor;

// One datagram's "DataUpdate" reaching the hub's own callback and ten page callbacks.
void BM_TriggerCallbackTenCallbacks(benchmark::State& state)
{
    NullHubServices services;
    TelemetryHub hub(services, services);
    std::vector<DataCallbackHandle> pages;
    int sum = 0;
    for (int i = 0; i < 10; ++i) {
        pages.push_back(makeDataCallback([&sum](const HubEvent& e) { sum += e.telemetry()->speed; }));
        hub.addCallback(pages.back());
    }
    for (auto _ : state) {
        hub.triggerModelEvent(EVENT_DATA_UPDATE);
        benchmark::DoNotOptimize(sum);
    }
}
BENCHMARK(BM_TriggerCallbackTenCallbacks);

// A full model reset, as on an interface change: 64 fresh car records and every default.
void BM_InitTelemetry(benchmark::State& state)
{
    setLogSink([](std::string_view) {}); // measure the reset, not the console
    Telemetry telemetry;
    HubState hub;
    for (int slot = 1; slot <= MAX_PLAYERS; ++slot) {
        for (int lap = 0; lap < 10; ++lap) {
            getPlayerTiming(telemetry.player.get(slot), lap);
        }
    }
    for (auto _ : state) {
        initTelemetry(telemetry, hub);
        benchmark::DoNotOptimize(telemetry.player.get(1));
    }
    setLogSink({});
}
BENCHMARK(BM_InitTelemetry);

} // namespace
