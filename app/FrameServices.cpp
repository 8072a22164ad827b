/*
 * Serves the screens with clipboard copies and account lookups, and runs the update check.
 * checkForUpdates sends the request, onCheckForUpdatesResponse reads three version fields through
 * versionNumber and compares them with the built-in version, and downloadLink picks the address
 * that is opened once the user agrees. A reply with a missing or unreadable field ends in a log
 * line with no alert. Addresses from the reply and from the configuration both have to pass
 * isWebAddress.
 */
#include "app/FrameServices.h"

#include "app/ConfigManager.h"
#include "app/Frame.h"
#include "base/Log.h"
#include "base/TimeTexts.h"
#include "model/Constants.h"
#include "model/SettingsKeys.h"
#include "platform/AlertService.h"
#include "platform/Clipboard.h"
#include "platform/SystemOpener.h"

#include <QUrl>

#include <array>
#include <cmath>
#include <cstdlib>

namespace velkor {

using nlohmann::json;

namespace {

// Works byte by byte and keeps the length, so a UTF-8 degree sign, two bytes long, becomes two
// dots: "21°" turns into "21..". The cast matters where char is signed, since those bytes would be
// negative there and never exceed 127.
std::string asciiOnly(const std::string& text)
{
    std::string out = text;
    for (char& c : out) {
        if (static_cast<unsigned char>(c) > 127)
            c = '.';
    }
    return out;
}

/// A whole text that is a finite number, surrounding blanks allowed.
std::optional<double> numberFromText(const std::string& text)
{
    const char* begin = text.c_str();
    char* end = nullptr;
    const double v = std::strtod(begin, &end);
    if (end == begin || !std::isfinite(v))
        return std::nullopt;
    // strtod skips leading blanks itself but stops at the first character it cannot use, so "2 "
    // gives 2 while "2b" leaves "b" and gives nothing.
    while (*end == ' ' || *end == '\t')
        ++end;
    return *end == '\0' ? std::optional<double>(v) : std::nullopt;
}

} // namespace

std::optional<double> versionNumber(const json& reply, const char* field)
{
    if (!reply.is_object())
        return std::nullopt;
    const auto it = reply.find(field);
    if (it == reply.end())
        return std::nullopt;
    if (it->is_number()) {
        const double v = it->get<double>();
        return std::isfinite(v) ? std::optional<double>(v) : std::nullopt;
    }
    if (it->is_string())
        return numberFromText(it->get<std::string>());
    return std::nullopt;
}

bool isWebAddress(const std::string& address)
{
    // StrictMode makes Qt reject malformed text instead of repairing it. Text with no scheme fails
    // the scheme test, and so do other schemes such as file or mailto.
    const QUrl url(QString::fromStdString(address), QUrl::StrictMode);
    const QString scheme = url.scheme().toLower();
    return url.isValid() && (scheme == QLatin1String("http") || scheme == QLatin1String("https")) &&
           !url.host().isEmpty();
}

void FrameServices::GLOBALFUNC_copyToClipboard(const std::string& inString)
{
    if (p_.platform.simulator) {
        logLine("\r\n" + inString);
        return;
    }
    if (p_.clipboard.setText(inString)) {
        logLine("MAIN:CopyToClipboard - no errors during copy operation");
        return;
    }
    logLine("MAIN:CopyToClipboard - An error occured copying data to the clipboard!");
    // The replacement is tried only after the original text was refused, so accents and symbols
    // are kept whenever the clipboard takes them.
    if (p_.clipboard.setText(asciiOnly(inString))) {
        logLine("MAIN:CopyToClipboard - ascii only copy to clipboard successful");
        return;
    }
    logLine("MAIN:CopyToClipboard - ascii only copy failed as well!");
    p_.alerts.showAlert("Warning", "An unexpected error occured copying data to the clipboard!", {"OK"});
}

std::optional<std::string> FrameServices::GLOBALFUNC_getLoggedInUserName()
{
    std::optional<std::string> name = p_.cloud.loggedIn();
    if (name) {
        logLine("GLOBAL:getLoggedInUserName, logged in as " + *name);
    } else {
        logLine("GLOBAL:getLoggedInUserName, not logged in!");
    }
    return name;
}

void FrameServices::GLOBALFUNC_updateDisabledPagesFromConfig()
{
    p_.frame.updateDisabledPages();
}

void FrameServices::checkForUpdates()
{
    logLine("Checking for app updates..");
    // The callback captures this, so the object has to exist until the reply arrives.
    p_.cloud.CheckForUpdates([this](bool success, const std::optional<json>& reply, const std::string& message) {
        onCheckForUpdatesResponse(success, reply, message);
    });
}

void FrameServices::onCheckForUpdatesResponse(bool success, const std::optional<json>& reply, const std::string&)
{
    if (!success)
        return;
    if (!reply || reply->is_null()) {
        logLine("[MAIN] onCheckForUpdatesResponse, no version infomation is availble for this app.");
        return;
    }
    const std::optional<double> major = versionNumber(*reply, "MajorVersion");
    const std::optional<double> minor = versionNumber(*reply, "MinorVersion");
    const std::optional<double> revision = versionNumber(*reply, "Revision");
    if (!major || !minor || !revision) {
        logLine("[MAIN] onCheckForUpdatesResponse, unexpected response format.");
        return;
    }
    const std::array<double, 3> theirs = {*major, *minor, *revision};
    const std::array<double, 3> ours = {VERSION_MAJOR, VERSION_MINOR, VERSION_REVISION};
    // Arrays compare field by field from the major number: 1.10.0 is newer than 1.9.5 because 10 >
    // 9 decides before the revision is looked at. An equal version is not newer.
    if (!(theirs > ours)) {
        logLine("No updates found");
        return;
    }
    logLine("New version available v" + numberText(*major) + "." + numberText(*minor) + "." + numberText(*revision));
    const std::string link = downloadLink(*reply);
    p_.alerts.showAlert("Upgrade", "A new version of Velkor is available, would you like to download it now?",
                        {"No", "Yes"}, [this, link](int button) {
                            // Buttons are counted from 1, so 2 is "Yes"; any other value declines.
                            if (button != 2)
                                return;
                            if (link.empty()) {
                                logLine("[MAIN] onCheckForUpdatesResponse, no download address is set");
                                return;
                            }
                            p_.opener.openUrl(link);
                        });
}

std::string FrameServices::downloadLink(const json& reply) const
{
    const auto it = reply.find("DownloadLink");
    if (it != reply.end() && it->is_string()) {
        const std::string link = it->get<std::string>();
        if (isWebAddress(link))
            return link;
        logLine("[MAIN] onCheckForUpdatesResponse, ignoring a download link that is not a web address: " + link);
    }
    const json site = p_.config.getValue(keys::MakerWebSite);
    // get<std::string>() throws on a value of another type, so is_string has to be tested first.
    if (site.is_string() && isWebAddress(site.get<std::string>()))
        return site.get<std::string>();
    return {};
}

} // namespace velkor
