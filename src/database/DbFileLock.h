#pragma once

#include <QString>
#include <QtGlobal>

#include <chrono>

namespace th {

class PosixFile;

// An advisory byte-range lock on an open database file, held while it lives,
// so that several programs (or computers sharing the data folder on a file
// server) never write one file at once and never read a half-written header.
//
// Two ranges are used:
// - Writers: one byte far past any data the file can hold. Every writer
//   (creation, transfer, header edit) holds it exclusively for its whole
//   write, so writers follow one another. Nobody reads or writes that byte,
//   so the lock stands in nobody's way but other writers'. A creation holds
//   it on its file while the file still has its temporary name, which tells
//   the clean-up at start that the file is not a crash's left-over.
// - Header: the 512 header bytes. A writer holds them exclusively only while
//   it writes them (after taking Writers); a reader holds them shared while it
//   reads them. So readers of the header wait for a header write, never for a
//   whole transfer.
//
// The locks belong to the open file (open-file-description locks), not to the
// process: two openings of one file exclude each other even within one
// program, and closing another descriptor of the file keeps the lock.
// A lock held by someone else is asked for again every kPollInterval rather
// than waited for (a holder that never lets go, such as a computer that hung,
// must not freeze this program); when the wait time has passed, FileError
// says that the file is busy.
// A file system that offers no locks at all is used without them.
class DbFileLock
{
public:
    static constexpr std::chrono::milliseconds kWaitTime{5000};
    static constexpr std::chrono::milliseconds kPollInterval{50};
    // The writers' byte: above any slot or transfer copy (16 bytes for each of
    // 2^32 device minutes fill 64 GiB) and well inside 64-bit lock offsets.
    static constexpr qint64 kWritersOffset = qint64(1) << 40;

    // Writers exclusively, for the whole of a write.
    static DbFileLock forWriting(const PosixFile &file, std::chrono::milliseconds waitTime = kWaitTime);
    // The header exclusively, while a writer (holding forWriting) writes it.
    static DbFileLock forHeaderWrite(const PosixFile &file, std::chrono::milliseconds waitTime = kWaitTime);
    // The header shared, while a reader reads it. A file gets its name only
    // once its header is on disk (DbFile::create), so a reader never waits
    // for a file being made: an empty file is damaged, and the reader says so.
    static DbFileLock forHeaderRead(const PosixFile &file, std::chrono::milliseconds waitTime = kWaitTime);

    ~DbFileLock();
    DbFileLock(const DbFileLock &) = delete;
    DbFileLock &operator=(const DbFileLock &) = delete;

    // The message of a file that stayed locked for the whole wait time.
    static QString busyText(const QString &path);

    // The two ranges described above.
    enum class Range { Writers, Header };

private:
    enum class Access { Shared, Exclusive };

    DbFileLock(const PosixFile &file, Range range, Access access, std::chrono::milliseconds waitTime);
    // Asks for the lock once: true when granted, false when someone else holds it.
    bool tryLock();
    void unlock();

    const PosixFile &m_file;
    Range m_range;
    Access m_access;
    bool m_locked = false;
};

} // namespace th
