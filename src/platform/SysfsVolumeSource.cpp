/*
 * Lists the mounted block volumes and marks which are cards, reading mountinfo, /proc/swaps and
 * sysfs from the paths in DriveSources. mountedVolumes first gathers the block mounts, then
 * derives the system disks from them and from swap, and only then classifies each mount's whole
 * disk. deviceSize tries cheaper sources before opening the device.
 */
#include "platform/SysfsVolumeSource.h"

#include "platform/MountInfo.h"
#include "platform/RawVolume.h"

#include <QFile>
#include <QFileInfo>

namespace th {

namespace {

QString readTextFile(const QString &path)
{
    // A file that cannot be read gives empty text, which yields no mounts or no swap lines.
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(file.readAll());
}

} // namespace

SysfsVolumeSource::SysfsVolumeSource(DriveSources sources)
    : m_sources(std::move(sources))
    , m_sysfs(m_sources.classBlockDir)
{
}

QList<SysfsVolumeSource::BlockMount> SysfsVolumeSource::blockMounts() const
{
    QList<BlockMount> mounts;
    for (const MountEntry &mount : firstBlockMounts(parseMountInfo(readTextFile(m_sources.mountInfoPath)))) {
        // The link named by major:minor resolves to the kernel name even for an alias source such
        // as "/dev/root"; only when it is missing is the source path itself resolved.
        const QString byNumber =
            QFileInfo(m_sources.devBlockDir + QStringLiteral("/%1:%2").arg(mount.major).arg(mount.minor))
                .canonicalFilePath();
        const QString name = byNumber.isEmpty() ? SysfsBlockDevices::deviceName(mount.source)
                                                : QFileInfo(byNumber).fileName();
        mounts.append({mount.source, name, mount.mountPoint});
    }
    return mounts;
}

// Disks holding the root file system or swap: never offered as cards.
QStringList SysfsVolumeSource::systemDisks(const QList<BlockMount> &mounts) const
{
    QStringList disks;
    for (const BlockMount &mount : mounts) {
        if (mount.mountPoint == QStringLiteral("/"))
            disks << m_sysfs.wholeDisk(mount.name);
    }
    const QStringList swapLines = readTextFile(m_sources.swapsPath).split(u'\n', Qt::SkipEmptyParts);
    // Starts at 1 to skip the column header of /proc/swaps; the first field of each later line is
    // the swap device or file.
    for (qsizetype i = 1; i < swapLines.size(); ++i) {
        const QString swap = swapLines[i].section(u' ', 0, 0, QString::SectionSkipEmpty);
        disks << m_sysfs.wholeDisk(SysfsBlockDevices::deviceName(swap));
    }
    return disks;
}

QList<MountedVolume> SysfsVolumeSource::mountedVolumes() const
{
    const QList<BlockMount> mounts = blockMounts();
    const QStringList excluded = systemDisks(mounts);
    QList<MountedVolume> volumes;
    for (const BlockMount &mount : mounts) {
        const QString disk = m_sysfs.wholeDisk(mount.name);
        // Cheap checks come first, so sysfs is read only for disks that are neither virtual nor
        // system disks.
        const bool card = !SysfsBlockDevices::isVirtualDisk(disk) && !excluded.contains(disk)
                          && m_sysfs.isRemovableDisk(disk);
        volumes.append({mount.device, mount.mountPoint, card});
    }
    return volumes;
}

std::optional<std::uint64_t> SysfsVolumeSource::deviceSize(const QString &device) const
{
    const QFileInfo info(device);
    // A device comes first from the sysfs "size" attribute; only when that fails is it opened
    // read-only for its geometry, which needs permission to open it.
    if (info.isFile())
        return std::uint64_t(info.size());
    if (const auto size = m_sysfs.sizeBytes(SysfsBlockDevices::deviceName(device)))
        return size;
    const RawVolume volume = RawVolume::open(device, RawVolume::Mode::ReadOnly);
    if (const auto geometry = volume.geometry())
        return geometry->totalBytes;
    return std::nullopt;
}

} // namespace th
