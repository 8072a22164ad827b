/*
 * Resolves relative asset names against an ordered list of root folders. Both lookups first pass
 * the name through isSafeName, then walk the roots and stop at the first match, so an earlier root
 * hides the same name in a later one.
 */
#include "platform/AssetDirectory.h"

#include "base/Log.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

namespace velkor::platform {

AssetDirectory::AssetDirectory(QStringList roots) : roots_(std::move(roots))
{}

AssetDirectory AssetDirectory::standard()
{
    QStringList roots;
    // applicationDirPath needs an application object; without one this root is left out.
    if (QCoreApplication::instance() != nullptr) {
        roots << QCoreApplication::applicationDirPath() + QStringLiteral("/assets");
    }
#ifdef VELKOR_BUILD_ASSET_DIR
    roots << QStringLiteral(VELKOR_BUILD_ASSET_DIR);
#endif
#ifdef VELKOR_SOURCE_ASSET_DIR
    roots << QStringLiteral(VELKOR_SOURCE_ASSET_DIR);
#endif
    return AssetDirectory(roots);
}

bool AssetDirectory::isSafeName(const QString& relative)
{
    if (relative.isEmpty() || QDir::isAbsolutePath(relative) || relative.contains(QLatin1Char('\\')))
        return false;
    // An empty part means a doubled, leading or trailing slash: "a//b" splits into "a", "", "b"
    // and is refused, as is "a/../b".
    const QStringList parts = relative.split(QLatin1Char('/'));
    return !parts.contains(QStringLiteral("..")) && !parts.contains(QString());
}

QString AssetDirectory::find(const QString& relative) const
{
    if (!isSafeName(relative)) {
        logLine("[DISPLAY] refusing asset name outside the asset directory: " + relative.toStdString());
        return {};
    }
    for (const QString& root : roots_) {
        const QFileInfo info(QDir(root).filePath(relative));
        // A folder of that name does not count, and the search goes on.
        if (info.isFile())
            return info.absoluteFilePath();
    }
    return {};
}

std::optional<QStringList> AssetDirectory::list(const QString& relative) const
{
    QString folder = relative;
    // isSafeName refuses a trailing slash, so "maps/" is cut to "maps" first. A bare "/" becomes
    // empty and is refused.
    while (folder.endsWith(QLatin1Char('/')))
        folder.chop(1);
    if (!isSafeName(folder)) {
        logLine("[DISPLAY] refusing asset folder outside the asset directory: " + relative.toStdString());
        return std::nullopt;
    }
    for (const QString& root : roots_) {
        const QDir dir(QDir(root).filePath(folder));
        if (!dir.exists())
            continue;
        // An unreadable folder ends the search; later roots are not tried.
        if (!dir.isReadable())
            return std::nullopt;
        return dir.entryList(QDir::Files, QDir::Name);
    }
    return std::nullopt;
}

} // namespace velkor::platform
