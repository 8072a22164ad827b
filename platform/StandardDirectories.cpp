#include "platform/StandardDirectories.h"

#include "app/model/Log.h"

#include <QCoreApplication>
#include <QDir>
#include <QStandardPaths>

namespace velkor::platform {
namespace {

std::filesystem::path ensure(const QString& dir)
{
    if (!QDir().mkpath(dir))
        logLine("[PLATFORM] cannot create directory " + dir.toStdString());
    return std::filesystem::path(dir.toStdString());
}

} // namespace

StandardDirectories::StandardDirectories()
    : documents_(ensure(QStandardPaths::writableLocation(QStandardPaths::AppDataLocation))),
      caches_(ensure(QStandardPaths::writableLocation(QStandardPaths::CacheLocation)))
{
    const QString beside = QCoreApplication::applicationDirPath() + QStringLiteral("/assets");
    resources_ =
        QDir(beside).exists() ? std::filesystem::path(beside.toStdString()) : std::filesystem::path(VELKOR_ASSETS_DIR);
}

} // namespace velkor::platform
