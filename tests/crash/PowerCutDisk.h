#pragma once

#include "FolderState.h"

#include <QHash>
#include <QList>
#include <QString>

#include <cstdint>

namespace th::test {

// The disk under a recorded run (see recorder/PowerCutRecorder.cpp), and
// the states a power cut during the run can leave on it.
//
// The disk model is that of a journalling file system in ordered mode with
// delayed allocation, such as ext4 with its defaults, under a write-back
// cache that loses what was not flushed:
// - Written data reaches the disk in 512-byte sectors, each sector whole or
//   not at all, in any order and any combination: a write may be torn at
//   any sector boundary. A sector that reached the disk holds the program's
//   view of it at some moment, so an earlier write to the same sector is
//   there whenever a later one is. Data beyond a file's size on disk is not
//   part of the file.
// - Names (a file made, linked, renamed or removed) and sizes that are set
//   (truncate) reach the disk in the order they were made, as the journal
//   commits them: any prefix of them.
// - A sector written past the end of a file makes the file longer when it
//   reaches the disk; the journal commits that only after what it held when
//   the sector was written: so the names and sizes made before it are there.
//   Names made after it may come without it (a new name of a file whose data
//   is still in the cache: the file is empty on disk).
// - fsync of a file makes its data durable, and its names and sizes, with
//   everything journalled before them; fsync of a folder makes its names
//   durable the same way; syncfs or sync make everything durable.
//
// At each boundary (the start, and each moment a flush returns) the power
// may fail at any time before the next flush returns: everything durable,
// plus any prefix of the names and sizes made since, plus any combination of
// the sectors written since. The combinations are bounded: for every prefix,
// no data, all data, each write alone, all writes but one, and a few samples
// that keep each sector by a coin toss from a seeded generator (torn
// writes). States that come out the same are given once.
class PowerCutDisk
{
public:
    struct CutState
    {
        QString description;
        FolderState state;
    };

    // root: the watched folder; before: what it held when the run started,
    // and the inode number of each of its files by relative path.
    PowerCutDisk(QString root, FolderState before, QHash<QString, quint64> inodes, const QString &logFile);

    // Whether the log could be read; the records found.
    bool valid() const { return m_valid; }
    int recordCount() const { return m_recordCount; }
    int flushCount() const;

    QList<CutState> cutStates(std::uint32_t seed, int samplesPerPrefix) const;

private:
    struct Step
    {
        // Create to SetSize are journalled in order; a Piece is one sector of a write.
        enum Type { Create, Link, Rename, Unlink, SetSize, Piece, SyncFile, SyncFolder, SyncAll } type;
        QString path;
        QString second;
        quint64 inode = 0;
        qint64 offset = 0;
        qint64 length = 0;
        QByteArray data;
        int write = -1;       // the write call a piece comes from
        bool extends = false; // a piece that ends past the file's size when written
        bool isMetadata() const { return type <= SetSize; }
        bool isSync() const { return type >= SyncFile; }
    };

    // What the flushes up to a boundary have made durable.
    struct Durable
    {
        int metadataThrough = -1; // steps up to this index, metadata ones
        QList<bool> piece;        // by step index
    };

    void readLog(const QString &logFile);
    // size: the file's size as the program saw it before the write.
    void addWrite(quint64 inode, const QString &path, qint64 offset, const QByteArray &data, qint64 size, int write);
    // Index of the last metadata step before end that concerns the inode
    // (also those before its pieces that extend it), or a name in the folder.
    int lastMetadataOf(int end, quint64 inode) const;
    int lastMetadataBefore(int index) const;
    int lastNameIn(int end, const QString &folder) const;
    QList<Durable> durableAtEachBoundary() const;
    FolderState apply(int end, int metadataThrough, const QList<bool> &keptPieces) const;

    QString m_root;
    FolderState m_before;
    QHash<QString, quint64> m_inodes;
    QList<Step> m_steps;
    bool m_valid = false;
    int m_recordCount = 0;
};

} // namespace th::test
