#pragma once

#include <QtGlobal>

namespace th {

// How a whole read or write ended: the bytes moved, and errno of the call
// that failed (0 when none did; a read may end early at the end of the file).
struct IoResult
{
    qint64 done = 0;
    int error = 0;
};

// The one loop of the program that moves a buffer through a file descriptor:
// it goes on until every byte is moved, repeating a call that a signal
// interrupted. A write that moves nothing counts as a full disk (ENOSPC).
IoResult preadFully(int fd, char *data, qint64 size, qint64 offset);
IoResult pwriteFully(int fd, const char *data, qint64 size, qint64 offset);
IoResult writeFully(int fd, const char *data, qint64 size);

} // namespace th
