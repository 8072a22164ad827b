// iRacing's companion decoders over mutated messages (CompanionFuzz.h).
#include "fuzz/CompanionFuzz.h"

// Hands libFuzzer's two hooks to shared companion helpers; only the decoding call is told which
// game it serves.
extern "C" std::size_t LLVMFuzzerCustomMutator(std::uint8_t* data, std::size_t size, std::size_t maxSize,
                                               unsigned int seed)
{
    // The new size must stay within maxSize, the room libFuzzer gives data.
    return velkor::fuzz::mutateCompanionMessages(data, size, maxSize, seed);
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    return velkor::fuzz::decodeCompanionMessages(velkor::INTERFACE_IR, data, size);
}
