#include "platform/DriveList.h"

#include "common/Errors.h"
#include "platform/MountInfo.h"
#include "platform/RawVolume.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>

#include <sys/statvfs.h>

namespace th {

namespace {

QString readTextFile(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(file.readAll());
}

// Total size of the file system holding a path, as the card's size is shown.
std::optional<std::uint64_t> fileSystemSize(const QString &path)
{
    struct statvfs info {};
    if (::statvfs(QFile::encodeName(path).constData(), &info) != 0)
        return std::nullopt;
    return std::uint64_t(info.f_blocks) * info.f_frsize;
}

QString canonicalOrSelf(const QString &path)
{
    const QString canonical = QFileInfo(path).canonicalFilePath();
    return canonical.isEmpty() ? path : canonical;
}

} // namespace

DriveList::DriveList(DriveSources sources)
    : m_sources(std::move(sources))
    , m_sysfs(m_sources.classBlockDir)
{
}

QList<DriveList::MountedVolume> DriveList::mountedBlockVolumes() const
{
    QList<MountedVolume> volumes;
    QSet<QPair<int, int>> seen;
    for (const MountEntry &mount : parseMountInfo(readTextFile(m_sources.mountInfoPath))) {
        if (!mount.isBlockVolume() || seen.contains({mount.major, mount.minor}))
            continue;
        seen.insert({mount.major, mount.minor});
        const QString byNumber = QFileInfo(m_sources.devBlockDir
                                           + QStringLiteral("/%1:%2").arg(mount.major).arg(mount.minor))
                                     .canonicalFilePath();
        const QString name = byNumber.isEmpty() ? SysfsBlockDevices::deviceName(mount.source)
                                                : QFileInfo(byNumber).fileName();
        volumes.append({mount.source, name, mount.mountPoint});
    }
    return volumes;
}

// Disks holding the root file system or swap: never offered as cards.
QStringList DriveList::systemDisks(const QList<MountedVolume> &volumes) const
{
    QStringList disks;
    for (const MountedVolume &volume : volumes) {
        if (volume.mountPoint == QStringLiteral("/"))
            disks << m_sysfs.wholeDisk(volume.name);
    }
    const QStringList swapLines = readTextFile(m_sources.swapsPath).split(u'\n', Qt::SkipEmptyParts);
    for (qsizetype i = 1; i < swapLines.size(); ++i) {
        const QString swap = swapLines[i].section(u' ', 0, 0, QString::SectionSkipEmpty);
        disks << m_sysfs.wholeDisk(SysfsBlockDevices::deviceName(swap));
    }
    return disks;
}

std::optional<std::uint64_t> DriveList::deviceSize(const QString &device) const
{
    const QFileInfo info(device);
    if (info.isFile())
        return std::uint64_t(info.size());
    if (const auto size = m_sysfs.sizeBytes(SysfsBlockDevices::deviceName(device)))
        return size;
    const RawVolume volume = RawVolume::open(device, RawVolume::Mode::ReadOnly);
    if (const auto geometry = volume.geometry())
        return geometry->totalBytes;
    return std::nullopt;
}

bool DriveList::diskInDrive(const QString &device) const
{
    if (device.isEmpty() || !QDir::isAbsolutePath(device))
        throw ConversionError(QStringLiteral("Неверное ID устройства"));
    const auto size = deviceSize(device);
    return size && *size > 0;
}

QList<DriveEntry> DriveList::entries(const QStringList &namedDevices,
                                     const QStringList &cardFolders) const
{
    const QList<MountedVolume> volumes = mountedBlockVolumes();
    const QStringList excluded = systemDisks(volumes);
    QStringList named;
    for (const QString &device : namedDevices)
        named << canonicalOrSelf(device);

    QList<DriveEntry> list;
    QSet<QString> listedDevices;
    for (qsizetype n = 0; n < volumes.size(); ++n) {
        const MountedVolume &volume = volumes[n];
        const QString device = canonicalOrSelf(volume.device);
        if (!QDir::isAbsolutePath(device))
            continue;
        if (!named.contains(device)) {
            const QString disk = m_sysfs.wholeDisk(volume.name);
            if (SysfsBlockDevices::isVirtualDisk(disk) || excluded.contains(disk)
                || !m_sysfs.isRemovableDisk(disk))
                continue;
        }
        if (!diskInDrive(device))
            continue;
        const auto size = fileSystemSize(volume.mountPoint);
        if (!size || *size == 0)
            continue;
        list.append({DriveEntry::Kind::Volume, volume.mountPoint, device, *size, int(n)});
        listedDevices.insert(device);
    }

    int position = int(volumes.size());
    for (const QString &device : named) {
        if (listedDevices.contains(device))
            continue;
        listedDevices.insert(device);
        const int n = position++;
        if (!QDir::isAbsolutePath(device) || !diskInDrive(device))
            continue;
        list.append({DriveEntry::Kind::Device, device, device, *deviceSize(device), n});
    }

    for (const QString &folder : cardFolders) {
        const int n = position++;
        const QString path = QDir(folder).absolutePath();
        const auto size = fileSystemSize(path);
        if (!QFileInfo(path).isDir() || !size || *size == 0)
            continue;
        list.append({DriveEntry::Kind::CardFolder, path, QString(), *size, n});
    }
    return list;
}

} // namespace th
