/*
 * Looks a file up in a list of directories and returns the first readable match. The path check
 * comes first, so a rejected path touches no directory; a root that lacks the file or cannot open
 * it passes the search on to the next.
 */
#include "analysis/mapfiles/MapFileSource.h"

#include <fstream>
#include <sstream>

namespace velkor::mapfiles {

bool isPlainRelativePath(const std::string& relativePath)
{
    if (relativePath.empty() || relativePath.front() == '/' || relativePath.find('\\') != std::string::npos ||
        relativePath.find('\0') != std::string::npos)
        return false;
    std::size_t start = 0;
    // The test is <= so that a trailing slash gives one more, empty part: "maps/" reaches start 5
    // at size 5 and is rejected.
    while (start <= relativePath.size()) {
        std::size_t end = relativePath.find('/', start);
        if (end == std::string::npos)
            end = relativePath.size();
        const std::string_view part(relativePath.data() + start, end - start);
        if (part.empty() || part == "." || part == "..")
            return false;
        start = end + 1;
    }
    return true;
}

DirectoryMapSource::DirectoryMapSource(std::vector<std::filesystem::path> roots) : roots_(std::move(roots))
{}

std::optional<std::string> DirectoryMapSource::read(const std::string& relativePath) const
{
    if (!isPlainRelativePath(relativePath))
        return std::nullopt;
    for (const auto& root : roots_) {
        const std::filesystem::path path = root / relativePath;
        std::error_code error;
        if (!std::filesystem::is_regular_file(path, error))
            continue;
        std::ifstream in(path, std::ios::binary);
        if (!in)
            continue;
        std::ostringstream content;
        content << in.rdbuf();
        if (in.bad())
            continue;
        // An empty file gives an empty string, not none.
        return std::move(content).str();
    }
    return std::nullopt;
}

} // namespace velkor::mapfiles
