/*
 * Checks an address or a path, then hands it to the desktop's handler; refusals and failures are
 * logged and give false.
 */
#include "platform/QtSystemOpener.h"

#include "base/Log.h"

#include <QDesktopServices>
#include <QFileInfo>
#include <QUrl>

namespace velkor::platform {

bool QtSystemOpener::openUrl(const std::string& url)
{
    // Strict parsing rejects a malformed address instead of repairing it. One without a scheme,
    // such as "example/page", is refused below.
    const QUrl u(QString::fromStdString(url), QUrl::StrictMode);
    const QString scheme = u.scheme().toLower();
    if (!u.isValid() || !(scheme == "http" || scheme == "https" || scheme == "mailto")) {
        logLine("[PLATFORM] not opening '" + url + "': only http, https and mailto addresses are opened");
        return false;
    }
    if (!QDesktopServices::openUrl(u)) {
        logLine("[PLATFORM] the system could not open '" + url + "'");
        return false;
    }
    return true;
}

bool QtSystemOpener::openFile(const std::string& path)
{
    const QFileInfo info(QString::fromStdString(path));
    // A directory fails this test too.
    if (!info.isFile()) {
        logLine("[PLATFORM] not opening '" + path + "': no such file");
        return false;
    }
    // Made absolute, since a relative path would give a relative URL.
    if (!QDesktopServices::openUrl(QUrl::fromLocalFile(info.absoluteFilePath()))) {
        logLine("[PLATFORM] the system could not open '" + path + "'");
        return false;
    }
    return true;
}

} // namespace velkor::platform
