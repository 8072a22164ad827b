#pragma once

#include "platform/HttpClient.h"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <optional>
#include <string>

namespace velkor::cloud {

/// The two requests whose reply object goes to the caller.
enum class ReplyOperation
{
    CheckForUpdates,
    ValidateDevice,
};

/// What the version check and the device registration hand their callback: (true, the decoded reply or nothing
/// when the body is not JSON, "") or (false, nothing, a message for the user).
struct ReplyResult
{
    bool ok = false;
    std::optional<nlohmann::json> reply;
    std::string message;
};

/// What a sign-in reply comes to. `token` is set exactly when `ok` is.
struct SignInReply
{
    bool ok = false;
    std::string message;
    std::optional<std::string> token;
};

/// The operation's name in log lines ("CheckForUpdates", "ValidateDevice").
const char* operationName(ReplyOperation op);

/// The version check's and the device registration's reply as their result, with their log lines.
ReplyResult replyResult(ReplyOperation op, const platform::HttpReply& reply);

/// The message of a refused reply (`decoded`: the body as JSON, discarded when it is none): the default, then
/// `Message`, then the first of a `ModelState` array, then the first of its "" member and, for the device
/// registration, of its "model.Password" member; the last that applies wins.
std::string errorReplyMessage(ReplyOperation op, const nlohmann::json& decoded, int status);

/// The sign-in reply as its result, with its log lines. A 200 counts only when its body is an object with a
/// non-empty text `access_token`. `nowSeconds`: the Unix time the session expiry is counted from.
SignInReply signInResult(const platform::HttpReply& reply, std::int64_t nowSeconds);

/// A JSON value as message text: a text as it is, null as "", anything else in its JSON form.
std::string messageText(const nlohmann::json& value);

} // namespace velkor::cloud
