#pragma once

#include "base/Log.h"
#include "decoders/DataProcessorRawStruct.h"
#include "model/HubEvent.h"
#include "support/ModelFinite.h"

#include <cstdlib>
#include <span>

namespace velkor::fuzz {

/// One model and decoder kept across inputs as the hub keeps them: like the hub it replaces the car
/// records on "SessionChange", and resets the model when the Project CARS 2 port selects another
/// interface. The clock moves 16 ms per datagram.
struct FuzzHost
{
    FuzzHost()
    {
        setLogSink([](std::string_view) {});
        initTelemetry(telemetry, hub);
        telemetry.setSignalFuncHandler([](int, int) {});
        decoder.setOptions(true, false, {});
        decoder.setDevelopmentSimulator(true);
        decoder.setServices({.alert = [](const std::string&, const std::string&) {},
                             .setInterface = [this](int) { initTelemetry(telemetry, hub); }});
    }

    /// True while no NaN or infinity sits anywhere in the model; any there is a decoder fault.
    bool modelIsFinite() const { return test::firstNonFiniteField(telemetry).empty(); }

    /// Stops the run when a decoded datagram left a NaN or infinity anywhere in the model.
    void checkModel(const decoders::DecodeResult& result) const
    {
        if (result.isUpdate.has_value() && !modelIsFinite()) {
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

inline std::span<const std::byte> bytesOf(const std::uint8_t* data, std::size_t size)
{
    return {reinterpret_cast<const std::byte*>(data), size};
}

} // namespace velkor::fuzz
