/*
 * Lists the mounted volumes from the kernel's mount table and marks those that lie on cards,
 * judging by a UDisksObjects snapshot passed in at construction. Sizes come from the same
 * snapshot. Nothing is read again from UDisks2 afterwards, so a card inserted later stays unknown
 * until a new source is built.
 */
#include "platform/UDisksVolumeSource.h"

#include "platform/MountInfo.h"
#include "platform/UDisksNames.h"

#include <QFile>
#include <QFileInfo>
#include <QSet>

#include <sys/sysmacros.h>

namespace th {

namespace {

// Drives on these buses count as taking cards even when neither removable flag is set.
const QSet<QString> kCardBuses{QStringLiteral("usb"), QStringLiteral("sdio")};

} // namespace

UDisksVolumeSource::UDisksVolumeSource(UDisksObjects objects, QString mountInfoPath)
    : m_objects(std::move(objects))
    , m_mountInfoPath(std::move(mountInfoPath))
{
}

bool UDisksVolumeSource::isCard(const UDisksBlock &block) const
{
    // Loop devices (no drive) and blocks that UDisks2 hides or counts as the system's are never
    // cards.
    if (block.drive == udisks::kNoObject || block.hintIgnore || block.hintSystem)
        return false;
    const UDisksDrive drive = m_objects.drive(block.drive);
    if (!drive.removable && !drive.mediaRemovable && !kCardBuses.contains(drive.connectionBus))
        return false;
    // A removable disk the system runs from is no card.
    for (const UDisksBlock &other : m_objects.blocks()) {
        // One partition of the drive holding / or active swap is enough to rule out every
        // partition on that drive.
        if (other.drive == block.drive && (other.activeSwap || other.mountPoints.contains(QStringLiteral("/"))))
            return false;
    }
    return true;
}

QList<MountedVolume> UDisksVolumeSource::mountedVolumes() const
{
    QFile file(m_mountInfoPath);
    // An unreadable mount table yields no volumes, not an error.
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QList<MountedVolume> volumes;
    for (const MountEntry &mount : firstBlockMounts(parseMountInfo(QString::fromUtf8(file.readAll())))) {
        // makedev builds a dev_t from major and minor, which is the form DeviceNumber takes. When
        // no block matches, the mount's source is shown and the volume is not a card.
        const UDisksBlock *block = m_objects.blockNumbered(::makedev(unsigned(mount.major), unsigned(mount.minor)));
        volumes.append({block ? block->device : mount.source, mount.mountPoint, block && isCard(*block)});
    }
    return volumes;
}

std::optional<std::uint64_t> UDisksVolumeSource::deviceSize(const QString &device) const
{
    // An image file standing in for a card is no block device UDisks2 knows.
    const QFileInfo info(device);
    // A regular file is sized from the file system, before any UDisks2 lookup.
    if (info.isFile())
        return std::uint64_t(info.size());
    if (const UDisksBlock *block = m_objects.blockNamedBy(device))
        return block->size;
    return std::nullopt;
}

} // namespace th
