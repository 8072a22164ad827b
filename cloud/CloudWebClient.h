#pragma once

#include "app/AppContext.h"
#include "app/CloudManager.h"
#include "cloud/CloudReplySteps.h"
#include "platform/HttpClient.h"

#include <nlohmann/json.hpp>

#include <QObject>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace velkor {
class ConfigManager;
}

namespace velkor::cloud {

/// What the web client is made with.
struct CloudClientDeps
{
    ConfigManager& config; ///< the three web settings: production, development endpoint, developer account
    platform::HttpClient& http;
    std::string platformName;    ///< "linux", "win32" ... (`platform=`, `deviceOS`)
    std::string platformVersion; ///< `deviceOSVer`
    /// Makes the device identifier of "X-Device" and `deviceID` (see deviceIdentifier); asked once, when a
    /// request first needs it, so a start that only checks for updates writes nothing.
    std::function<std::string()> deviceId;
    /// The bearer token of the signed-in account; none while nobody is signed in.
    std::function<std::optional<std::string>()> token = [] { return std::optional<std::string>(); };
    WallClock wallClockSeconds = systemWallClockSeconds;
};

/// The cloud web service's four requests: sign-in, version check, device registration and session upload. Each
/// answers later, from the event loop, through a callback. The sign-in, the version check and the device
/// registration have one callback slot each: a call puts its callback there before its request goes out, and a
/// reply goes to whatever the slot holds when it arrives, so of two overlapping calls both replies reach the later
/// callback. The client keeps no connection and retries nothing.
class CloudWebClient
{
public:
    static constexpr const char* TOKEN_PATH = "/token";
    static constexpr const char* VERSION_PATH = "/api/v1/Utils/GetVersion";
    static constexpr const char* VALIDATE_DEVICE_PATH = "/api/v1/User/ValidateDevice";
    static constexpr const char* SAVE_LAP_DATA_PATH = "/api/v1/Telemetry/SaveLapData";
    /// What follows "Bearer " while no token is held: a text the service refuses.
    static constexpr const char* NO_TOKEN = "none";

    /// (ok, e-mail of the sign-in slot, message for the user).
    using SignInCallback = SignInHandler;
    /// (ok, decoded reply or nothing, message for the user).
    using ReplyCallback = UpdateReplyHandler;
    /// The upload's HTTP status (-1: no connection).
    using UploadCallback = std::function<void(int status)>;

    /// A finished sign-in as the account sees it: the result, the e-mail and callback, the token.
    struct SignInOutcome
    {
        bool ok = false;
        std::string email; ///< the slot's e-mail when the reply arrived; a sign-in without callback: its own
        std::string message;
        std::optional<std::string> token;
        SignInCallback callback;   ///< what the slot held when the reply arrived; empty without a callback
        std::uint64_t request = 0; ///< the number authenticate gave the sign-in
        bool slotted = true;       ///< made with a callback (and so through the slot)
    };
    /// The account's part of a finished sign-in; it calls the outcome's callback itself, in its own order.
    using SignInEffects = std::function<void(const SignInOutcome& outcome)>;

    enum class Endpoint
    {
        Production,
        Development,
    };

    explicit CloudWebClient(CloudClientDeps deps);
    ~CloudWebClient();
    CloudWebClient(const CloudWebClient&) = delete;
    CloudWebClient& operator=(const CloudWebClient&) = delete;

    /// Signs in. A non-empty developer account address equal to `email` first moves the endpoint in use to the
    /// development endpoint for the rest of the run, so this very request goes there. A sign-in with a callback
    /// puts it and `email` into the slot; one without (a sign-in of the app's own) leaves the slot alone, and its
    /// reply reaches the effects alone, with its own e-mail. Returns the sign-in's number (1, 2, ...).
    std::uint64_t authenticate(SignInCallback callback, const std::string& email, const std::string& pwd);
    /// Asks for the newest version of the app on this platform.
    void CheckForUpdates(ReplyCallback callback);
    /// Registers this device with the signed-in account; `bIsPrimaryDevice`: this device uploads race results.
    void ValidateDevice(ReplyCallback callback, const std::string& deviceName, bool bIsPrimaryDevice);
    /// Uploads one session record (`body`: its JSON text, sent as it is). The reply body is logged, never parsed.
    void submitLapData(const std::string& body, UploadCallback callback);

    /// Without effects a finished sign-in just calls its callback; the account sets them to act on the outcome.
    void setSignInEffects(SignInEffects effects) { signInEffects_ = std::move(effects); }

    Endpoint endpoint() const { return endpoint_; }
    /// The base address in use ("" when its setting is empty).
    std::string endpointAddress() const;
    /// The device identifier (made on the first call).
    const std::string& deviceId();

private:
    using ReplyHandler = std::function<void(const platform::HttpReply&)>;

    /// Sends `request` (its url a path) to the endpoint in use; without a usable endpoint it fails at once, as
    /// when no connection could be made, and nothing touches the network.
    void send(const char* operation, platform::HttpRequest request, ReplyHandler handler);
    /// The headers every request carries, then `contentType`.
    static platform::HttpRequest request(const char* method, std::string path, const char* contentType);
    std::string bearer() const;

    void signInReplied(const platform::HttpReply& reply, std::uint64_t request, bool slotted, const std::string& email);
    void replied(ReplyOperation op, const platform::HttpReply& reply);

    CloudClientDeps deps_;
    std::optional<std::string> deviceId_;
    Endpoint endpoint_ = Endpoint::Production;
    SignInCallback signInCallback_;
    std::string signInEmail_;
    std::uint64_t signInRequests_ = 0;
    ReplyCallback updateCallback_;
    ReplyCallback deviceCallback_;
    SignInEffects signInEffects_;
    /// Replies find out through it whether the client still lives.
    std::shared_ptr<int> life_ = std::make_shared<int>(0);
    /// Context of the at-once failures: they die with the client.
    QObject guard_;
};

} // namespace velkor::cloud
