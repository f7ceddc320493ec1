#pragma once

#include <QString>

#include <cstdint>
#include <optional>

namespace th {

// What sysfs tells about block devices: the disk a partition belongs to,
// whether that disk is a card or a removable one, and sizes. The folder is a
// parameter so tests can lay out a small tree of their own.
class SysfsBlockDevices
{
public:
    explicit SysfsBlockDevices(QString classBlockDir = QStringLiteral("/sys/class/block"));

    // Kernel name of a device path ("/dev/sdb1" -> "sdb1"), links resolved.
    static QString deviceName(const QString &devicePath);

    // The whole disk a partition sits on; a whole disk is its own.
    QString wholeDisk(const QString &name) const;
    // A disk that takes cards or can be unplugged: removable, on USB, or an SD card slot.
    bool isRemovableDisk(const QString &disk) const;
    // Loop, RAM and mapper devices: never listed unless the user names them.
    static bool isVirtualDisk(const QString &disk);
    std::optional<std::uint64_t> sizeBytes(const QString &name) const;

private:
    QString attribute(const QString &name, const QString &file) const;

    QString m_classBlockDir;
};

} // namespace th
