/*
 * Reads fixed-width little-endian fields from one datagram by moving a single cursor. The getters
 * for wider numbers first align the cursor if the layout asks for it, then the bytes come from
 * take, which holds the final bounds check. A failed check latches the overrun mark and parks the
 * cursor at the end, so later getters yield zeros or empty text, even after a seek back.
 */
#include "decoders/PacketReader.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <numbers>

namespace velkor::decoders {

PacketReader::PacketReader(std::span<const std::byte> data, Layout layout, TextRule textRule)
    : data_(data), layout_(layout), textRule_(textRule)
{}

void PacketReader::seek(std::size_t offset)
{
    // An offset equal to the size is allowed: it is the end position, where nothing is left to
    // read.
    if (offset > data_.size()) {
        overrun_ = true;
        offset = data_.size();
    }
    offset_ = offset;
}

void PacketReader::skip(std::size_t n)
{
    if (n > remaining()) {
        seek(data_.size() + 1);
        return;
    }
    offset_ += n;
}

void PacketReader::align()
{
    // Alignment counts from the start of the datagram: offset 5 skips 3 bytes to reach 8.
    if (layout_ == Layout::Aligned && offset_ % 4 != 0) {
        skip(4 - offset_ % 4);
    }
}

void PacketReader::align16()
{
    if (layout_ == Layout::Aligned && offset_ % 2 != 0) {
        skip(1);
    }
}

const std::byte* PacketReader::take(std::size_t n)
{
    if (overrun_ || n > remaining()) {
        overrun_ = true;
        offset_ = data_.size();
        return nullptr;
    }
    const std::byte* p = data_.data() + offset_;
    offset_ += n;
    return p;
}

namespace {

std::uint8_t u8(const std::byte* p, std::size_t i)
{
    return std::to_integer<std::uint8_t>(p[i]);
}

} // namespace

double PacketReader::getfloat()
{
    align();
    const std::byte* p = take(4);
    return p ? decodeSingle(u8(p, 0), u8(p, 1), u8(p, 2), u8(p, 3)) : 0.0;
}

void PacketReader::getfloats(std::span<double> out)
{
    align();
    // Dividing remaining() instead of multiplying the count first avoids overflow for huge spans.
    // The other branch asks for one byte too many so that take fails and marks the overrun.
    const std::byte* p = out.size() <= remaining() / 4 ? take(4 * out.size()) : take(remaining() + 1);
    if (!p) {
        std::fill(out.begin(), out.end(), 0.0);
        return;
    }
    for (std::size_t i = 0; i < out.size(); ++i, p += 4) {
        out[i] = decodeSingle(u8(p, 0), u8(p, 1), u8(p, 2), u8(p, 3));
    }
}

void PacketReader::getUInt8s(std::span<std::uint8_t> out)
{
    const std::byte* p = out.size() <= remaining() ? take(out.size()) : take(remaining() + 1);
    if (!p) {
        std::fill(out.begin(), out.end(), std::uint8_t{0});
        return;
    }
    for (std::size_t i = 0; i < out.size(); ++i) {
        out[i] = u8(p, i);
    }
}

int PacketReader::getInt8()
{
    const std::byte* p = take(1);
    return p ? static_cast<int>(static_cast<std::int8_t>(u8(p, 0))) : 0;
}

unsigned PacketReader::getUInt8()
{
    const std::byte* p = take(1);
    return p ? u8(p, 0) : 0u;
}

int PacketReader::getInt16()
{
    align16();
    const std::byte* p = take(2);
    return p ? static_cast<int>(static_cast<std::int16_t>(u8(p, 0) | (u8(p, 1) << 8))) : 0;
}

unsigned PacketReader::getUInt16()
{
    align16();
    const std::byte* p = take(2);
    return p ? static_cast<unsigned>(u8(p, 0) | (u8(p, 1) << 8)) : 0u;
}

std::uint32_t PacketReader::getUInt32()
{
    align();
    const std::byte* p = take(4);
    if (!p) {
        return 0;
    }
    // The bytes are widened before shifting, since a promoted int could not hold a top byte above
    // 127 shifted by 24.
    return std::uint32_t(u8(p, 0)) | (std::uint32_t(u8(p, 1)) << 8) | (std::uint32_t(u8(p, 2)) << 16) |
           (std::uint32_t(u8(p, 3)) << 24);
}

std::string PacketReader::getstring(std::size_t n)
{
    // The whole field is taken before the scan, so stopping at a zero byte still leaves the cursor
    // at the field's end.
    const std::byte* p = take(n);
    std::string text;
    if (!p) {
        return text;
    }
    for (std::size_t i = 0; i < n; ++i) {
        const std::uint8_t c = u8(p, i);
        if (c == 0) {
            break;
        }
        text.push_back(textRule_ == TextRule::Ascii && c > 127 ? '.' : static_cast<char>(c));
    }
    return text;
}

double vector2Angle(double x, double y)
{
    // The result is not wrapped: (-1, 0) gives -270, not 90.
    return -(std::atan2(y, x) * 180.0 / std::numbers::pi + 90.0);
}

} // namespace velkor::decoders
