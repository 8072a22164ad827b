// The Forza Motorsport 7 dispatcher over arbitrary datagrams, seeded from its golden datagrams.
#include "fuzz/FuzzHost.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static velkor::fuzz::FuzzHost host;
    const velkor::decoders::DecodeResult result =
        host.decoder.processStructFM7(velkor::fuzz::bytesOf(data, size), host.telemetry);
    if (result.isUpdate == false || !host.modelIsFinite()) {
        std::abort();
    }
    return 0;
}
