/*
 * Checks that reading several values in one call gives the same values, cursor and overrun mark as
 * reading them one at a time. Two readers over the same bytes go through the same steps, one by
 * runs and one by single reads, in both layouts. The second test covers runs that do not fit,
 * where the result is all or nothing.
 */
#include "decoders/PacketReader.h"
#include "support/DatagramBuilder.h"

#include <gtest/gtest.h>

#include <array>

namespace velkor::decoders {
namespace {

// A run of singles or bytes reads exactly what the same number of single reads would.
TEST(PacketReaderRuns, MatchSingleReadsInBothLayouts)
{
    test::DatagramBuilder b(40);
    for (std::size_t i = 0; i < 40; ++i) {
        b.u8(i, std::uint8_t(i * 37 + 5));
    }
    b.raw(8, {0x00, 0x00, 0x80, 0x7F}).raw(12, {0x01, 0x00, 0x00, 0x00}); // the largest single, a subnormal
    for (Layout layout : {Layout::Aligned, Layout::Packed}) {
        // Starts 1 and 3 make the layouts differ: from 1 the aligned floats begin at 4 and the
        // packed ones at 1. The longest path ends at 33 of 40 bytes, so no overrun may be marked.
        for (std::size_t start : {0u, 1u, 3u}) {
            SCOPED_TRACE(std::to_string(start) + (layout == Layout::Packed ? " packed" : " aligned"));
            PacketReader one(b.span(), layout);
            PacketReader run(b.span(), layout);
            one.skip(start);
            run.skip(start);
            std::array<double, 6> reals{};
            run.getfloats(reals);
            for (double real : reals) {
                EXPECT_EQ(real, one.getfloat());
            }
            std::array<std::uint8_t, 5> bytes{};
            run.getUInt8s(bytes);
            for (std::uint8_t byte : bytes) {
                EXPECT_EQ(byte, one.getUInt8());
            }
            EXPECT_EQ(run.offset(), one.offset());
            EXPECT_FALSE(run.overrun());
        }
    }
}

TEST(PacketReaderRuns, RunsPastTheEndReadZeroAndMarkOverrun)
{
    // Two floats of 1.0 and one spare byte: a run of three needs 12 bytes, so even the two that
    // would fit read as 0.
    const auto bytes = test::bytesOf({0x00, 0x00, 0x80, 0x3F, 0x00, 0x00, 0x80, 0x3F, 9});
    PacketReader reals(bytes, Layout::Packed);
    std::array<double, 3> three{1, 1, 1};
    reals.getfloats(three);
    EXPECT_EQ(three, (std::array<double, 3>{0, 0, 0}));
    EXPECT_TRUE(reals.overrun());
    EXPECT_EQ(reals.offset(), bytes.size());

    PacketReader tail(bytes, Layout::Packed);
    tail.skip(8);
    std::array<std::uint8_t, 2> two{7, 7};
    tail.getUInt8s(two);
    EXPECT_EQ(two, (std::array<std::uint8_t, 2>{0, 0}));
    EXPECT_TRUE(tail.overrun());

    PacketReader exact(bytes, Layout::Packed);
    std::array<std::uint8_t, 9> all{};
    exact.getUInt8s(all);
    EXPECT_EQ(all[8], 9);
    EXPECT_FALSE(exact.overrun());
}

} // namespace
} // namespace velkor::decoders
