/*
 * Builds the card tab's drive list from a VolumeSource: the sysfs one by default, or one the
 * caller gives. entries walks mounted volumes first, then the devices the user named, then card
 * folders. Each candidate takes a position from one running count whether or not it ends up
 * listed, so an entry left out does not shift the numbers of the others. Device paths are compared
 * in canonical form, so a link and its target count as one device.
 */
#include "platform/DriveList.h"

#include "common/Errors.h"
#include "platform/DriveSpace.h"

#include <QDir>
#include <QFileInfo>
#include <QSet>

namespace th {

namespace {

// Total size of the file system holding a path, as the card's size is shown.
std::optional<std::uint64_t> fileSystemSize(const QString &path)
{
    const DriveSpace space = DriveSpace::of(path);
    // DriveSpace reports -1 when statvfs fails, which becomes no size here.
    if (space.totalBytes < 0)
        return std::nullopt;
    return std::uint64_t(space.totalBytes);
}

QString canonicalOrSelf(const QString &path)
{
    const QString canonical = QFileInfo(path).canonicalFilePath();
    // canonicalFilePath is empty for a path that does not exist, so the path is then kept as
    // given.
    return canonical.isEmpty() ? path : canonical;
}

} // namespace

DriveList::DriveList(DriveSources sources)
    : m_source(std::make_shared<SysfsVolumeSource>(std::move(sources)))
{
}

DriveList::DriveList(std::shared_ptr<const VolumeSource> source)
    : m_source(std::move(source))
{
}

bool DriveList::diskInDrive(const QString &device) const
{
    // Relative paths are refused as well, because a device is looked up by its full path.
    if (device.isEmpty() || !QDir::isAbsolutePath(device))
        throw ConversionError(QStringLiteral("Неверное ID устройства"));
    const auto size = m_source->deviceSize(device);
    return size && *size > 0;
}

QList<DriveEntry> DriveList::entries(const QStringList &namedDevices, const QStringList &cardFolders) const
{
    const QList<MountedVolume> volumes = m_source->mountedVolumes();
    QStringList named;
    for (const QString &device : namedDevices)
        named << canonicalOrSelf(device);

    QList<DriveEntry> list;
    QSet<QString> listedDevices;
    for (qsizetype n = 0; n < volumes.size(); ++n) {
        const MountedVolume &volume = volumes[n];
        const QString device = canonicalOrSelf(volume.device);
        // A mounted volume is listed only when the source marks it as a card or the user named its
        // device.
        if (!QDir::isAbsolutePath(device) || !(volume.card || named.contains(device)))
            continue;
        if (!diskInDrive(device))
            continue;
        const auto size = fileSystemSize(volume.mountPoint);
        if (!size || *size == 0)
            continue;
        // The position is the volume's index in the source's list, skipped volumes included: with
        // the second of three left out, positions are 0 and 2.
        list.append({DriveEntry::Kind::Volume, volume.mountPoint, device, *size, int(n)});
        listedDevices.insert(device);
    }

    // Named devices go on counting after the last volume: with 3 volumes, the first named device
    // gets position 3.
    int position = int(volumes.size());
    for (const QString &device : named) {
        // A device already listed as a mounted volume, or named twice, is skipped before it takes
        // a position.
        if (listedDevices.contains(device))
            continue;
        listedDevices.insert(device);
        const int n = position++;
        if (!QDir::isAbsolutePath(device) || !diskInDrive(device))
            continue;
        // diskInDrive has just returned true, which requires deviceSize to have a value, so the
        // dereference has one.
        list.append({DriveEntry::Kind::Device, device, device, *m_source->deviceSize(device), n});
    }

    for (const QString &folder : cardFolders) {
        // Each folder uses up a position even when it is missing or cannot be sized.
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
