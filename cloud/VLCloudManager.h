#pragma once

#include "app/CloudManager.h"
#include "app/VelkorApp.h"
#include "cloud/CloudCredentials.h"
#include "cloud/CloudWebClient.h"
#include "cloud/SessionFiles.h"
#include "cloud/SessionRecorder.h"
#include "cloud/UploadQueue.h"
#include "model/HubEvent.h"
#include "platform/HttpClient.h"
#include "platform/SecretStore.h"
#include "platform/TimeSource.h"

#include <QByteArray>

#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>

namespace velkor::cloud {

/// What the upload queue lends the account: how many sessions wait, and the work of the two timers. Until the
/// queue lands nothing waits and the timers do nothing.
struct UploadQueueHooks
{
    std::function<std::size_t()> queued = [] { return std::size_t(0); };
    std::function<void()> onIdleTimer = [] {};
    std::function<void()> onSubmitTimer = [] {};
    /// A sign-in with a callback (the user's) was started.
    std::function<void()> onUserSignIn = [] {};
};

/// The cloud account (USERMGR): signs in, keeps the bearer token, stores the credentials between runs (in the
/// keychain, see CloudCredentials) and answers whether somebody is signed in. Made once at start; it sends
/// nothing, signs nobody in and registers nothing then.
///
/// A sign-in sets the remembered e-mail and password from its arguments. Success keeps the token, stores the
/// credentials, restarts the idle timer and then calls back; failure calls back and forgets the remembered
/// credentials (the token and the stored ones stay). The app's own sign-in without callback (after an upload was
/// refused) never takes the page's slot: its result is dropped when another sign-in, the result of a sign-in with
/// callback or a logout came after it started.
class VLCloudManager : public CloudManager
{
public:
    static constexpr std::int64_t IDLE_TIMER_MS = 30000;
    static constexpr std::int64_t SUBMIT_TIMER_MS = 2000;
    /// The name the keychain files the two entries under.
    static constexpr const char* KEYCHAIN_SERVICE = "Velkor";

    /// `http`: how requests go out. `machineId`: the system's machine id (the device identifier is made from it).
    /// `secrets`: the keychain (tests: one in memory); none: the credentials last for this run only.
    VLCloudManager(const CloudDeps& deps, std::unique_ptr<platform::HttpClient> http, const QByteArray& machineId,
                   std::shared_ptr<platform::SecretStore> secrets,
                   int secretReadBoundMs = CloudCredentials::READ_BOUND_MS);
    ~VLCloudManager() override;
    VLCloudManager(const VLCloudManager&) = delete;
    VLCloudManager& operator=(const VLCloudManager&) = delete;

    std::optional<std::string> loggedIn() const override;
    void CheckForUpdates(UpdateReplyHandler handler) override;
    void authenticate(SignInHandler handler, const std::string& email, const std::string& pwd) override;
    void logout(LogoutHandler handler) override;
    StoredCredentials getUserPassword() const override { return credentials_.get(); }
    void startTelemetryMonitor() override;
    void stopTelemetryMonitor() override;
    /// Registers this device with the signed-in account (the account settings overlay); `bIsPrimaryDevice`: this
    /// device uploads race results.
    void ValidateDevice(UpdateReplyHandler handler, const std::string& deviceName, bool bIsPrimaryDevice)
    {
        web_->ValidateDevice(std::move(handler), deviceName, bIsPrimaryDevice);
    }

    /// Signs in again with the remembered credentials and no callback (an upload was refused with 401); false,
    /// and nothing sent, when no e-mail or no password is remembered. After a logout the password is the empty
    /// text, which counts as remembered.
    bool signInAgain();

    void setUploadQueueHooks(UploadQueueHooks hooks) { queue_ = std::move(hooks); }
    /// Starts the one-shot upload timer, cancelling a pending one.
    void startSubmitTimer(std::int64_t ms);
    void cancelSubmitTimer();

    bool monitoring() const { return monitoring_; }
    bool idleTimerRunning() const { return idleTimer_ != 0; }
    bool submitTimerPending() const { return submitTimer_ != 0; }
    bool credentialsInMemoryOnly() const { return credentials_.inMemoryOnly(); }
    CloudWebClient& web() { return *web_; }
    SessionRecorder& recorder() { return *recorder_; }
    UploadQueue& uploads() { return *uploads_; }
    /// The data callback the monitor registers with the hub.
    const DataCallbackHandle& dataCallback() const { return dataCallback_; }

private:
    struct Remembered
    {
        std::optional<std::string> email;
        std::optional<std::string> password;
    };
    /// A sign-in without callback on its way: its own credentials and the sign-in count when it started.
    struct Unslotted
    {
        std::string email;
        std::string password;
        std::uint64_t generation = 0;
    };

    void signedIn(const CloudWebClient::SignInOutcome& outcome);
    void succeeded(const CloudWebClient::SignInOutcome& outcome, const std::string& email, const std::string& password);
    void cancelIdleTimer();

    platform::TimeSource& time_;
    // Declared before the client, destroyed after it: replies on their way are dropped after the client has gone.
    std::unique_ptr<platform::HttpClient> http_;
    CloudCredentials credentials_;
    std::unique_ptr<CloudWebClient> web_;
    UploadQueueHooks queue_;

    std::optional<std::string> token_;
    Remembered remembered_;
    /// The password of the slot's sign-in (the slot itself holds its callback and e-mail).
    std::string slotPassword_;
    /// Counts sign-ins, results of sign-ins with callback and logouts: what came later wins over a sign-in
    /// without callback.
    std::uint64_t generation_ = 0;
    std::map<std::uint64_t, Unslotted> unslotted_;
    DataProcessor& hub_;
    std::unique_ptr<SessionFiles> files_;
    std::unique_ptr<UploadQueue> uploads_;
    std::unique_ptr<SessionRecorder> recorder_;
    DataCallbackHandle dataCallback_;
    platform::TimerId idleTimer_ = 0;
    platform::TimerId submitTimer_ = 0;
    bool monitoring_ = false;
};

} // namespace velkor::cloud
