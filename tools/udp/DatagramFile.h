#pragma once

#include <cstddef>
#include <span>
#include <string>
#include <vector>

namespace velkor::tools {

using Datagram = std::vector<std::byte>;

/// The largest UDP payload over IPv4.
constexpr std::size_t kMaxDatagram = 65507;

/// Datagrams read from files, or the reason why none could be read.
struct DatagramList
{
    std::vector<Datagram> datagrams;
    std::string error;
    bool ok() const { return error.empty(); }
};

/// How a file holds its datagrams.
enum class DatagramFileFormat
{
    Raw,   ///< the whole file is one datagram
    Stream ///< records of a 32-bit little-endian length followed by that many bytes
};

/// Splits a stream of length-prefixed records; a cut or oversized record is an error naming it.
DatagramList parseDatagramStream(std::span<const std::byte> bytes);

/// Appends one datagram as a length-prefixed record.
void appendDatagramRecord(std::vector<std::byte>& stream, std::span<const std::byte> datagram);

/// Reads the datagrams of one file.
DatagramList readDatagramFile(const std::string& path, DatagramFileFormat format);

/// A one-line view of a datagram: printable text as text, anything else as hex; at most `limit` bytes shown.
std::string previewDatagram(std::span<const std::byte> datagram, std::size_t limit);

} // namespace velkor::tools
