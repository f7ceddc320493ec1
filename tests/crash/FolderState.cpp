/*
 * Captures a folder tree into memory as a map from relative path to bytes, writes such a map back
 * as the exact contents of a folder, and lists the differences between two maps. Folders are keys
 * ending in '/' with empty content. Before database files are compared, their last-write-time
 * field is zeroed. The crash tests read a state after each run and compare it with the state of an
 * undisturbed run.
 */
#include "FolderState.h"

#include "database/DbFileLayout.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>

#include <gtest/gtest.h>

namespace th::test {

namespace {

// The bytes compared: a database file without its last write time.
QByteArray comparable(const QString &path, QByteArray bytes)
{
    // Only files with the database suffix that are at least a header long are masked. Shorter ones
    // are compared byte for byte.
    if (path.endsWith(QLatin1String(dbfile::kFileSuffix)) && bytes.size() >= dbfile::kHeaderSize)
        bytes.replace(dbfile::kLastWriteTimeOffset, dbfile::kLastWriteTimeSize,
                      QByteArray(dbfile::kLastWriteTimeSize, '\0'));
    return bytes;
}

QString describe(const QByteArray *bytes)
{
    return bytes ? QStringLiteral("%1 bytes").arg(bytes->size()) : QStringLiteral("missing");
}

} // namespace

FolderState FolderState::read(const QString &root)
{
    FolderState state;
    const QDir base(root);
    // Hidden and system entries are included, so a stray file left by a crashed run shows up as a
    // difference.
    QDirIterator it(root, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        const QFileInfo info = it.fileInfo();
        const QString relative = base.relativeFilePath(path);
        // A symbolic link is not recorded as a folder, even when it points to one. It takes the
        // file path below.
        if (info.isDir() && !info.isSymLink()) {
            state.files.insert(relative + QLatin1Char('/'), {});
            continue;
        }
        QFile file(path);
        // EXPECT lets reading go on. A file that cannot be opened is recorded with the empty bytes
        // readAll then returns.
        EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << path.toStdString();
        state.files.insert(relative, file.readAll());
    }
    return state;
}

void FolderState::writeTo(const QString &root) const
{
    // Clearing first removes anything left from an earlier run, so the folder holds only the map's
    // entries.
    QDir(root).removeRecursively();
    ASSERT_TRUE(QDir().mkpath(root));
    for (auto it = files.cbegin(); it != files.cend(); ++it) {
        const QString path = root + QLatin1Char('/') + it.key();
        if (it.key().endsWith(QLatin1Char('/'))) {
            ASSERT_TRUE(QDir().mkpath(path));
            continue;
        }
        // Parent folders are made here as well, so a file whose folder has no entry of its own can
        // still be written.
        ASSERT_TRUE(QDir().mkpath(QFileInfo(path).absolutePath()));
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << path.toStdString();
        // These ASSERTs return from writeTo only, not from the calling test.
        ASSERT_EQ(file.write(it.value()), it.value().size());
    }
}

QStringList FolderState::differencesFrom(const FolderState &other) const
{
    // Takes the union of both sides' paths, sorted, so each path is reported once and in a stable
    // order.
    QStringList paths = files.keys() + other.files.keys();
    paths.removeDuplicates();
    paths.sort();
    QStringList differences;
    for (const QString &path : paths) {
        const auto mine = files.constFind(path);
        const auto theirs = other.files.constFind(path);
        // A null pointer marks a path that exists on one side only. describe turns it into
        // "missing".
        const QByteArray *a = mine == files.cend() ? nullptr : &*mine;
        const QByteArray *b = theirs == other.files.cend() ? nullptr : &*theirs;
        if (!a || !b) {
            differences << QStringLiteral("%1: %2 here, %3 expected").arg(path, describe(a), describe(b));
            continue;
        }
        const QByteArray x = comparable(path, *a);
        const QByteArray y = comparable(path, *b);
        if (x == y)
            continue;
        qsizetype first = 0;
        // If one side is a prefix of the other, first ends at the shorter length. For example, 10
        // equal bytes against 12 bytes reports byte 10.
        while (first < x.size() && first < y.size() && x.at(first) == y.at(first))
            ++first;
        differences << QStringLiteral("%1: %2 here, %3 expected, first difference at byte %4")
                           .arg(path, describe(a), describe(b))
                           .arg(first);
    }
    return differences;
}

} // namespace th::test
