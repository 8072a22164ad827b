/*
 * Runs a decoder without the hub. The constructor sets up the model and its signal handler, the f1
 * methods pass datagrams to the decoder, and the callbacks write back into events, signals and the
 * model, where tests read the results. The callbacks hold this, so a host must stay where it was
 * built and not be copied or moved.
 */
#pragma once

#include "decoders/DataProcessorRawStruct.h"

#include <string>
#include <utility>
#include <vector>

namespace velkor::test {

/// Stands in for the hub around the decoder: owns the model, records the events the decoder fires
/// and, like the hub's own first callback, replaces the car records on "SessionChange".
struct FakeHost
{
    struct Event
    {
        std::string type;
        int numLapsTimedRace;
    };

    FakeHost()
    {
        initTelemetry(telemetry, hub);
        telemetry.setSignalFuncHandler([this](int grp, int func) { signals.emplace_back(grp, func); });
    }

    decoders::DecodeResult f12016(std::span<const std::byte> datagram)
    {
        return decoder.processStructF12016(datagram, telemetry);
    }

    decoders::DecodeResult f12017(std::span<const std::byte> datagram)
    {
        return decoder.processStructF12017(datagram, telemetry);
    }

    decoders::DecodeResult f12018(std::span<const std::byte> datagram)
    {
        return decoder.processStructF12018(datagram, telemetry);
    }

    std::vector<std::string> eventTypes() const
    {
        std::vector<std::string> types;
        for (const auto& e : events) {
            types.push_back(e.type);
        }
        return types;
    }

    Telemetry telemetry;
    HubState hub;
    std::vector<Event> events;
    std::vector<std::pair<int, int>> signals;
    // The decoder's clock; it stands still until a test changes it.
    double nowMs = 0;
    decoders::DataProcessorRawStruct decoder{[this](std::string_view type, Telemetry& t) {
                                                 // The lap count is taken before the reset, so the
                                                 // event shows the model as it was when the decoder
                                                 // fired.
                                                 events.push_back({std::string(type), t.numLapsTimedRace});
                                                 if (type == "SessionChange") {
                                                     t.resetPlayerTelemetry();
                                                 }
                                             },
                                             [this] { return nowMs; }};
};

} // namespace velkor::test
