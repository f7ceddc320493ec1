#pragma once

#include <QString>

#include <cstdint>

namespace th {

// Total and free bytes of the file system mounted at a folder; -1 each when
// the size cannot be determined.
struct DriveSpace
{
    std::int64_t totalBytes = -1;
    std::int64_t freeBytes = -1;

    static DriveSpace of(const QString &mountPoint);
};

} // namespace th
