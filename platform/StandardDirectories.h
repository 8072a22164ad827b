#pragma once

#include "platform/Directories.h"

namespace velkor::platform {

/// The user's data and cache locations for this application (QStandardPaths, so the application name
/// must be set first) and the assets folder: "assets" beside the executable when there is one, else the
/// source tree's. Documents and caches are created when missing.
class StandardDirectories : public FixedDirectories
{
public:
    StandardDirectories();
};

} // namespace velkor::platform
