#include "platform/FullIo.h"

#include <cerrno>

#include <unistd.h>

namespace th {

namespace {

// Calls `step(done)` until `size` bytes are moved; a step gives the bytes it
// moved, 0 at the end of a file, or -1 with errno set.
template <typename Step>
IoResult moveFully(qint64 size, bool writing, Step step)
{
    IoResult result;
    while (result.done < size) {
        const ssize_t n = step(result.done);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            result.error = errno;
            break;
        }
        if (n == 0) {
            if (writing)
                result.error = ENOSPC;
            break;
        }
        result.done += n;
    }
    return result;
}

} // namespace

IoResult preadFully(int fd, char *data, qint64 size, qint64 offset)
{
    return moveFully(size, false, [&](qint64 done) {
        return ::pread(fd, data + done, static_cast<size_t>(size - done), static_cast<off_t>(offset + done));
    });
}

IoResult pwriteFully(int fd, const char *data, qint64 size, qint64 offset)
{
    return moveFully(size, true, [&](qint64 done) {
        return ::pwrite(fd, data + done, static_cast<size_t>(size - done), static_cast<off_t>(offset + done));
    });
}

IoResult writeFully(int fd, const char *data, qint64 size)
{
    return moveFully(size, true,
                     [&](qint64 done) { return ::write(fd, data + done, static_cast<size_t>(size - done)); });
}

} // namespace th
