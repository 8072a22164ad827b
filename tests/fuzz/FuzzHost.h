#pragma once

#include "app/model/HubEvent.h"
#include "app/model/Log.h"
#include "decoders/DataProcessorRawStruct.h"
#include "support/ModelFinite.h"

#include <cstdlib>

namespace velkor::fuzz {

/// One model and decoder kept across inputs as the hub keeps them; like the hub it replaces the car
/// records on "SessionChange". The clock moves 16 ms per datagram.
struct FuzzHost
{
    FuzzHost()
    {
        setLogSink([](std::string_view) {});
        initTelemetry(telemetry, hub);
        telemetry.setSignalFuncHandler([](int, int) {});
        decoder.setOptions(true, false, {});
        decoder.setDevelopmentSimulator(true);
    }

    /// Stops the run when a decoded datagram left a NaN or infinity anywhere in the model.
    void checkModel(const decoders::DecodeResult& result) const
    {
        if (result.isUpdate.has_value() && !test::firstNonFiniteField(telemetry).empty()) {
            std::abort();
        }
    }

    Telemetry telemetry;
    HubState hub;
    double now = 0;
    decoders::DataProcessorRawStruct decoder{[](std::string_view type, Telemetry& t) {
                                                 if (type == EVENT_SESSION_CHANGE) {
                                                     t.resetPlayerTelemetry();
                                                 }
                                             },
                                             [this] { return now += 16; }};
};

} // namespace velkor::fuzz
