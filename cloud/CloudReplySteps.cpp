/*
 * Turns HTTP replies into results, user messages and log lines without keeping any state. The
 * version check and the device registration share one path, and sign-in has its own because its
 * errors and its token sit in other members. Both look members up through small helpers that
 * accept a body of the wrong shape, so a malformed reply leads to a default instead of an
 * exception.
 */
#include "cloud/CloudReplySteps.h"

#include "base/Log.h"
#include "base/Units.h"

#include <ctime>

namespace velkor::cloud {

namespace {

using nlohmann::json;

const std::string NO_RESPONSE = "Failed to get a response from the VLCloud services!";
const std::string SIGN_IN_NO_RESPONSE = "Failed to get response from cloud services!";

// A missing body and one that is not JSON both give a discarded value. That is not an object, so
// `member` finds nothing in it.
json decode(const std::optional<std::string>& body)
{
    if (!body)
        return json(json::value_t::discarded);
    return json::parse(*body, nullptr, false);
}

std::string unexpected(int status)
{
    return "An unexpected error occured! (" + std::to_string(status) + ")";
}

/// The first element of `value` when it is a non-empty array.
std::optional<std::string> firstOf(const json& value)
{
    // An array holding only null gives the empty text, not nothing, so it still replaces an
    // earlier message.
    if (value.is_array() && !value.empty())
        return messageText(value.front());
    return std::nullopt;
}

/// A member of an object, or nothing.
const json* member(const json& object, const char* name)
{
    // The pointer returned points into `object`, so that value must outlive its use.
    if (!object.is_object())
        return nullptr;
    const auto it = object.find(name);
    return it == object.end() ? nullptr : &*it;
}

/// `expires_in` in whole seconds: a number, or a text that reads as one; 0 for anything else.
std::int64_t expiresIn(const json& reply)
{
    const json* value = member(reply, "expires_in");
    if (value == nullptr)
        return 0;
    double seconds = 0;
    if (value->is_number()) {
        seconds = value->get<double>();
    } else if (value->is_string()) {
        try {
            // Only the start of the text has to be a number: "3600s" gives 3600, while "soon"
            // throws and ends as 0.
            seconds = std::stod(value->get<std::string>());
        } catch (const std::exception&) {
            seconds = 0;
        }
    }
    return floorToInt(seconds);
}

/// The local date and time in the platform's full form ("%c").
std::string localDateTime(std::int64_t unixSeconds)
{
    const std::time_t t = static_cast<std::time_t>(unixSeconds);
    std::tm local{};
    // A time that cannot be converted is shown as its plain number of seconds.
    if (localtime_r(&t, &local) == nullptr)
        return std::to_string(unixSeconds);
    char text[128];
    const std::size_t n = std::strftime(text, sizeof text, "%c", &local);
    return std::string(text, n);
}

} // namespace

const char* operationName(ReplyOperation op)
{
    return op == ReplyOperation::CheckForUpdates ? "CheckForUpdates" : "ValidateDevice";
}

std::string messageText(const json& value)
{
    // Taken out directly, because `dump` would put quotation marks around the text.
    if (value.is_string())
        return value.get<std::string>();
    if (value.is_null())
        return "";
    return value.dump();
}

std::string errorReplyMessage(ReplyOperation op, const json& decoded, int status)
{
    // Only the device registration's default names the status. Each step below may overwrite the
    // message, so their order is their rank. With Message "Invalid", "Taken" under the empty name
    // and "Too short" under "model.Password", the registration reports "Too short" and the version
    // check "Taken".
    std::string message =
        op == ReplyOperation::CheckForUpdates ? "Unknown Error" : "Unknown Error (" + std::to_string(status) + ")";
    if (const json* text = member(decoded, "Message"); text != nullptr && !text->is_null())
        message = messageText(*text);
    const json* modelState = member(decoded, "ModelState");
    if (modelState == nullptr)
        return message;
    if (auto first = firstOf(*modelState))
        message = *first;
    if (const json* unnamed = member(*modelState, "")) {
        if (auto first = firstOf(*unnamed))
            message = *first;
    }
    if (op == ReplyOperation::ValidateDevice) {
        if (const json* password = member(*modelState, "model.Password")) {
            if (auto first = firstOf(*password))
                message = *first;
        }
    }
    return message;
}

ReplyResult replyResult(ReplyOperation op, const platform::HttpReply& reply)
{
    const std::string name = operationName(op);
    // On a transport error the body is used as the message unparsed, and the status appears only
    // when there is no body.
    if (reply.error)
        return {false, std::nullopt, reply.body ? *reply.body : unexpected(reply.status)};
    if (reply.body) {
        json decoded = decode(reply.body);
        if (reply.status != 200) {
            const std::string message = errorReplyMessage(op, decoded, reply.status);
            logLine("VLCloud:" + name + " Event Response: " + message);
            return {false, std::nullopt, message};
        }
        // A 200 whose body is not JSON still succeeds, just without a reply object.
        if (decoded.is_discarded())
            return {true, std::nullopt, ""};
        return {true, std::move(decoded), ""};
    }
    // Reached with whatever status when the body is absent, so even a 200 without a body fails.
    logLine("VLCloud:" + name + " Error: No Response!");
    return {false, std::nullopt, NO_RESPONSE};
}

SignInReply signInResult(const platform::HttpReply& reply, std::int64_t nowSeconds)
{
    if (reply.error || reply.status != 200) {
        const json decoded = decode(reply.body);
        std::string message;
        if (const json* description = member(decoded, "error_description"))
            message = messageText(*description);
        // Covers a description that is absent, null or empty. The status then picks the text, with
        // -1 reported as a failed connection.
        if (message.empty()) {
            if (reply.status == -1) {
                message = "Unable to connect to the VO Duvav server, please check your internet connection!";
            } else if (reply.status == 404) {
                message = "The VO Duvav server was unable to service the login request (404)!";
            } else {
                message = unexpected(reply.status);
            }
        }
        logLine("VLCloud:Authenticate Login User Response: " + message);
        return {false, message, std::nullopt};
    }
    if (!reply.body) {
        logLine("VLCloud:Authenticate Response error: No Response!");
        return {false, SIGN_IN_NO_RESPONSE, std::nullopt};
    }
    const json decoded = decode(reply.body);
    const json* token = member(decoded, "access_token");
    // The type is checked before the text is read, because `get` would throw on a token that is,
    // say, a number.
    if (token == nullptr || !token->is_string() || token->get<std::string>().empty()) {
        logLine("VLCloud:Authenticate Response error: the reply holds no access token!");
        return {false, SIGN_IN_NO_RESPONSE, std::nullopt};
    }
    const json* userName = member(decoded, "userName");
    // The expiry is only logged, and it is set 60 seconds early: at time 1000 with `expires_in`
    // 3600 the line shows the time 4540. A missing user name is logged as empty and does not fail
    // the sign-in.
    logLine("VLCloud:Authenticate successful! UserName is " + (userName ? messageText(*userName) : std::string()) +
            ", session expires at " + localDateTime(nowSeconds + expiresIn(decoded) - 60));
    return {true, "", token->get<std::string>()};
}

} // namespace velkor::cloud
