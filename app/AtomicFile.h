#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

#include <functional>
#include <optional>

namespace velkor {

/// One file that is only ever replaced whole: a write goes to a temporary in the same folder and is renamed over
/// the old file, so a crash or a full disk leaves either the old content or the new, never a mix. A file that its
/// owner could not decode is copied to "<name>.bad" before the first write replaces it.
class AtomicFile
{
public:
    enum class WriteResult
    {
        Written,
        OpenFailed, ///< the temporary could not be created (missing or read-only folder)
        Failed,     ///< writing, keeping the damaged copy or the final rename failed; the old file is untouched
    };

    /// Runs after the new content is in the temporary and before it replaces the file; returning false abandons
    /// the write as a crash at that moment would. Tests use it to interrupt a write or to count writes.
    using BeforeReplace = std::function<bool(const QString& path)>;

    explicit AtomicFile(QString path, BeforeReplace beforeReplace = {});

    const QString& path() const { return path_; }

    /// The whole content, or nothing when the file cannot be opened for reading.
    std::optional<QByteArray> read() const;

    /// Records that the file on disk failed to decode: the next write first keeps it as "<name>.bad".
    void markDamaged() { damaged_ = true; }
    bool isDamaged() const { return damaged_; }

    /// Replaces the file with `content`, creating missing parent folders. Failures are logged with their reason.
    WriteResult write(QByteArrayView content);

    /// Where a damaged copy of `path` is kept.
    static QString badPath(const QString& path) { return path + QStringLiteral(".bad"); }

private:
    bool keepDamagedCopy();

    QString path_;
    BeforeReplace beforeReplace_;
    bool damaged_ = false;
};

} // namespace velkor
