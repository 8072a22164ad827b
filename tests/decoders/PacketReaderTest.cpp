/*
 * Pins down how the reader turns raw datagram bytes into numbers and text, and how `wholeField`
 * narrows a double to an integer. Most tests build a small buffer, read it through a
 * `PacketReader` and compare both the value and the cursor, because a wrong cursor would shift
 * every field that follows. Reads never fail loudly: past the end they return zero or empty text
 * and leave a mark that the caller has to query with `overrun`.
 */
#include "decoders/PacketReader.h"
#include "decoders/WholeField.h"
#include "support/DatagramBuilder.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace velkor::decoders {
namespace {

using test::bytesOf;

struct FloatCase
{
    // Refers to an array that lives as long as the `cases` variable initialised with it. A case
    // copied out of that scope would dangle.
    std::initializer_list<std::uint8_t> bytes;
    double expected;
};

TEST(PacketReader, GetfloatDecodesBitsByHandWithoutNanOrInfinity)
{
    // The bytes run from lowest to highest: 00 00 20 41 is 0x41200000, exponent 130 and fraction
    // 0.25, so 1.25 * 2^3 = 10. Exponent 255 is treated like the others, which turns the infinity
    // pattern into 2^128 and this NaN pattern into -1.5 * 2^128. Exponent 0 gives 0.
    const FloatCase cases[] = {
        {{0x00, 0x00, 0x80, 0x3F}, 1.0},
        {{0x00, 0x00, 0x80, 0xBF}, -1.0},
        {{0x00, 0x00, 0x20, 0x41}, 10.0},
        {{0x01, 0x00, 0x00, 0x00}, 0.0},                    // subnormal
        {{0x01, 0x00, 0x00, 0x80}, 0.0},                    // negative subnormal
        {{0x00, 0x00, 0x80, 0x7F}, 3.402823669209385e38},   // +infinity pattern
        {{0x00, 0x00, 0xC0, 0xFF}, -5.104235503814077e38},  // NaN pattern
        {{0xFF, 0xFF, 0xFF, 0x7F}, 6.805646932770577e38},   // largest exponent-255 pattern
        {{0x00, 0x00, 0x80, 0x00}, 1.1754943508222875e-38}, // smallest normal
    };
    for (const auto& c : cases) {
        auto data = bytesOf(c.bytes);
        PacketReader r(data);
        const double v = r.getfloat();
        EXPECT_TRUE(std::isfinite(v));
        EXPECT_DOUBLE_EQ(v, c.expected);
        EXPECT_EQ(r.offset(), 4u);
        EXPECT_FALSE(r.overrun());
    }
}

TEST(PacketReader, GetfloatMatchesTheMachineForNormalValues)
{
    for (float f : {0.37f, -273.15f, 812.4f, 1e-30f, -3.0e38f, 123456.789f}) {
        test::DatagramBuilder b(4);
        b.f32(0, f);
        PacketReader r(b.span());
        // Widening a float to double is exact, so the comparison needs no tolerance.
        EXPECT_EQ(r.getfloat(), double(f));
    }
}

TEST(PacketReader, IntegersAreLittleEndianAndSigned)
{
    // After the first four bytes the single bytes sit at 4 and 5, the 16-bit value at 6 and the
    // 32-bit value at 8. Each offset is a multiple of its width, so alignment plays no part here.
    auto data = bytesOf({0xFF, 0xFF, 0xFF, 0xFF, 0x80, 0x7F, 0x34, 0x12, 0x78, 0x56, 0x34, 0x12});
    PacketReader r(data);
    EXPECT_EQ(r.getInt16(), -1);
    r.seek(0);
    EXPECT_EQ(r.getUInt16(), 65535u);
    EXPECT_EQ(r.getUInt16(), 65535u);
    EXPECT_EQ(r.getInt8(), -128);
    EXPECT_EQ(r.getUInt8(), 0x7Fu);
    EXPECT_EQ(r.getUInt16(), 0x1234u);
    EXPECT_EQ(r.getUInt32(), 0x12345678u);
    r.seek(0);
    EXPECT_EQ(r.getUInt32(), 4294967295u);
}

struct AlignCase
{
    Layout layout;
    std::size_t start;
    int width; // 4 for getfloat, 2 for getUInt16, 1 for getUInt8, 0 for getstring(3)
    std::size_t firstByte;
    std::size_t after;
};

TEST(PacketReader, AlignmentMovesTheCursorOnlyInAlignedLayouts)
{
    // An aligned read first rounds the cursor up to a multiple of its width: a four-byte read from
    // 5 starts at 8 and ends at 12, while a packed one covers 5 to 9. Single bytes and text start
    // where the cursor stands in either layout.
    const AlignCase cases[] = {
        {Layout::Aligned, 5, 4, 8, 12}, {Layout::Packed, 5, 4, 5, 9},  {Layout::Aligned, 3, 2, 4, 6},
        {Layout::Packed, 3, 2, 3, 5},   {Layout::Aligned, 3, 1, 3, 4}, {Layout::Aligned, 3, 0, 3, 6},
        {Layout::Aligned, 8, 4, 8, 12}, {Layout::Aligned, 6, 2, 6, 8},
    };
    for (const auto& c : cases) {
        // Each byte holds its own offset, so the value read tells where the read started.
        test::DatagramBuilder b(16);
        for (std::uint8_t i = 0; i < 16; ++i) {
            b.u8(i, i);
        }
        PacketReader r(b.span(), c.layout);
        r.seek(c.start);
        std::size_t first = 0;
        switch (c.width) {
        case 4:
            // The lowest byte of a little-endian value comes from the lowest address, so the mask
            // leaves the offset at which the read began.
            first = r.getUInt32() & 0xFF;
            break;
        case 2:
            first = r.getUInt16() & 0xFF;
            break;
        case 1:
            first = r.getUInt8();
            break;
        default:
            // Text stops at a zero byte, so this works only because the field starts at 3; from
            // offset 0 the string would be empty and `at` would throw.
            first = std::uint8_t(r.getstring(3).at(0));
        }
        EXPECT_EQ(first, c.firstByte) << "start " << c.start << " width " << c.width;
        EXPECT_EQ(r.offset(), c.after) << "start " << c.start << " width " << c.width;
    }
}

struct TextCase
{
    TextRule rule;
    std::initializer_list<std::uint8_t> bytes;
    std::string expected;
};

TEST(PacketReader, TextFieldsStopAtZeroAndAlwaysAdvanceByTheirWidth)
{
    // Raw text keeps its bytes as sent. The Ascii rule puts one dot for each byte from 0x80 up, so
    // a two-byte UTF-8 character becomes two dots.
    const TextCase cases[] = {
        {TextRule::Raw, {0x41, 0x42, 0x00, 0x43}, "AB"},
        {TextRule::Raw, {0x41, 0x42, 0x43, 0x44}, "ABCD"},
        {TextRule::Raw, {0x00, 0x41, 0x42, 0x43}, ""},
        {TextRule::Raw, {0x41, 0xC3, 0xA4, 0x00}, "A\xC3\xA4"},
        {TextRule::Ascii, {0x41, 0xC3, 0xA4, 0x42, 0x00, 0x00}, "A..B"},
        {TextRule::Ascii, {0x41, 0x42, 0xC3, 0x00}, "AB."},
        {TextRule::Ascii, {0x80, 0x81, 0xFE, 0xFF, 0xC3, 0xA4}, "......"},
        {TextRule::Ascii, {0x00, 0xC3}, ""},
    };
    for (const auto& c : cases) {
        auto data = bytesOf(c.bytes);
        PacketReader r(data, Layout::Aligned, c.rule);
        EXPECT_EQ(r.getstring(data.size()), c.expected);
        EXPECT_EQ(r.offset(), data.size());
    }
}

TEST(PacketReader, ReadsPastTheEndReturnZeroAndMarkOverrun)
{
    auto data = bytesOf({0x00, 0x00, 0x80, 0x3F, 0x01, 0x02});
    PacketReader r(data);
    EXPECT_EQ(r.getfloat(), 1.0);
    // The second float would need bytes 4 to 8 and only 6 exist. No partial value is built, and
    // the cursor goes to the end, so the reads after it yield nothing either.
    EXPECT_EQ(r.getfloat(), 0.0); // aligned: skips to 8, past the end
    EXPECT_TRUE(r.overrun());
    EXPECT_EQ(r.offset(), data.size());
    EXPECT_EQ(r.getUInt8(), 0u);
    EXPECT_EQ(r.getstring(3), "");

    PacketReader packed(data, Layout::Packed);
    packed.seek(4);
    // Ending exactly at the last byte is no overrun; the mark comes with the next read.
    EXPECT_EQ(packed.getUInt16(), 0x0201u);
    EXPECT_FALSE(packed.overrun());
    EXPECT_EQ(packed.getUInt8(), 0u);
    EXPECT_TRUE(packed.overrun());

    PacketReader empty(std::span<const std::byte>{});
    EXPECT_EQ(empty.getUInt32(), 0u);
    EXPECT_TRUE(empty.overrun());
    PacketReader skipper(data);
    skipper.skip(7);
    EXPECT_TRUE(skipper.overrun());
    EXPECT_EQ(skipper.offset(), data.size());
}

TEST(PacketReader, BitTestAndHeading)
{
    // The second argument is a mask, not a bit number: 5 is binary 101, so mask 4 is set and mask
    // 2 is not.
    EXPECT_TRUE(hasbit(5, 4));
    EXPECT_FALSE(hasbit(5, 2));
    EXPECT_TRUE(hasbit(-1, 32768));
    EXPECT_FALSE(hasbit(-2, 1));
    EXPECT_NEAR(vector2Angle(0, -1), 0.0, 1e-12);
    EXPECT_NEAR(vector2Angle(1, 0), -90.0, 1e-12);
    EXPECT_NEAR(vector2Angle(0, 1), -180.0, 1e-12);
}

TEST(WholeField, RefusesNanInfinityAndOutOfRange)
{
    constexpr double inf = std::numeric_limits<double>::infinity();
    // The value is rounded down first and checked against the range afterwards. So 1e9 + 0.5
    // becomes 1e9 and passes, while -1e9 - 0.5 becomes -1000000001 and is refused.
    EXPECT_EQ(wholeField(-37.2), -38);
    EXPECT_EQ(wholeField(2.999), 2);
    EXPECT_EQ(wholeField(-0.0), 0);
    EXPECT_EQ(wholeField(1e9 + 0.5), 1'000'000'000);
    EXPECT_FALSE(wholeField(1e9 + 1.0));
    EXPECT_FALSE(wholeField(-1e9 - 0.5));
    EXPECT_FALSE(wholeField(std::nan("")));
    EXPECT_FALSE(wholeField(inf));
    EXPECT_FALSE(wholeField(-inf));
    // This is what `getfloat` returns for the infinity pattern. It is finite, so only the range
    // check can stop it.
    EXPECT_FALSE(wholeField(3.402823669209385e38));
    EXPECT_EQ(wholeField(64.5, 1, 64), 64);
    EXPECT_FALSE(wholeField(0.99, 1, 64));
    EXPECT_FALSE(wholeField(65.0, 1, 64));
}

} // namespace
} // namespace velkor::decoders
