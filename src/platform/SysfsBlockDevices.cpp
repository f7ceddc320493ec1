/*
 * Answers questions about block devices by reading small attribute files and resolving links under
 * the class/block folder given at construction. A missing attribute reads as an empty string, so
 * each test falls through to its next clue.
 */
#include "platform/SysfsBlockDevices.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace th {

namespace {

constexpr std::uint64_t kSysfsSectorSize = 512; // the "size" attribute counts 512-byte units

} // namespace

SysfsBlockDevices::SysfsBlockDevices(QString classBlockDir)
    : m_classBlockDir(std::move(classBlockDir))
{
}

QString SysfsBlockDevices::deviceName(const QString &devicePath)
{
    // canonicalFilePath is empty for a path that does not exist; then the name comes from the path
    // as given.
    const QString resolved = QFileInfo(devicePath).canonicalFilePath();
    return QFileInfo(resolved.isEmpty() ? devicePath : resolved).fileName();
}

QString SysfsBlockDevices::attribute(const QString &name, const QString &file) const
{
    QFile f(m_classBlockDir + u'/' + name + u'/' + file);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(f.readAll()).trimmed();
}

QString SysfsBlockDevices::wholeDisk(const QString &name) const
{
    const QString entry = m_classBlockDir + u'/' + name;
    if (!QFileInfo::exists(entry + QStringLiteral("/partition")))
        return name;
    // A partition's link resolves inside its parent disk's folder, so .../block/sdb/sdb1 gives
    // "sdb".
    return QFileInfo(QFileInfo(entry).canonicalFilePath()).dir().dirName();
}

bool SysfsBlockDevices::isRemovableDisk(const QString &disk) const
{
    if (attribute(disk, QStringLiteral("removable")) == QStringLiteral("1"))
        return true;
    if (disk.startsWith(QStringLiteral("mmcblk"))
        && attribute(disk, QStringLiteral("device/type")) == QStringLiteral("SD"))
        return true;
    // Last clue: the resolved sysfs path runs through a USB bus.
    const QString path = QFileInfo(m_classBlockDir + u'/' + disk).canonicalFilePath();
    return path.contains(QStringLiteral("/usb"));
}

bool SysfsBlockDevices::isVirtualDisk(const QString &disk)
{
    static const char *const prefixes[] = {"loop", "zram", "ram", "dm-"};
    for (const char *prefix : prefixes) {
        if (disk.startsWith(QLatin1String(prefix)))
            return true;
    }
    return false;
}

std::optional<std::uint64_t> SysfsBlockDevices::sizeBytes(const QString &name) const
{
    bool ok = false;
    // An empty or unreadable attribute fails the conversion, so it is not taken as size 0;
    // "31116288" units give 15931539456 bytes.
    const std::uint64_t units = attribute(name, QStringLiteral("size")).toULongLong(&ok);
    if (!ok)
        return std::nullopt;
    return units * kSysfsSectorSize;
}

} // namespace th
