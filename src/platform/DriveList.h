#pragma once

#include "platform/DriveEntry.h"
#include "platform/SysfsBlockDevices.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <optional>

namespace th {

// Where the drive list reads the system's state; tests point it at files of their own.
struct DriveSources
{
    QString mountInfoPath = QStringLiteral("/proc/self/mountinfo");
    QString swapsPath = QStringLiteral("/proc/swaps");
    QString classBlockDir = QStringLiteral("/sys/class/block");
    QString devBlockDir = QStringLiteral("/sys/dev/block"); // "major:minor" links
};

// The drive list of the card tab: mounted volumes of removable disks, then the
// devices and card folders the user named on the command line.
class DriveList
{
public:
    explicit DriveList(DriveSources sources = {});

    // Entries in list order. A volume that cannot be sized, a device without a
    // medium and a missing folder are left out without a message.
    QList<DriveEntry> entries(const QStringList &namedDevices, const QStringList &cardFolders) const;

    // Whether a device (or image file) holds a readable medium. A path that
    // cannot name a device raises ConversionError "Неверное ID устройства".
    bool diskInDrive(const QString &device) const;

private:
    struct MountedVolume
    {
        QString device;
        QString name; // kernel name, found by device number ("/dev/root" names none)
        QString mountPoint;
    };

    QList<MountedVolume> mountedBlockVolumes() const;
    QStringList systemDisks(const QList<MountedVolume> &volumes) const;
    std::optional<std::uint64_t> deviceSize(const QString &device) const;

    DriveSources m_sources;
    SysfsBlockDevices m_sysfs;
};

} // namespace th
