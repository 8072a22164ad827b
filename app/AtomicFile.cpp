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

/// The temporaries Qt makes for a file: its name, a dot and six letters or digits.
bool isTemporaryOf(const QString& candidate, const QString& name)
{
    constexpr qsizetype kRandomChars = 6;
    if (candidate.size() != name.size() + 1 + kRandomChars || !candidate.startsWith(name) ||
        candidate.at(name.size()) != QLatin1Char('.'))
        return false;
    for (qsizetype i = name.size() + 1; i < candidate.size(); ++i) {
        const QChar c = candidate.at(i);
        if (c.unicode() > 127 || !c.isLetterOrNumber())
            return false;
    }
    return true;
}

} // namespace

AtomicFile::AtomicFile(QString path, BeforeReplace beforeReplace)
    : path_(std::move(path)), beforeReplace_(std::move(beforeReplace))
{}

QString AtomicFile::badPath(const QString& path, int copy)
{
    return copy <= 1 ? path + QStringLiteral(".bad") : path + QStringLiteral(".bad.") + QString::number(copy);
}

std::optional<QByteArray> AtomicFile::read() const
{
    QFile file(path_);
    if (QFileInfo(path_).isDir() || !file.open(QIODevice::ReadOnly))
        return std::nullopt;
    return file.readAll();
}

AtomicFile::WriteResult AtomicFile::fail(WriteResult result, QString reason)
{
    error_ = std::move(reason);
    return result;
}

bool AtomicFile::keepDamagedCopy()
{
    if (!QFileInfo::exists(path_)) {
        // Gone since it was read: there is nothing left to keep.
        damaged_ = false;
        return true;
    }
    // The first free slot; with every slot taken the newest copy gives way, so the earliest originals stay.
    int slot = 1;
    while (slot < MaxDamagedCopies && QFileInfo::exists(badPath(path_, slot)))
        ++slot;
    const QString bad = badPath(path_, slot);
    if (QFileInfo::exists(bad) && !QFile::remove(bad)) {
        error_ = QStringLiteral("the damaged copy ") + bad + QStringLiteral(" cannot be replaced");
        return false;
    }
    QFile original(path_);
    if (!original.copy(bad)) {
        error_ =
            QStringLiteral("the damaged file cannot be kept as ") + bad + QStringLiteral(": ") + original.errorString();
        return false;
    }
    logLine("[FILE] Kept damaged " + path_.toStdString() + " as " + bad.toStdString());
    damaged_ = false;
    return true;
}

AtomicFile::WriteResult AtomicFile::write(QByteArrayView content)
{
    error_.clear();
    // The damaged original stays in place until it has been copied, so a failure here loses nothing.
    if (damaged_ && !keepDamagedCopy())
        return WriteResult::Failed;

    const QFileInfo info(path_);
    QDir().mkpath(info.absolutePath());

    // Unbuffered: every write reaches the temporary at once and reports what it really wrote. A buffered write
    // would report the whole size and fail only in the flush inside commit(), which Qt does not check, and an
    // empty or cut temporary would replace the file.
    QSaveFile file(path_);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        return fail(WriteResult::OpenFailed, file.errorString());
    qsizetype written = 0;
    while (written < content.size()) {
        const qint64 n = file.write(content.data() + written, content.size() - written);
        if (n <= 0)
            break;
        written += static_cast<qsizetype>(n);
    }
    if (written != content.size() || !file.flush() || file.error() != QFileDevice::NoError) {
        const QString reason = file.error() != QFileDevice::NoError
                                   ? file.errorString()
                                   : QStringLiteral("only %1 of %2 bytes written").arg(written).arg(content.size());
        file.cancelWriting();
        return fail(WriteResult::Failed, reason);
    }
    if (beforeReplace_ && !beforeReplace_(path_)) {
        file.cancelWriting();
        return fail(WriteResult::Failed, QStringLiteral("stopped before replacing the file"));
    }
    if (!file.commit())
        return fail(WriteResult::Failed, file.errorString());
    return WriteResult::Written;
}

int AtomicFile::removeStaleTemporaries() const
{
    const QFileInfo info(path_);
    const QString name = info.fileName();
    QDir folder = info.absoluteDir();
    int removed = 0;
    const QStringList candidates =
        folder.entryList({name + QStringLiteral(".??????")}, QDir::Files | QDir::Hidden | QDir::System);
    for (const QString& candidate : candidates) {
        if (!isTemporaryOf(candidate, name))
            continue;
        if (folder.remove(candidate)) {
            ++removed;
            logLine("[FILE] Removed " + folder.filePath(candidate).toStdString() + ", left by an unfinished write");
        }
    }
    return removed;
}

std::optional<QString> AtomicFile::unwritableReason() const
{
    const QFileInfo info(path_);
    if (info.isDir())
        return path_ + QStringLiteral(" is a folder");
    // The nearest folder that exists decides: the rest of the path is made by the first write.
    QString folder = info.absolutePath();
    while (!QFileInfo::exists(folder)) {
        const QString parent = QFileInfo(folder).absolutePath();
        if (parent == folder)
            break;
        folder = parent;
    }
    const QFileInfo folderInfo(folder);
    if (!folderInfo.isDir())
        return folder + QStringLiteral(" is not a folder");
    if (!folderInfo.isWritable())
        return folder + QStringLiteral(" is not writable");
    return std::nullopt;
}

} // namespace velkor
