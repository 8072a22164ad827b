#include "tools/decode/FileBytes.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace velkor::tools {
namespace {

/// Closes the descriptor when the opening is done; the mapping does not need it.
class Descriptor
{
public:
    explicit Descriptor(const std::string& path) : fd_(::open(path.c_str(), O_RDONLY | O_CLOEXEC)) {}
    ~Descriptor()
    {
        if (fd_ >= 0) {
            ::close(fd_);
        }
    }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;

    int fd() const { return fd_; }

private:
    int fd_;
};

/// Reads what the descriptor gives until its end, in steps that grow with the data; false on an error.
bool readToEnd(int fd, std::vector<std::byte>& bytes, std::size_t expected)
{
    constexpr std::size_t kFirstStep = 1 << 16;
    bytes.resize(expected > 0 ? expected + 1 : kFirstStep);
    std::size_t used = 0;
    for (;;) {
        if (used == bytes.size()) {
            bytes.resize(bytes.size() * 2);
        }
        const ssize_t got = ::read(fd, bytes.data() + used, bytes.size() - used);
        if (got < 0 && errno == EINTR) {
            continue;
        }
        if (got < 0) {
            return false;
        }
        if (got == 0) {
            bytes.resize(used);
            return true;
        }
        used += static_cast<std::size_t>(got);
    }
}

} // namespace

std::optional<FileBytes> FileBytes::open(const std::string& path)
{
    const Descriptor file(path);
    struct stat info = {};
    if (file.fd() < 0 || ::fstat(file.fd(), &info) != 0 || S_ISDIR(info.st_mode)) {
        return std::nullopt;
    }
    FileBytes result;
    const auto size = static_cast<std::size_t>(info.st_size);
    if (S_ISREG(info.st_mode) && size > 0) {
        int flags = MAP_PRIVATE;
#ifdef MAP_POPULATE
        flags |= MAP_POPULATE; // the whole capture is read once, front to back
#endif
        void* mapped = ::mmap(nullptr, size, PROT_READ, flags, file.fd(), 0);
        if (mapped != MAP_FAILED) {
            result.mapped_ = mapped;
            result.mappedSize_ = size;
            return result;
        }
    }
    // A pipe, an empty file, or a file the system would not map.
    if (!readToEnd(file.fd(), result.read_, S_ISREG(info.st_mode) ? size : 0)) {
        return std::nullopt;
    }
    return result;
}

FileBytes::FileBytes(FileBytes&& other) noexcept
    : mapped_(std::exchange(other.mapped_, nullptr)), mappedSize_(std::exchange(other.mappedSize_, 0)),
      read_(std::move(other.read_))
{}

FileBytes& FileBytes::operator=(FileBytes&& other) noexcept
{
    if (this != &other) {
        unmap();
        mapped_ = std::exchange(other.mapped_, nullptr);
        mappedSize_ = std::exchange(other.mappedSize_, 0);
        read_ = std::move(other.read_);
    }
    return *this;
}

FileBytes::~FileBytes()
{
    unmap();
}

void FileBytes::unmap()
{
    if (mapped_ != nullptr) {
        ::munmap(mapped_, mappedSize_);
        mapped_ = nullptr;
        mappedSize_ = 0;
    }
}

std::span<const std::byte> FileBytes::bytes() const
{
    if (mapped_ != nullptr) {
        return {static_cast<const std::byte*>(mapped_), mappedSize_};
    }
    return read_;
}

} // namespace velkor::tools
