/*
 * Looks up and loads a map file as one string, giving none when the path is refused, not found or
 * unreadable.
 */
#include "analysis/AssetMapSource.h"

#include <QFile>

namespace velkor::analysis {

std::optional<std::string> AssetMapSource::read(const std::string& relativePath) const
{
    if (!mapfiles::isPlainRelativePath(relativePath))
        return std::nullopt;
    const QString path = assets_.find(QString::fromStdString(relativePath));
    if (path.isEmpty())
        return std::nullopt;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    // An empty file gives an empty string; an error while reading discards the partial bytes.
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError)
        return std::nullopt;
    return bytes.toStdString();
}

} // namespace velkor::analysis
