// Listing a folder of the asset directory: the first root holding it, in name order, files only.

#include "platform/AssetDirectory.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace velkor::platform {
namespace {

void touch(const QTemporaryDir& root, const QString& relative)
{
    // Opening a file for writing does not create its folders, so they are made first.
    QDir().mkpath(QFileInfo(root.filePath(relative)).path());
    QFile file(root.filePath(relative));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
}

TEST(AssetDirectoryTest, ListsTheFirstRootHoldingTheFolderInNameOrder)
{
    // This root comes first in the search but lacks the folder, so the lookup has to move on to
    // the next.
    QTemporaryDir empty;
    QTemporaryDir first;
    QTemporaryDir second;
    for (const char* name : {"maps/pcars2/west.vmap", "maps/pcars2/East Loop.vmap", "maps/pcars2/a.vmap"})
        touch(first, QString::fromUtf8(name));
    // A folder with a map's extension, which a filter on names alone would let through.
    QDir().mkpath(first.filePath("maps/pcars2/sub.vmap"));
    touch(second, QStringLiteral("maps/pcars2/other.vmap"));
    touch(second, QStringLiteral("maps/f12016/monza.vmap"));

    const AssetDirectory assets({empty.path(), first.path(), second.path()});
    const std::optional<QStringList> listed = assets.list(QStringLiteral("maps/pcars2/"));
    ASSERT_TRUE(listed.has_value());
    // The order is case-sensitive: capital E sorts before small a.
    EXPECT_EQ(*listed, (QStringList{"East Loop.vmap", "a.vmap", "west.vmap"})) << "files only, no merge of roots";
    EXPECT_EQ(assets.list(QStringLiteral("maps/f12016")), QStringList{"monza.vmap"});

    // Missing folders, parent steps, absolute paths, doubled slashes and an empty name give no
    // list at all, which differs from an empty list.
    for (const char* bad : {"maps/none", "../maps", "/etc", "maps//pcars2", ""})
        EXPECT_FALSE(assets.list(QString::fromUtf8(bad)).has_value()) << bad;
}

} // namespace
} // namespace velkor::platform
