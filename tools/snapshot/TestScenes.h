#pragma once

#include "platform/SceneManager.h"

#include <QSizeF>

#include <string>
#include <vector>

namespace velkor::tools {

/// Registers the scenes the snapshot tool can render; returns their names.
std::vector<std::string> registerTestScenes(platform::SceneManager& scenes, const QSizeF& canvas);

} // namespace velkor::tools
