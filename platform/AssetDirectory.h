#pragma once

#include <QString>
#include <QStringList>

#include <optional>

namespace velkor::platform {

/// Finds the app's asset files (images, sounds, fonts, track maps) by their path relative to the asset
/// directory. Several roots are searched in order, so generated artwork and files kept in the repository
/// can live apart.
class AssetDirectory
{
public:
    explicit AssetDirectory(QStringList roots = {});

    /// The usual roots: "assets" beside the executable, then the build's generated assets, then the
    /// repository's assets folder.
    static AssetDirectory standard();

    const QStringList& roots() const { return roots_; }

    /// The absolute path of an existing asset file, or an empty string. Names that are absolute or climb
    /// out of the asset directory ("..") are refused with a log line.
    QString find(const QString& relative) const;

    /// The names of the files in the folder `relative` (a trailing "/" is allowed) of the first root that holds
    /// it, in name order; none when no root holds it, it cannot be read or the name is not a plain path inside
    /// the asset directory.
    std::optional<QStringList> list(const QString& relative) const;

    /// True when `relative` is a plain path inside the asset directory.
    static bool isSafeName(const QString& relative);

private:
    QStringList roots_;
};

} // namespace velkor::platform
