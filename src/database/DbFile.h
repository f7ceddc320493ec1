#pragma once

#include "database/DbFileHeader.h"
#include "database/DbFileLock.h"
#include "database/MinuteRecord.h"
#include "database/SkippedReadings.h"

#include <QString>
#include <QStringList>

#include <optional>
#include <span>

namespace th {

class RecordPieces;

// One instrument's database file. Every operation opens the file, does its
// work and closes it again, so nothing stays open between user actions.
// Writes reach the disk (fsync) before an operation returns, unless it is
// told to leave that to flush(). Failures throw
// FileError with a Russian message naming the file. Writes never go through
// a symbolic link: a database file that is one is refused.
// Writers lock the file against other writers, and its header against
// readers while they write it; readers of the header lock it shared (see
// DbFileLock). A lock that stays taken for lockWait gives a "busy" FileError.
class DbFile
{
public:
    // Whether an operation flushes to disk before it returns, or leaves that
    // to flush(), so that several writes share one flush.
    enum class Flush { Now, Later };

    explicit DbFile(QString path, std::chrono::milliseconds lockWait = DbFileLock::kWaitTime);

    const QString &path() const { return m_path; }
    bool exists() const;

    // Creates the file with exactly the 512 header bytes, on disk (fsync)
    // before it returns. The file appears under its name only whole: the
    // header is written and flushed under a temporary name, which then gets
    // the file's name and the folder is flushed (PosixFile::publish). Never
    // replaces an existing file; a creation that fails or is cut short leaves
    // no file under the name, at most a temporary one (see DbFolder).
    void create(const DbFileHeader &header) const;

    // The nine header lines; FileError when the header holds fewer.
    QStringList readHeaderLines() const;
    DeviceMinute readProductionMinute() const;
    DateTime readLastWriteTime() const;
    qint64 size() const;

    // The record in minute's slot; nothing when the slot lies past the end
    // of the file or the minute comes before the production minute.
    std::optional<MinuteRecord> readRecord(DeviceMinute minute) const;
    // The last 16 bytes of the file as a record; those of its last whole record
    // when the file ends inside one.
    MinuteRecord readLastRecord() const;

    // The first non-empty record's minute from startDate's day on (from the
    // production minute when that is later); 0 when there is none.
    DeviceMinute firstRecordedMinute(DateTime startDate) const;
    // The minute of the file's last record; 0 for a file without slots.
    DeviceMinute lastRecordedMinute() const;

    // Replaces the 480-byte header text; nothing else is touched.
    void rewriteHeaderText(const QByteArray &text) const;

    // Makes room for the slots up to the absolute minute maxMinute: when
    // 16 * maxMinute (unsigned 32-bit) exceeds the size minus 512 by d bytes,
    // appends 512 * (d / 512 + 2) zero bytes. Gives the number of bytes added.
    qint64 grow(DeviceMinute maxMinute) const;

    // Writes the records whose minute lies from the production minute to
    // lastAccepted into their slots (see SlotWriter); gives how many.
    int writeSlots(std::span<const MinuteRecord> records, DeviceMinute lastAccepted) const;

    // Writes all records one after another from 512 + 16 * maxMinute.
    void writeTransferCopy(DeviceMinute maxMinute, std::span<const MinuteRecord> records) const;

    void writeLastWriteTime(DateTime value) const;

    // A whole transfer of one block in one opening of the file: grow, write
    // the slots, the transfer copy and the last write time; flushed once at
    // the end (with Flush::Later, by a flush() after it). The records come
    // piece by piece, each written into its slots and onto the copy before
    // the next is taken. With maxMinute 0 no copy is written: no reading of
    // the block lies up to lastAccepted, and a copy from offset 512 would
    // cover the first slots. A file whose header cannot be read (shorter than
    // 512 bytes, fewer than nine lines) is damaged: FileError naming it, and
    // nothing written. Gives the number of records written into slots; those
    // left out are added to skipped, when given.
    int writeTransfer(RecordPieces &records, DeviceMinute maxMinute, DeviceMinute lastAccepted, DateTime lastWriteTime,
                      Flush flush = Flush::Now, SkippedReadings *skipped = nullptr) const;
    // The same for records that are all in memory.
    int writeTransfer(std::span<const MinuteRecord> records, DeviceMinute maxMinute, DeviceMinute lastAccepted,
                      DateTime lastWriteTime, Flush flush = Flush::Now) const;
    // Flushes what was written to the file to disk. Its name is on disk
    // already: create() flushes the folder.
    void flush() const;

private:
    QString m_path;
    std::chrono::milliseconds m_lockWait;
};

} // namespace th
