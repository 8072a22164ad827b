#pragma once

#include "analysis/mapfiles/MapFileSource.h"
#include "platform/AssetDirectory.h"

namespace velkor::analysis {

/// Map files from the app's asset directory (its roots in order; the repository's `assets/` holds the maps).
class AssetMapSource : public mapfiles::MapFileSource
{
public:
    explicit AssetMapSource(const platform::AssetDirectory& assets) : assets_(assets) {}

    std::optional<std::string> read(const std::string& relativePath) const override;

private:
    const platform::AssetDirectory& assets_;
};

} // namespace velkor::analysis
