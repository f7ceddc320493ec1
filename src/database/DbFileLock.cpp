/*
 * Takes and releases the advisory locks of DbFileLock through fcntl open-file-description locks.
 * The private constructor asks again every kPollInterval until the lock is granted, and throws
 * FileError with busyText once the deadline has passed. The three factories only fix the range and
 * the access. bytesOf maps a Range to its bytes and lockRequest builds the flock from them. The
 * destructor releases only a lock that tryLock recorded as held.
 */
#include "database/DbFileLock.h"

#include "common/Errors.h"
#include "database/DbFileLayout.h"
#include "database/PosixFile.h"

#include <cerrno>
#include <fcntl.h>
#include <thread>

namespace th {

namespace {

using SteadyClock = std::chrono::steady_clock;

struct ByteRange
{
    qint64 offset;
    qint64 length;
};

ByteRange bytesOf(DbFileLock::Range range)
{
    switch (range) {
    case DbFileLock::Range::Writers:
        return {DbFileLock::kWritersOffset, 1};
    case DbFileLock::Range::Header:
        return {0, dbfile::kHeaderSize};
    }
    // Reached only for a value outside the enum; it falls back to the header range.
    return {0, dbfile::kHeaderSize};
}

struct flock lockRequest(DbFileLock::Range range, short type)
{
    const ByteRange bytes = bytesOf(range);
    struct flock request = {};
    request.l_type = type;
    request.l_whence = SEEK_SET;
    request.l_start = bytes.offset;
    request.l_len = bytes.length;
    request.l_pid = 0; // must be 0 for open-file-description locks
    return request;
}

// The file system keeps no locks (e.g. a share mounted without a lock service).
bool locksUnsupported(int error)
{
    return error == ENOLCK || error == EOPNOTSUPP || error == ENOSYS;
}

} // namespace

DbFileLock::DbFileLock(const PosixFile &file, Range range, Access access, std::chrono::milliseconds waitTime)
    : m_file(file)
    , m_range(range)
    , m_access(access)
{
    // The deadline is fixed once. The loop tries before it looks at the clock, so a wait of 0 ms
    // still makes exactly one attempt, which is how removeLeftovers probes a file.
    const SteadyClock::time_point deadline = SteadyClock::now() + waitTime;
    while (!tryLock()) {
        if (SteadyClock::now() >= deadline)
            throw FileError(busyText(m_file.path()));
        std::this_thread::sleep_for(kPollInterval);
    }
}

DbFileLock DbFileLock::forWriting(const PosixFile &file, std::chrono::milliseconds waitTime)
{
    return DbFileLock(file, Range::Writers, Access::Exclusive, waitTime);
}

DbFileLock DbFileLock::forHeaderWrite(const PosixFile &file, std::chrono::milliseconds waitTime)
{
    return DbFileLock(file, Range::Header, Access::Exclusive, waitTime);
}

DbFileLock DbFileLock::forHeaderRead(const PosixFile &file, std::chrono::milliseconds waitTime)
{
    return DbFileLock(file, Range::Header, Access::Shared, waitTime);
}

DbFileLock::~DbFileLock()
{
    unlock();
}

QString DbFileLock::busyText(const QString &path)
{
    return QStringLiteral("Файл %1 занят другой программой или другим компьютером. Повторите попытку позже.").arg(path);
}

bool DbFileLock::tryLock()
{
    // Shared maps to a read lock and exclusive to a write lock; fcntl grants a write lock only on
    // a descriptor opened for writing.
    struct flock request = lockRequest(m_range, m_access == Access::Shared ? F_RDLCK : F_WRLCK);
    for (;;) {
        // F_OFD_SETLK never blocks: a conflicting lock makes it fail at once with EAGAIN or
        // EACCES, which is why the constructor polls.
        if (::fcntl(m_file.descriptor(), F_OFD_SETLK, &request) == 0) {
            m_locked = true;
            return true;
        }
        const int error = errno;
        // A call cut short by a signal is simply asked again.
        if (error == EINTR)
            continue;
        if (error == EAGAIN || error == EACCES)
            return false;
        // Without lock support the file counts as locked but m_locked stays false, so unlock sends
        // no F_UNLCK.
        if (locksUnsupported(error))
            return true;
        // Any other error goes to PosixFile::fail together with its errno.
        m_file.fail(QStringLiteral("Не удалось заблокировать файл базы данных"), error);
    }
}

void DbFileLock::unlock()
{
    // A lock that was never granted, or was granted only in name on a file system without locks,
    // is not released.
    if (!m_locked)
        return;
    struct flock request = lockRequest(m_range, F_UNLCK);
    ::fcntl(m_file.descriptor(), F_OFD_SETLK, &request);
    m_locked = false;
}

} // namespace th
