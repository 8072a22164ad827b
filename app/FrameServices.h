#pragma once

#include "app/CloudManager.h"

#include <nlohmann/json.hpp>

#include <optional>
#include <string>

namespace velkor {

class ConfigManager;
class Frame;
struct PlatformInfo;

namespace platform {
class AlertService;
class Clipboard;
class SystemOpener;
} // namespace platform

/// What the frame services work with.
struct FrameServicesParts
{
    const PlatformInfo& platform;
    ConfigManager& config;
    platform::AlertService& alerts;
    platform::Clipboard& clipboard;
    platform::SystemOpener& opener;
    CloudManager& cloud;
    Frame& frame;
};

/// The frame's global services for the screens: the clipboard copy with its ASCII fallback, the signed-in
/// account's name, the recomputation of the disabled pages, and the once-a-run check for a newer version.
class FrameServices
{
public:
    explicit FrameServices(FrameServicesParts parts) : p_(parts) {}

    /// Copies `inString` to the clipboard; when the clipboard refuses it, once more with every byte above 127 as
    /// "."; when that fails too, the "Warning" alert. In the development simulator the text is only logged.
    void GLOBALFUNC_copyToClipboard(const std::string& inString);
    /// The signed-in account's e-mail address, or nothing.
    std::optional<std::string> GLOBALFUNC_getLoggedInUserName();
    /// The options overlay's OK: the disabled pages follow the new settings.
    void GLOBALFUNC_updateDisabledPagesFromConfig();

    /// Asks the cloud manager for the newest version; its reply goes to onCheckForUpdatesResponse.
    void checkForUpdates();
    /// Offers the download ("Upgrade") when the reply names a version newer than this one.
    void onCheckForUpdatesResponse(bool success, const std::optional<nlohmann::json>& reply,
                                   const std::string& message);

private:
    /// The reply's download link when it is an http or https address, else the maker's web site; "" for none.
    std::string downloadLink(const nlohmann::json& reply) const;

    FrameServicesParts p_;
};

/// A version field of the reply: a number, or a text that reads as one; nothing for anything else.
std::optional<double> versionNumber(const nlohmann::json& reply, const char* field);

/// True for an absolute http or https address with a host.
bool isWebAddress(const std::string& address);

} // namespace velkor
