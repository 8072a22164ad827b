#pragma once

#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace velkor::tools {

/// The bytes of a whole file, read-only. A regular file is mapped into memory, so that a capture of a
/// hundred megabytes is neither copied nor cleared first; anything else (a pipe) is read to its end.
/// The bytes stay valid, at the same address, for as long as the object lives, also when it is moved.
class FileBytes
{
public:
    /// Nothing when the file cannot be opened or read, or is a folder.
    static std::optional<FileBytes> open(const std::string& path);

    FileBytes(FileBytes&& other) noexcept;
    FileBytes& operator=(FileBytes&& other) noexcept;
    FileBytes(const FileBytes&) = delete;
    FileBytes& operator=(const FileBytes&) = delete;
    ~FileBytes();

    std::span<const std::byte> bytes() const;

private:
    FileBytes() = default;
    void unmap();

    void* mapped_ = nullptr;
    std::size_t mappedSize_ = 0;
    std::vector<std::byte> read_;
};

} // namespace velkor::tools
