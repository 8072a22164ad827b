/*
 * Fills a zeroed buffer of fixed size with values at absolute offsets. The wider writers split
 * their value and go down through the narrower ones to u8, low part first, so the result does not
 * depend on the host's byte order. As every write ends in u8, its at() covers them all: an offset
 * past the end throws std::out_of_range and the buffer never grows.
 */
#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <span>
#include <string_view>
#include <vector>

namespace velkor::test {

/// Builds a little-endian datagram byte by byte at given offsets, for synthetic game packets.
class DatagramBuilder
{
public:
    explicit DatagramBuilder(std::size_t size) : bytes_(size) {}

    DatagramBuilder& u8(std::size_t offset, std::uint8_t v)
    {
        bytes_.at(offset) = std::byte{v};
        return *this;
    }
    DatagramBuilder& u16(std::size_t offset, std::uint16_t v)
    {
        u8(offset, std::uint8_t(v));
        // For 0x1234 the byte 0x34 lands at offset and 0x12 at offset + 1.
        return u8(offset + 1, std::uint8_t(v >> 8));
    }
    DatagramBuilder& u32(std::size_t offset, std::uint32_t v)
    {
        u16(offset, std::uint16_t(v));
        return u16(offset + 2, std::uint16_t(v >> 16));
    }
    DatagramBuilder& f32(std::size_t offset, float v) { return u32(offset, std::bit_cast<std::uint32_t>(v)); }
    DatagramBuilder& text(std::size_t offset, std::string_view s)
    {
        for (std::size_t i = 0; i < s.size(); ++i) {
            u8(offset + i, std::uint8_t(s[i]));
        }
        return *this;
    }
    DatagramBuilder& raw(std::size_t offset, std::initializer_list<std::uint8_t> bs)
    {
        for (std::uint8_t b : bs) {
            u8(offset++, b);
        }
        return *this;
    }

    const std::vector<std::byte>& bytes() const { return bytes_; }
    // Views the builder's own storage, so it must not outlive the builder.
    std::span<const std::byte> span() const { return bytes_; }

private:
    std::vector<std::byte> bytes_;
};

/// Bytes from a list of numbers, for short hand-written inputs.
inline std::vector<std::byte> bytesOf(std::initializer_list<std::uint8_t> bs)
{
    std::vector<std::byte> out;
    for (std::uint8_t b : bs) {
        out.push_back(std::byte{b});
    }
    return out;
}

} // namespace velkor::test
