/*
 * Keeps the account's sign-in state and connects the web client, the upload queue and the session
 * recorder. A sign-in goes out through the web client and returns to signedIn, which decides by a
 * generation count whether the result still matters. An accepted success sets the token, stores
 * the credentials and starts the timers; the upload timer then drives the queue, whose 401 replies
 * lead back to signInAgain. Hub events reach the recorder only between startTelemetryMonitor and
 * stopTelemetryMonitor.
 */
#include "cloud/VLCloudManager.h"

#include "app/ConfigManager.h"
#include "app/DataProcessor.h"
#include "app/FrameContext.h"
#include "base/Log.h"
#include "cloud/DeviceIdentifier.h"

namespace velkor::cloud {

// Builds the parts in order of dependence: the client needs http_, the queue holds a reference to
// the files object, and the recorder is handed both files and queue. Callbacks between them
// capture this, so they see the members as they are when called.
VLCloudManager::VLCloudManager(const CloudDeps& deps, std::unique_ptr<platform::HttpClient> http,
                               const QByteArray& machineId, std::shared_ptr<platform::SecretStore> secrets,
                               int secretReadBoundMs)
    : time_(deps.app.time), http_(std::move(http)),
      credentials_(deps.app.config, std::move(secrets), secretReadBoundMs), hub_(deps.hub)
{
    // The token is supplied by a function that reads token_ at each call, so the client need not
    // be rebuilt after a sign-in or logout.
    web_ = std::make_unique<CloudWebClient>(
        CloudClientDeps{deps.app.config, *http_, deps.app.platform.name, deps.globals.platformVersion,
                        [&config = deps.app.config, machineId] { return deviceIdentifier(config, machineId); },
                        [this] { return token_; }, deps.app.wallClockSeconds});
    web_->setSignInEffects([this](const CloudWebClient::SignInOutcome& outcome) { signedIn(outcome); });

    files_ = std::make_unique<SessionFiles>(deps.app.documentsDir);
    // The queue borrows this class's timer functions, so its own requests and those of a
    // successful sign-in share one submitTimer_ and replace each other.
    uploads_ = std::make_unique<UploadQueue>(
        UploadQueueDeps{deps.app.config, time_, *files_, [this](std::int64_t ms) { startSubmitTimer(ms); },
                        [this] { cancelSubmitTimer(); }, [this] { return signInAgain(); },
                        [this](const std::string& body, std::function<void(int)> done) {
                            web_->submitLapData(body, std::move(done));
                        }});
    recorder_ = std::make_unique<SessionRecorder>(
        RecorderDeps{deps.app.config, *files_, *uploads_,
                     [&hub = deps.hub] { return std::string(interfaceCodeText(hub.currentInterface())); },
                     [this] { return web_->deviceId(); }, deps.app.wallClockSeconds});
    recorder_->loadSessionData();
    uploads_->loadPendingData();
    queue_.queued = [this] { return uploads_->size(); };
    queue_.onIdleTimer = [this] { recorder_->onIdleTimer(); };
    queue_.onSubmitTimer = [this] { uploads_->submitLapData(); };
    queue_.onUserSignIn = [this] { uploads_->userSignedIn(); };
    dataCallback_ = makeDataCallback([this](const HubEvent& event) { recorder_->onDataCallback(event); });
}

VLCloudManager::~VLCloudManager()
{
    // The hub and the time source belong to others and outlive this call, so callbacks that
    // capture this are withdrawn before the members go.
    stopTelemetryMonitor();
    cancelIdleTimer();
    if (submitTimer_ != 0)
        time_.cancel(submitTimer_);
}

std::optional<std::string> VLCloudManager::loggedIn() const
{
    // Both are needed: a failed sign-in forgets the e-mail but leaves the token, and a logout
    // drops the token but leaves the e-mail. In either case nobody counts as signed in.
    if (token_ && remembered_.email)
        return remembered_.email;
    return std::nullopt;
}

void VLCloudManager::CheckForUpdates(UpdateReplyHandler handler)
{
    web_->CheckForUpdates(std::move(handler));
}

void VLCloudManager::authenticate(SignInHandler handler, const std::string& email, const std::string& pwd)
{
    ++generation_;
    remembered_ = Remembered{email, pwd};
    // Noted before the handler is moved into the client below, after which it can no longer be
    // tested.
    const bool slotted = static_cast<bool>(handler);
    if (slotted) {
        slotPassword_ = pwd;
        if (queue_.onUserSignIn)
            queue_.onUserSignIn();
    }
    // The request id is known only once the client returns, so the result must arrive after the
    // entry is filed; signedIn ignores ids it does not find.
    const std::uint64_t request = web_->authenticate(std::move(handler), email, pwd);
    if (!slotted)
        unslotted_[request] = Unslotted{email, pwd, generation_};
}

bool VLCloudManager::signInAgain()
{
    if (!remembered_.email || !remembered_.password)
        return false;
    // Copied: the sign-in sets the remembered ones from its arguments.
    const std::string email = *remembered_.email;
    const std::string password = *remembered_.password;
    authenticate({}, email, password);
    return true;
}

// The generation count settles overlapping sign-ins. If the app's own starts at generation 5 and
// the user's then raises it to 6, the app's result finds 5 against 6 and is dropped, whether it
// succeeded or failed.
void VLCloudManager::signedIn(const CloudWebClient::SignInOutcome& outcome)
{
    if (outcome.slotted) {
        // The page's result is the latest word: a sign-in of the app's own started before it is not used.
        ++generation_;
        if (outcome.ok) {
            // The slot's own credentials: a refused sign-in of the app's own may have forgotten the remembered ones
            // while this one was on its way.
            succeeded(outcome, outcome.email, slotPassword_);
        } else {
            if (outcome.callback)
                outcome.callback(false, outcome.email, outcome.message);
            remembered_ = Remembered{};
        }
        return;
    }
    const auto it = unslotted_.find(outcome.request);
    if (it == unslotted_.end())
        return;
    // Copied because the erase destroys the map entry.
    const Unslotted own = it->second;
    unslotted_.erase(it);
    // A sign-in or logout that came after this one decides: this result neither takes over nor undoes it.
    if (own.generation != generation_) {
        logLine("VLCloud:Authenticate a later sign-in or logout came first, this result is not used");
        return;
    }
    if (outcome.ok) {
        succeeded(outcome, own.email, own.password);
    } else {
        remembered_ = Remembered{};
    }
}

void VLCloudManager::succeeded(const CloudWebClient::SignInOutcome& outcome, const std::string& email,
                               const std::string& password)
{
    // Token and credentials are set before the callback runs, so a handler that asks loggedIn
    // already gets the new e-mail.
    token_ = outcome.token;
    remembered_ = Remembered{email, password};
    credentials_.store(email, password);
    cancelIdleTimer();
    idleTimer_ = time_.start(
        IDLE_TIMER_MS,
        [this] {
            if (queue_.onIdleTimer)
                queue_.onIdleTimer();
        },
        0);
    if (outcome.callback)
        outcome.callback(true, outcome.email, "");
    // Sessions loaded at start or held back by a 401 have no timer running, and this restarts
    // them. After a 401 the oldest record is therefore sent again 2000 ms after the new sign-in
    // succeeds.
    if (queue_.queued && queue_.queued() > 0) {
        logLine("VLCloud:Authenticate pending submissions exist, starting submit timer");
        startSubmitTimer(SUBMIT_TIMER_MS);
    }
}

void VLCloudManager::startSubmitTimer(std::int64_t ms)
{
    if (submitTimer_ != 0)
        time_.cancel(submitTimer_);
    submitTimer_ = time_.start(ms, [this] {
        // Cleared before the hook runs: the hook may start a new timer, and clearing afterwards
        // would lose that timer's id.
        submitTimer_ = 0;
        if (queue_.onSubmitTimer)
            queue_.onSubmitTimer();
    });
}

void VLCloudManager::cancelSubmitTimer()
{
    if (submitTimer_ != 0)
        time_.cancel(submitTimer_);
    submitTimer_ = 0;
}

void VLCloudManager::cancelIdleTimer()
{
    if (idleTimer_ != 0)
        time_.cancel(idleTimer_);
    idleTimer_ = 0;
}

void VLCloudManager::logout(LogoutHandler handler)
{
    cancelIdleTimer();
    token_.reset();
    // Becomes empty text, not an absent value, while the e-mail stays for the store call below.
    remembered_.password = std::string();
    // A sign-in of the app's own still on its way must not sign the user back in.
    ++generation_;
    // After a failed sign-in no e-mail is remembered, and both values passed are then empty text.
    credentials_.store(remembered_.email.value_or(""), "");
    if (handler)
        handler(true, "");
}

void VLCloudManager::startTelemetryMonitor()
{
    // Repeated calls register the callback once, so a single stop undoes them.
    if (monitoring_)
        return;
    logLine("VLCloud:startTelemetryMonitor Registering data callback for vlCloud");
    hub_.core().addCallback(dataCallback_, "vlCloud");
    monitoring_ = true;
}

void VLCloudManager::stopTelemetryMonitor()
{
    if (!monitoring_)
        return;
    logLine("VLCloud:stopTelemetryMonitor Unregistering data callback for vlCloud");
    // Takes the same handle and name as the registration; the flag lets the destructor call this
    // even when monitoring never began.
    hub_.core().removeCallback(dataCallback_, "vlCloud");
    monitoring_ = false;
}

} // namespace velkor::cloud
