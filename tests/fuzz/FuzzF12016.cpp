// The F1 2016 dispatcher over arbitrary datagrams, with one model and decoder kept across inputs as
// the hub keeps them; the host replaces the car records on "SessionChange" as the hub does.
#include "fuzz/FuzzHost.h"

#include <cmath>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static velkor::fuzz::FuzzHost host;
    const velkor::decoders::DecodeResult result =
        host.decoder.processStructF12016(velkor::fuzz::bytesOf(data, size), host.telemetry);
    const velkor::Telemetry& t = host.telemetry;
    if (result.isUpdate && !(host.modelIsFinite() && std::isfinite(t.boostAmount))) {
        std::abort();
    }
    return 0;
}
