// Drives every reader over arbitrary bytes in both layouts: no read may leave the datagram, and no
// real read may produce NaN or infinity.
#include "decoders/PacketReader.h"

#include <cmath>
#include <cstdlib>

using velkor::decoders::Layout;
using velkor::decoders::PacketReader;
using velkor::decoders::TextRule;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::span<const std::byte> bytes(reinterpret_cast<const std::byte*>(data), size);
    for (Layout layout : {Layout::Aligned, Layout::Packed}) {
        PacketReader r(bytes, layout, size % 2 ? TextRule::Ascii : TextRule::Raw);
        // The first byte of each step picks the next read, so the fuzzer explores read orders.
        PacketReader script(bytes, Layout::Packed);
        while (!r.overrun() && r.remaining() > 0) {
            const unsigned op = script.overrun() ? 0 : script.getUInt8();
            switch (op % 8) {
            case 0:
                if (!std::isfinite(r.getfloat())) {
                    std::abort();
                }
                break;
            case 1:
                r.getInt8();
                break;
            case 2:
                r.getUInt8();
                break;
            case 3:
                r.getInt16();
                break;
            case 4:
                r.getUInt16();
                break;
            case 5:
                r.getUInt32();
                break;
            case 6:
                if (r.getstring(op % 70).size() > size) {
                    std::abort();
                }
                break;
            default:
                r.skip(op % 5);
            }
            if (r.offset() > r.size()) {
                std::abort();
            }
        }
    }
    return 0;
}
