#pragma once

#include <nlohmann/json.hpp>

#include <functional>
#include <optional>
#include <string>

namespace velkor {

/// The reply handler of the version check: (success, decoded reply or nothing, error text).
using UpdateReplyHandler =
    std::function<void(bool success, const std::optional<nlohmann::json>& reply, const std::string& message)>;

/// The cloud account as the frame and the screens use it (USERMGR). Made once, right after the settings store,
/// and kept for the whole run.
class CloudManager
{
public:
    virtual ~CloudManager() = default;

    /// The e-mail address of the signed-in account; nothing while no one is signed in. Makes no request.
    virtual std::optional<std::string> loggedIn() const = 0;
    /// Asks the web service for the newest version of the app; `handler` (one slot, a later call replaces it) hears
    /// true and the decoded reply for status 200, false, nothing and an error text for everything else.
    virtual void CheckForUpdates(UpdateReplyHandler handler) = 0;
    virtual void logout() = 0;
    /// Session recording from the hub's events, while the dashboards run.
    virtual void startTelemetryMonitor() = 0;
    virtual void stopTelemetryMonitor() = 0;
};

} // namespace velkor
