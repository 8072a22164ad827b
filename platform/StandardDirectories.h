#pragma once

#include "platform/Directories.h"

namespace velkor::platform {

/// The user's data and cache locations for this application (QStandardPaths, so the application name
/// must be set first) and the assets folder: "assets" beside the executable when there is one, else the
/// source tree's. Documents and caches are created when missing.
class StandardDirectories : public Directories
{
public:
    StandardDirectories();

    std::filesystem::path documents() const override { return documents_; }
    std::filesystem::path caches() const override { return caches_; }
    std::filesystem::path resources() const override { return resources_; }

private:
    std::filesystem::path documents_;
    std::filesystem::path caches_;
    std::filesystem::path resources_;
};

} // namespace velkor::platform
