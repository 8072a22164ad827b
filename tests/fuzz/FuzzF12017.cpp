// The F1 2017 dispatcher over arbitrary datagrams, with one model and decoder kept across inputs.
#include "FuzzHost.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static velkor::fuzz::FuzzHost host;
    const std::span<const std::byte> bytes(reinterpret_cast<const std::byte*>(data), size);
    host.checkModel(host.decoder.processStructF12017(bytes, host.telemetry));
    return 0;
}
