#pragma once

#include <nlohmann/json.hpp>

#include <functional>
#include <optional>
#include <string>

namespace velkor {

/// The reply handler of the version check: (success, decoded reply or nothing, error text).
using UpdateReplyHandler =
    std::function<void(bool success, const std::optional<nlohmann::json>& reply, const std::string& message)>;
/// The result of a sign-in: (signed in, the e-mail of the sign-in, a message for the user when not).
using SignInHandler = std::function<void(bool ok, const std::string& email, const std::string& message)>;
/// The result of a logout: always (true, "").
using LogoutHandler = std::function<void(bool ok, const std::string& message)>;

/// The stored e-mail and password of the cloud account, "" for each that is not stored.
struct StoredCredentials
{
    std::string email;
    std::string password;

    bool operator==(const StoredCredentials&) const = default;
};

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
    /// Signs in with the typed e-mail and password; `handler` hears the result later. Sign-ins with a handler share
    /// one slot: of two overlapping ones both results go to the later handler, with the later e-mail.
    virtual void authenticate(SignInHandler handler, const std::string& email, const std::string& pwd) = 0;
    /// Signs out: no request, the stored password emptied (the e-mail stays); `handler` hears (true, "") before
    /// logout returns.
    virtual void logout(LogoutHandler handler) = 0;
    /// The stored credentials (the login page fills its fields with them). Answers at once.
    virtual StoredCredentials getUserPassword() const = 0;
    /// Session recording from the hub's events, while the dashboards run.
    virtual void startTelemetryMonitor() = 0;
    virtual void stopTelemetryMonitor() = 0;
};

} // namespace velkor
