#pragma once

// The decoder with one model kept across inputs, as the hub keeps them: the host replaces the car
// records on "SessionChange" and resets the model when the Project CARS 2 port selects another interface.
#include "app/model/Log.h"
#include "decoders/DataProcessorRawStruct.h"

#include <cmath>

namespace velkor::fuzz {

struct Host
{
    Host()
    {
        setLogSink([](std::string_view) {});
        initTelemetry(telemetry, hub);
        telemetry.setSignalFuncHandler([](int, int) {});
        decoder.setOptions(true, false, {});
        decoder.setDevelopmentSimulator(true);
        decoder.setServices({.alert = [](const std::string&, const std::string&) {},
                             .setInterface = [this](int) { initTelemetry(telemetry, hub); }});
    }

    /// The reals the pages divide or draw with; any NaN or infinity there is a decoder fault.
    bool modelIsFinite() const
    {
        const Telemetry& t = telemetry;
        for (double v : {t.rpm, t.maxRPM, t.lapProgress, t.trackLen, t.orientation, t.fuelLevel, t.fuelCap, t.hp,
                         t.shiftIndicator, t.gForceLat, t.gForceLong, t.steering, t.throttle, t.timeLeft}) {
            if (!std::isfinite(v)) {
                return false;
            }
        }
        for (int slot = 1; slot <= MAX_PLAYERS; ++slot) {
            const PlayerRecord& car = *t.player.get(slot);
            for (double v : {car.x, car.z, car.lapDist, car.deltaAhead, car.deltaLeader, car.bestLapTime}) {
                if (!std::isfinite(v)) {
                    return false;
                }
            }
        }
        return true;
    }

    Telemetry telemetry;
    HubState hub;
    double now = 0;
    decoders::DataProcessorRawStruct decoder{[](std::string_view type, Telemetry& t) {
                                                 if (type == "SessionChange") {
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
