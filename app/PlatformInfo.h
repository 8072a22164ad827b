#pragma once

#include <string>

namespace velkor {

/// The platform the app runs on, as the frame branches on it. Tests inject a phone platform.
struct PlatformInfo
{
    std::string name = "linux"; ///< "linux", "win32", "ios", "android" ...
    bool simulator = false;     ///< the development simulator: extra diagnostics, a few shortcuts

    bool isAndroid() const { return name == "android"; }
    bool isIos() const { return name == "ios"; }
    /// Desktop systems take the window, mouse, cursor and file-export branches.
    bool isDesktop() const { return name == "win32" || name == "linux"; }
};

} // namespace velkor
