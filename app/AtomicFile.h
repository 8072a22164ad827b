#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

#include <functional>
#include <optional>

namespace velkor {

/// One file that is only ever replaced whole: a write goes to a temporary in the same folder and is renamed over
/// the old file, so a crash or a full disk leaves either the old content or the new, never a mix. A file that its
/// owner could not decode is copied to "<name>.bad" (then "<name>.bad.2" and on, see `MaxDamagedCopies`) before the
/// first write replaces it.
class AtomicFile
{
public:
    enum class WriteResult
    {
        Written,
        OpenFailed, ///< the temporary could not be created (missing or read-only folder)
        Failed,     ///< writing, keeping the damaged copy or the final rename failed; the old file is untouched
    };

    /// How many damaged originals are kept beside the file: "<name>.bad", "<name>.bad.2" ... "<name>.bad.5". When
    /// all are taken the newest slot is replaced, so the earliest damaged originals stay longest.
    static constexpr int MaxDamagedCopies = 5;

    /// Runs after the new content is in the temporary and before it replaces the file; returning false abandons
    /// the write as a crash at that moment would. Tests use it to interrupt a write or to count writes.
    using BeforeReplace = std::function<bool(const QString& path)>;

    explicit AtomicFile(QString path, BeforeReplace beforeReplace = {});

    const QString& path() const { return path_; }

    /// The whole content, or nothing when the file cannot be opened for reading.
    std::optional<QByteArray> read() const;

    /// Records that the file on disk failed to decode: the next write first keeps it as a damaged copy.
    void markDamaged() { damaged_ = true; }
    bool isDamaged() const { return damaged_; }

    /// Replaces the file with `content`, creating missing parent folders. Every byte reaches the temporary before
    /// the rename (a short write, as on a full disk, fails the write and leaves the old file as it was). Logs
    /// nothing: `errorString()` tells why the last write failed.
    WriteResult write(QByteArrayView content);
    /// Why the last write failed; empty after a successful one.
    const QString& errorString() const { return error_; }

    /// Removes temporaries of this file ("<name>.XXXXXX" beside it) that an earlier run left behind when it was
    /// killed between writing and renaming. Returns how many were removed.
    int removeStaleTemporaries() const;

    /// Why nothing could be saved here, or nothing when a write may work: the path is a folder, or its folder is
    /// not writable (or cannot be made).
    std::optional<QString> unwritableReason() const;

    /// Where the first damaged copy of `path` is kept; `badPath(path, n)` for n >= 2 names the later ones.
    static QString badPath(const QString& path, int copy = 1);

private:
    bool keepDamagedCopy();
    WriteResult fail(WriteResult result, QString reason);

    QString path_;
    BeforeReplace beforeReplace_;
    bool damaged_ = false;
    QString error_;
};

} // namespace velkor
