// The F1 2016 dispatcher over arbitrary datagrams, with one model and decoder kept across inputs as
// the hub keeps them; the host replaces the car records on "SessionChange" as the hub does.
#include "app/model/Log.h"
#include "decoders/DataProcessorRawStruct.h"

#include <cmath>
#include <cstdlib>

namespace {

using namespace velkor;

struct Host
{
    Host()
    {
        setLogSink([](std::string_view) {});
        initTelemetry(telemetry, hub);
        telemetry.setSignalFuncHandler([](int, int) {});
        decoder.setOptions(true, false, {});
        decoder.setDevelopmentSimulator(true);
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

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static Host host;
    const std::span<const std::byte> bytes(reinterpret_cast<const std::byte*>(data), size);
    const decoders::DecodeResult result = host.decoder.processStructF12016(bytes, host.telemetry);
    const Telemetry& t = host.telemetry;
    if (result.isUpdate && !(std::isfinite(t.rpm) && std::isfinite(t.lapProgress) && std::isfinite(t.boostAmount) &&
                             std::isfinite(t.orientation) && std::isfinite(t.trackLen))) {
        std::abort();
    }
    return 0;
}
