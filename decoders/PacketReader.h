#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

namespace velkor::decoders {

/// How a binary format places its fields: aligned formats start 32-bit values at multiples of 4 and
/// 16-bit values at even offsets; packed formats put every field right after the previous one.
enum class Layout
{
    Aligned,
    Packed,
};

/// Which rule turns a fixed character field into text.
enum class TextRule
{
    Raw,   ///< bytes pass unchanged up to the first zero (the game is expected to send UTF-8)
    Ascii, ///< like Raw, but every byte above 127 becomes one "."
};

/// Little-endian reader over one datagram with a single cursor.
///
/// Every read is bounds-checked: a read that would pass the end consumes nothing useful, returns 0
/// (or the empty text), moves the cursor to the end and marks the reader as overrun. Decoders check
/// the datagram length before they read, so an overrun means a decoder bug, never a crash.
class PacketReader
{
public:
    explicit PacketReader(std::span<const std::byte> data, Layout layout = Layout::Aligned,
                          TextRule textRule = TextRule::Raw);

    std::size_t size() const { return data_.size(); }
    /// The whole datagram, for readers that take fields by their offsets.
    std::span<const std::byte> data() const { return data_; }
    /// 0-based byte offset of the cursor from the start of the datagram.
    std::size_t offset() const { return offset_; }
    std::size_t remaining() const { return data_.size() - offset_; }
    /// True once any read or seek went past the end.
    bool overrun() const { return overrun_; }

    Layout layout() const { return layout_; }
    void setLayout(Layout layout) { layout_ = layout; }
    TextRule textRule() const { return textRule_; }
    void setTextRule(TextRule rule) { textRule_ = rule; }

    /// Moves the cursor to an absolute offset (at most the end).
    void seek(std::size_t offset);
    /// Advances the cursor by n bytes without reading them.
    void skip(std::size_t n);
    /// Aligned layout only: moves the cursor to the next multiple of 4.
    void align();
    /// Aligned layout only: moves the cursor to the next even offset.
    void align16();

    /// IEEE-754 single decoded bit by bit: exponent 0 reads as 0 and exponent 255 as a huge finite
    /// number, so no NaN or infinity ever leaves the reader.
    double getfloat();
    /// out.size() singles in a row, as many getfloat calls would read them (a reader overrun
    /// fills them with 0); one bounds check for the whole run.
    void getfloats(std::span<double> out);
    /// out.size() unsigned bytes in a row, as many getUInt8 calls would read them.
    void getUInt8s(std::span<std::uint8_t> out);
    int getInt8();
    unsigned getUInt8();
    int getInt16();
    unsigned getUInt16();
    std::uint32_t getUInt32();
    /// An n-byte character field under the text rule in force; always advances by n.
    std::string getstring(std::size_t n);

private:
    /// Returns the address of n readable bytes at the cursor and advances past them, or nullptr.
    const std::byte* take(std::size_t n);

    std::span<const std::byte> data_;
    std::size_t offset_ = 0;
    Layout layout_;
    TextRule textRule_;
    bool overrun_ = false;
};

/// Decodes four little-endian bytes as the reader's getfloat does.
inline double decodeSingle(std::uint8_t b0, std::uint8_t b1, std::uint8_t b2, std::uint8_t b3)
{
    const std::uint64_t exponent = (b3 % 128) * 2 + b2 / 128;
    if (exponent == 0) {
        return 0.0;
    }
    // sign x (1 + mantissa / 2^23) x 2^(exponent - 127), laid out directly as a double: every
    // exponent 1..255 fits a double's range, so 255 reads as a finite number, never as inf or NaN.
    const std::uint64_t mantissa = (std::uint64_t(b2 % 128) << 16) | (std::uint64_t(b1) << 8) | b0;
    const std::uint64_t sign = b3 > 127 ? 1 : 0;
    return std::bit_cast<double>((sign << 63) | ((exponent - 127 + 1023) << 52) | (mantissa << 29));
}

/// True when the bit (a power of two) is set in the two's-complement form of value.
constexpr bool hasbit(std::int64_t value, std::uint32_t bit)
{
    return (static_cast<std::uint64_t>(value) & bit) != 0;
}

/// Heading in degrees from a forward vector: (0, -1) gives 0, (1, 0) gives -90, (0, 1) gives -180.
double vector2Angle(double x, double y);

} // namespace velkor::decoders
