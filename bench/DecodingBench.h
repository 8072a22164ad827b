#pragma once

#include "base/Log.h"
#include "decoders/DataProcessorRawStruct.h"
#include "model/HubEvent.h"

namespace velkor::bench {

/// The raw-struct decoder with its model as the hub holds them, the log silenced while it lives.
struct DecodingBench
{
    /// Each read of the clock moves it on by `clockStep` ms; with 0 the benchmark moves `now` itself.
    explicit DecodingBench(double clockStep = 0) : step(clockStep)
    {
        setLogSink([](std::string_view) {});
        initTelemetry(telemetry, hub);
    }
    ~DecodingBench() { setLogSink({}); }
    DecodingBench(const DecodingBench&) = delete;
    DecodingBench& operator=(const DecodingBench&) = delete;

    Telemetry telemetry;
    HubState hub;
    double step;
    double now = 0;
    decoders::DataProcessorRawStruct decoder{[](std::string_view type, Telemetry& t) {
                                                 if (type == EVENT_SESSION_CHANGE) {
                                                     t.resetPlayerTelemetry();
                                                 }
                                             },
                                             [this] { return now += step; }};
};

} // namespace velkor::bench
