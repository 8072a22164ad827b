/*
 * Builds the requests for sign-in, version check, device registration and lap upload, and brings
 * their replies back to the callers. They all go out through `send`, which adds the endpoint's
 * address and drops replies that arrive after the client has gone. Sign-in, version check and
 * registration keep their callback in a member that is read when the reply comes, so a newer
 * call's callback takes over; an upload carries its own. Signing in with the developer account
 * switches the endpoint for that request and those after it.
 */
#include "cloud/CloudWebClient.h"

#include "app/ConfigManager.h"
#include "app/FrameServices.h"
#include "base/Log.h"
#include "model/Constants.h"
#include "model/SettingsKeys.h"

#include <QByteArray>
#include <QTimer>
#include <QUrl>

namespace velkor::cloud {

namespace {

using nlohmann::json;

constexpr const char* JSON_TYPE = "application/json; charset=utf-8";
constexpr const char* FORM_TYPE = "application/x-www-form-urlencoded";

std::string settingText(const ConfigManager& config, const keys::Value& key)
{
    // A setting of another type reads as empty, so an address stored as a number is treated as not
    // set.
    const json value = config.getValue(key);
    return value.is_string() ? value.get<std::string>() : std::string();
}

/// A form value: every byte but the unreserved ones percent-encoded, so "+" arrives as itself.
std::string formValue(const std::string& text)
{
    // A bare "+" in a form body is read as a space, so "a+b" has to go out as "a%2Bb".
    return QUrl::toPercentEncoding(QString::fromStdString(text)).toStdString();
}

std::string version()
{
    return std::to_string(VERSION_MAJOR) + "." + std::to_string(VERSION_MINOR) + "." + std::to_string(VERSION_REVISION);
}

} // namespace

CloudWebClient::CloudWebClient(CloudClientDeps deps) : deps_(std::move(deps))
{}

CloudWebClient::~CloudWebClient() = default;

const std::string& CloudWebClient::deviceId()
{
    // Worked out on first use and then kept, so later requests carry the same id without asking
    // again.
    if (!deviceId_)
        deviceId_ = deps_.deviceId ? deps_.deviceId() : std::string();
    return *deviceId_;
}

std::string CloudWebClient::endpointAddress() const
{
    return settingText(deps_.config,
                       endpoint_ == Endpoint::Production ? keys::CloudServiceEndpoint : keys::CloudDevelopmentEndpoint);
}

platform::HttpRequest CloudWebClient::request(const char* method, std::string path, const char* contentType)
{
    platform::HttpRequest r;
    r.method = method;
    // Holds only the path for now; `send` puts the base address in front of it.
    r.url = std::move(path);
    r.headers = {{"Accept-Language", "en-US"}, {"Cache-Control", "no-cache"}, {"Content-Type", contentType}};
    return r;
}

std::string CloudWebClient::bearer() const
{
    // A missing and an empty token are treated alike: the header is still sent, with `NO_TOKEN` in
    // the token's place.
    const std::optional<std::string> token = deps_.token ? deps_.token() : std::nullopt;
    return std::string("Bearer ") + (token && !token->empty() ? *token : std::string(NO_TOKEN));
}

void CloudWebClient::send(const char* operation, platform::HttpRequest request, ReplyHandler handler)
{
    std::string base = endpointAddress();
    // The reply handlers capture the client itself, so they may run only while it exists. The weak
    // pointer tells them so without keeping anything alive.
    std::weak_ptr<int> alive = life_;
    if (!isWebAddress(base)) {
        const bool unset = base.empty();
        logLine(std::string(unset ? "VLCloud: no web service address set, "
                                  : "VLCloud: the web service address is not an http or https address, ") +
                operation + " not sent");
        // Posted to the event loop so that the handler does not run inside `send`, before the
        // caller has its request number, for example. With `guard_` as its context, the call is
        // dropped once the client is gone.
        QTimer::singleShot(0, &guard_, [unset, handler = std::move(handler)] {
            handler(platform::HttpReply::failure(unset ? "No web service address is set"
                                                       : "The web service address is not a web address"));
        });
        return;
    }
    // An address set with one or more slashes at its end gives the same URL as one without.
    while (!base.empty() && base.back() == '/')
        base.pop_back();
    request.url = base + request.url;
    deps_.http.send(request, [alive, handler = std::move(handler)](const platform::HttpReply& reply) {
        if (!alive.expired())
            handler(reply);
    });
}

std::uint64_t CloudWebClient::authenticate(SignInCallback callback, const std::string& email, const std::string& pwd)
{
    // Returned to the caller and also put into the outcome, so that a reply can be matched to its
    // request.
    const std::uint64_t number = ++signInRequests_;
    const bool slotted = static_cast<bool>(callback);
    // A sign-in without a callback leaves the kept callback and e-mail alone. Its reply uses the
    // e-mail it was called with and calls no one back.
    if (slotted) {
        signInCallback_ = std::move(callback);
        signInEmail_ = email;
    }
    const std::string developer = settingText(deps_.config, keys::CloudDeveloperAccount);
    // Has to come before `send`, which reads the endpoint, so that the developer's own sign-in
    // already goes to the development address. The test for an empty setting keeps an empty e-mail
    // from matching it.
    if (!developer.empty() && email == developer && endpoint_ != Endpoint::Development) {
        endpoint_ = Endpoint::Development;
        logLine("VLCloud:Authenticate developer account, using the development endpoint from now on");
    }
    platform::HttpRequest r = request("POST", TOKEN_PATH, FORM_TYPE);
    r.headers.emplace_back("X-Device", deviceId());
    r.headers.emplace_back("X-Version", version());
    r.body = "grant_type=password&username=" + formValue(email) + "&password=" + formValue(pwd);
    send("Authenticate", std::move(r), [this, number, slotted, email](const platform::HttpReply& reply) {
        signInReplied(reply, number, slotted, email);
    });
    return number;
}

void CloudWebClient::signInReplied(const platform::HttpReply& reply, std::uint64_t request, bool slotted,
                                   const std::string& email)
{
    const SignInReply result = signInResult(reply, deps_.wallClockSeconds());
    // A request made with a callback takes the e-mail and callback kept at the time of the reply.
    // If sign-in A is followed by B before A's reply arrives, that reply is reported with B's
    // e-mail to B's callback.
    SignInOutcome outcome{result.ok,
                          slotted ? signInEmail_ : email,
                          result.message,
                          result.token,
                          slotted ? signInCallback_ : SignInCallback(),
                          request,
                          slotted};
    if (signInEffects_) {
        // Run from a copy, so that the function stays alive even if the member is replaced during
        // the call. When effects are set, the callback is not called here but handed to them
        // inside the outcome.
        const SignInEffects effects = signInEffects_;
        effects(outcome);
    } else if (outcome.callback) {
        outcome.callback(outcome.ok, outcome.email, outcome.message);
    }
}

void CloudWebClient::CheckForUpdates(ReplyCallback callback)
{
    updateCallback_ = std::move(callback);
    // The two values go into the query as they are.
    const std::string path =
        std::string(VERSION_PATH) + "?appName=" + std::string(APPLICATION_NAME) + "&platform=" + deps_.platformName;
    send("CheckForUpdates", request("GET", path, JSON_TYPE),
         [this](const platform::HttpReply& reply) { replied(ReplyOperation::CheckForUpdates, reply); });
}

void CloudWebClient::ValidateDevice(ReplyCallback callback, const std::string& deviceName, bool bIsPrimaryDevice)
{
    deviceCallback_ = std::move(callback);
    platform::HttpRequest r = request("POST", VALIDATE_DEVICE_PATH, JSON_TYPE);
    r.headers.emplace_back("Authorization", bearer());
    // The `replace` handler matters for the device name: bytes that are not valid UTF-8 become
    // replacement characters, where the default would throw.
    r.body = json{{"deviceID", deviceId()},
                  {"deviceOS", deps_.platformName},
                  {"deviceOSVer", deps_.platformVersion},
                  {"deviceName", deviceName},
                  {"isPrimaryDevice", bIsPrimaryDevice}}
                 .dump(-1, ' ', false, json::error_handler_t::replace);
    send("ValidateDevice", std::move(r),
         [this](const platform::HttpReply& reply) { replied(ReplyOperation::ValidateDevice, reply); });
}

void CloudWebClient::replied(ReplyOperation op, const platform::HttpReply& reply)
{
    const ReplyResult result = replyResult(op, reply);
    // Copied: the callback may call again and replace the slot.
    const ReplyCallback callback = op == ReplyOperation::CheckForUpdates ? updateCallback_ : deviceCallback_;
    if (callback)
        callback(result.ok, result.reply, result.message);
}

void CloudWebClient::submitLapData(const std::string& body, UploadCallback callback)
{
    platform::HttpRequest r = request("POST", SAVE_LAP_DATA_PATH, JSON_TYPE);
    r.headers.emplace_back("Authorization", bearer());
    // The body goes out exactly as given, so the caller must pass finished JSON.
    r.body = body;
    // The callback travels with the request, so overlapping uploads each report to their own
    // caller. It gets only the status, and failures reach it the same way.
    send("submitLapData", std::move(r), [callback = std::move(callback)](const platform::HttpReply& reply) {
        logLine("VLCloud:submitLapData_onResponse Status: " + std::to_string(reply.status) +
                ", Response: " + reply.body.value_or(""));
        if (callback)
            callback(reply.status);
    });
}

} // namespace velkor::cloud
