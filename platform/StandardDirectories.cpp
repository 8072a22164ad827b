/*
 * Works out four folder paths while constructing the base class, so the QCoreApplication object
 * must exist before a StandardDirectories is made.
 */
#include "platform/StandardDirectories.h"

#include <QCoreApplication>
#include <QDir>
#include <QStandardPaths>

namespace velkor::platform {
namespace {

std::filesystem::path location(QStandardPaths::StandardLocation which)
{
    // An empty path results when Qt can't determine the location.
    return QStandardPaths::writableLocation(which).toStdString();
}

std::filesystem::path assets()
{
    const QString beside = QCoreApplication::applicationDirPath() + QStringLiteral("/assets");
    // QDir::exists is true only for a directory, so a plain file named "assets" still selects the
    // compiled-in path.
    return QDir(beside).exists() ? std::filesystem::path(beside.toStdString())
                                 : std::filesystem::path(VELKOR_SOURCE_ASSET_DIR);
}

} // namespace

StandardDirectories::StandardDirectories()
    : FixedDirectories(location(QStandardPaths::AppDataLocation), location(QStandardPaths::CacheLocation), assets(),
                       location(QStandardPaths::PicturesLocation))
{}

} // namespace velkor::platform
