#pragma once

#include "platform/DriveEntry.h"
#include "platform/SysfsVolumeSource.h"
#include "platform/VolumeSource.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <memory>

namespace th {

// The drive list of the card tab: mounted volumes of removable disks, then the
// devices and card folders the user named on the command line.
class DriveList
{
public:
    // The list as /proc and /sys tell it.
    explicit DriveList(DriveSources sources = {});
    explicit DriveList(std::shared_ptr<const VolumeSource> source);

    // Entries in list order. A volume that cannot be sized, a device without a
    // medium and a missing folder are left out without a message.
    QList<DriveEntry> entries(const QStringList &namedDevices, const QStringList &cardFolders) const;

    // Whether a device (or image file) holds a readable medium. A path that
    // cannot name a device raises ConversionError "Неверное ID устройства".
    bool diskInDrive(const QString &device) const;

private:
    std::shared_ptr<const VolumeSource> m_source;
};

} // namespace th
