/*
 * Converts between datagrams in memory and the files that hold them, and renders datagrams for
 * display. Reading starts by loading the whole file; the bytes then become a single datagram or go
 * through the record parser, whose errors get the path put in front. Writing is the mirror image
 * of the parser: the same 4-byte header, lowest byte first, so a change to one side has to be made
 * to the other. Failures are reported through the error text of the returned list, not by
 * exceptions of its own.
 */
#include "tools/udp/DatagramFile.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iterator>

namespace velkor::tools {
namespace {

constexpr std::size_t kHeader = 4;

// Counts records from 1 for the reader, while the offset is that of the record's length header,
// counted from 0.
std::string where(std::size_t index, std::size_t offset)
{
    return "record " + std::to_string(index + 1) + " at offset " + std::to_string(offset) + ": ";
}

// Bytes from 0x80 up count as text so that UTF-8 passes; a NUL or another control character makes
// the whole span binary. An empty span counts as printable.
bool printable(std::span<const std::byte> bytes)
{
    return std::all_of(bytes.begin(), bytes.end(), [](std::byte b) {
        const auto c = std::to_integer<unsigned char>(b);
        return (c >= 0x20 && c < 0x7f) || c == '\t' || c == '\r' || c == '\n' || c >= 0x80;
    });
}

} // namespace

// Records before a faulty one stay in the list next to the error, so callers must check ok() and
// not just look for datagrams. An empty stream gives an empty list without error.
DatagramList parseDatagramStream(std::span<const std::byte> bytes)
{
    DatagramList list;
    std::size_t offset = 0;
    while (offset < bytes.size()) {
        const std::size_t left = bytes.size() - offset;
        if (left < kHeader) {
            list.error = where(list.datagrams.size(), offset) + "length header cut short";
            return list;
        }
        // Assembled byte by byte, so the result does not depend on the host's byte order: 2c 01 00
        // 00 gives 0x2c + (1 << 8) = 300.
        std::uint32_t length = 0;
        for (std::size_t i = 0; i < kHeader; ++i)
            length |= std::to_integer<std::uint32_t>(bytes[offset + i]) << (8 * i);
        if (length > kMaxDatagram) {
            list.error = where(list.datagrams.size(), offset) + "length " + std::to_string(length) + " exceeds " +
                         std::to_string(kMaxDatagram);
            return list;
        }
        // The subtraction cannot wrap, as `left` was found to be at least kHeader above. Comparing
        // this way round also avoids adding to an untrusted length.
        if (left - kHeader < length) {
            list.error = where(list.datagrams.size(), offset) + "needs " + std::to_string(length) + " bytes, " +
                         std::to_string(left - kHeader) + " left";
            return list;
        }
        const auto body = bytes.subspan(offset + kHeader, length);
        list.datagrams.emplace_back(body.begin(), body.end());
        // Moves on by at least the header, so the loop ends even with records of length 0, which
        // yield empty datagrams.
        offset += kHeader + length;
    }
    return list;
}

// The datagram should not exceed kMaxDatagram, or parseDatagramStream will refuse the record.
void appendDatagramRecord(std::vector<std::byte>& stream, std::span<const std::byte> datagram)
{
    const auto length = static_cast<std::uint32_t>(datagram.size());
    for (std::size_t i = 0; i < kHeader; ++i)
        stream.push_back(static_cast<std::byte>((length >> (8 * i)) & 0xffu));
    stream.insert(stream.end(), datagram.begin(), datagram.end());
}

DatagramList readDatagramFile(const std::string& path, DatagramFileFormat format)
{
    DatagramList list;
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        list.error = path + ": cannot be opened";
        return list;
    }
    const std::vector<char> chars{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    if (in.bad()) {
        list.error = path + ": read failed";
        return list;
    }
    const std::span<const std::byte> bytes(reinterpret_cast<const std::byte*>(chars.data()), chars.size());
    // An empty file differs by format: raw, it is one empty datagram; as a stream, it holds none.
    if (format == DatagramFileFormat::Raw) {
        if (bytes.size() > kMaxDatagram)
            list.error = path + ": " + std::to_string(bytes.size()) + " bytes exceed one datagram (" +
                         std::to_string(kMaxDatagram) + ")";
        else
            list.datagrams.emplace_back(bytes.begin(), bytes.end());
        return list;
    }
    list = parseDatagramStream(bytes);
    if (!list.ok())
        list.error = path + ": " + list.error;
    return list;
}

// Only the shown bytes decide between text and hex, so binary data beyond `limit` does not turn a
// text preview into hex. With a limit of 2, the bytes 00 ff 10 become "00 ff ...".
std::string previewDatagram(std::span<const std::byte> datagram, std::size_t limit)
{
    const auto shown = datagram.first(std::min(limit, datagram.size()));
    std::string text;
    if (printable(shown)) {
        for (std::byte b : shown) {
            const char c = static_cast<char>(b);
            text += (c == '\r' || c == '\n' || c == '\t') ? ' ' : c;
        }
    } else {
        // Room for two digits, the blank and the terminating NUL.
        char hex[4];
        for (std::byte b : shown) {
            std::snprintf(hex, sizeof hex, "%02x ", std::to_integer<unsigned>(b));
            text += hex;
        }
        if (!text.empty())
            text.pop_back();
    }
    if (shown.size() < datagram.size())
        text += " ...";
    return text;
}

} // namespace velkor::tools
