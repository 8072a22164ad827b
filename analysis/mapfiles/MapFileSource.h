#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace velkor::mapfiles {

/// Reads files of the app's resource directory by their path relative to it.
class MapFileSource
{
public:
    virtual ~MapFileSource() = default;

    /// The whole content of the file, or none when it cannot be found or read.
    virtual std::optional<std::string> read(const std::string& relativePath) const = 0;
};

/// True when `relativePath` is a plain path below the resource directory: not empty, not absolute, no "\", no
/// empty, "." or ".." part and no NUL. Track names come from the network, so a name that would climb out of the
/// map folder must never reach the file system.
bool isPlainRelativePath(const std::string& relativePath);

/// A source over directories searched in order (tools and tests; the app reads through its asset directory).
class DirectoryMapSource : public MapFileSource
{
public:
    explicit DirectoryMapSource(std::vector<std::filesystem::path> roots);

    std::optional<std::string> read(const std::string& relativePath) const override;

private:
    std::vector<std::filesystem::path> roots_;
};

} // namespace velkor::mapfiles
