#include "app/AtomicFile.h"

#include "base/Log.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <string>
#include <utility>

namespace velkor {
namespace {

void logFailure(const char* what, const QString& path, const QString& reason)
{
    logLine(std::string("[FILE] ") + what + " " + path.toStdString() + ": " + reason.toStdString());
}

} // namespace

AtomicFile::AtomicFile(QString path, BeforeReplace beforeReplace)
    : path_(std::move(path)), beforeReplace_(std::move(beforeReplace))
{}

std::optional<QByteArray> AtomicFile::read() const
{
    QFile file(path_);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    return file.readAll();
}

bool AtomicFile::keepDamagedCopy()
{
    if (!QFileInfo::exists(path_)) {
        // Gone since it was read: there is nothing left to keep.
        damaged_ = false;
        return true;
    }
    const QString bad = badPath(path_);
    if (QFileInfo::exists(bad) && !QFile::remove(bad)) {
        logFailure("Could not replace the damaged copy", bad, QStringLiteral("it cannot be removed"));
        return false;
    }
    QFile original(path_);
    if (!original.copy(bad)) {
        logFailure("Could not keep damaged file as", bad, original.errorString());
        return false;
    }
    logLine("[FILE] Kept damaged " + path_.toStdString() + " as " + bad.toStdString());
    damaged_ = false;
    return true;
}

AtomicFile::WriteResult AtomicFile::write(QByteArrayView content)
{
    // The damaged original stays in place until it has been copied, so a failure here loses nothing.
    if (damaged_ && !keepDamagedCopy())
        return WriteResult::Failed;

    const QFileInfo info(path_);
    QDir().mkpath(info.absolutePath());

    QSaveFile file(path_);
    if (!file.open(QIODevice::WriteOnly)) {
        logFailure("Could not create a temporary for", path_, file.errorString());
        return WriteResult::OpenFailed;
    }
    if (file.write(content.data(), content.size()) != content.size()) {
        logFailure("Could not write", path_, file.errorString());
        file.cancelWriting();
        return WriteResult::Failed;
    }
    if (beforeReplace_ && !beforeReplace_(path_)) {
        logFailure("Abandoned the write of", path_, QStringLiteral("stopped before replacing the file"));
        file.cancelWriting();
        return WriteResult::Failed;
    }
    if (!file.commit()) {
        logFailure("Could not replace", path_, file.errorString());
        return WriteResult::Failed;
    }
    return WriteResult::Written;
}

} // namespace velkor
