#include "platform/DriveSpace.h"

#include <QFile>

#include <sys/statvfs.h>

namespace th {

DriveSpace DriveSpace::of(const QString &mountPoint)
{
    struct statvfs info = {};
    if (::statvfs(QFile::encodeName(mountPoint).constData(), &info) != 0)
        return {};
    // Free bytes as an ordinary user may fill them.
    return {std::int64_t(info.f_blocks) * std::int64_t(info.f_frsize),
            std::int64_t(info.f_bavail) * std::int64_t(info.f_frsize)};
}

} // namespace th
