/*
 * Chooses between UDisks2 and direct access by asking the system bus, then builds the drive list,
 * raw volume or formatter for that path. Each function calls current() again, so every call
 * follows whether the service is offered at that moment.
 */
#include "platform/CardAccess.h"

#include "platform/ExfatFormatter.h"
#include "platform/SystemBus.h"
#include "platform/UDisksClient.h"
#include "platform/UDisksFormatter.h"
#include "platform/UDisksVolumeSource.h"

#include <QFileInfo>

namespace th::card_access {

Path current()
{
    return UDisksClient(systemBus()).isOffered() ? Path::UDisks2 : Path::Direct;
}

DriveList driveList()
{
    // The default DriveList reads the machine from /proc and /sys.
    if (current() == Path::Direct)
        return DriveList();
    return DriveList(std::make_shared<UDisksVolumeSource>(UDisksClient(systemBus()).objects()));
}

RawVolume openVolume(const QString &device, RawVolume::Mode mode)
{
    // A regular image file is opened directly, without asking the bus at all.
    if (QFileInfo(device).isFile() || current() == Path::Direct)
        return RawVolume::open(device, mode);
    const UDisksClient udisks(systemBus());
    const UDisksObjects objects = udisks.objects();
    // A device UDisks2 does not manage is tried directly, with the user's own rights.
    if (const UDisksBlock *block = objects.blockNamedBy(device))
        return udisks.openDevice(*block, mode);
    return RawVolume::open(device, mode);
}

std::unique_ptr<VolumeFormatter> formatter()
{
    if (current() == Path::Direct)
        return std::make_unique<ExfatFormatter>();
    // The formatter receives the bus connection, so it talks to the same UDisks2 that was just
    // found.
    return std::make_unique<UDisksFormatter>(systemBus());
}

} // namespace th::card_access
