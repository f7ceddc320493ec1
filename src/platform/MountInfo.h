#pragma once

#include <QList>
#include <QString>

namespace th {

// One line of /proc/self/mountinfo, with the octal escapes (\040 and the
// like) of its paths decoded.
struct MountEntry
{
    int major = 0;
    int minor = 0;
    QString root;
    QString mountPoint;
    QString fsType;
    QString source;

    // Mounted from a block device (a fuseblk mount carries its device's numbers too).
    bool isBlockVolume() const { return major != 0; }
};

// Lines that do not have the mountinfo shape are skipped.
QList<MountEntry> parseMountInfo(const QString &text);

// The mounts of block devices, each device once with its first mount, in the
// kernel's order: the machine's volumes as the drive list numbers them.
QList<MountEntry> firstBlockMounts(const QList<MountEntry> &mounts);

} // namespace th
