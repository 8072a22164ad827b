#pragma once

#include "platform/SystemOpener.h"

namespace velkor::platform {

/// Opens through QDesktopServices. Only web and mail addresses are handed on, so an address read from a
/// setting cannot start some other registered handler.
class QtSystemOpener : public SystemOpener
{
public:
    bool openUrl(const std::string& url) override;
    bool openFile(const std::string& path) override;
};

} // namespace velkor::platform
