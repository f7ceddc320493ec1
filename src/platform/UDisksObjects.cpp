/*
 * Reads UDisks2's objects with one GetManagedObjects call and turns each object's property maps
 * into plain UDisksBlock and UDisksDrive values. read() keeps an object as a block when it has the
 * Block interface, and as a drive when it has the Drive interface; one object may be both. The
 * lookups walk the block list in order and return pointers into it, so a pointer stays valid only
 * while its UDisksObjects lives unchanged.
 */
#include "platform/UDisksObjects.h"

#include "platform/UDisksNames.h"

#include <QDBusArgument>
#include <QDBusMessage>
#include <QDBusMetaType>
#include <QDBusObjectPath>
#include <QFile>
#include <QFileInfo>

namespace th {

namespace {

using Interfaces = QMap<QString, QVariantMap>;
using ManagedObjects = QMap<QDBusObjectPath, Interfaces>;

// A blocking read gives up after ten seconds; the error reply that follows is treated by read()
// like no answer at all.
constexpr int kReadTimeoutMs = 10'000;

// UDisks2 sends paths as byte strings ending in a zero byte.
QString bytePath(QByteArray bytes)
{
    // Only one trailing zero byte is removed, so "/dev/sdb1" followed by a zero byte becomes
    // "/dev/sdb1"; decodeName then applies the local file-name encoding.
    if (bytes.endsWith('\0'))
        bytes.chop(1);
    return QFile::decodeName(bytes);
}

// An array of byte strings ("aay"): mount points, device links.
QStringList bytePaths(const QVariant &value)
{
    QStringList paths;
    // A missing property arrives as an invalid QVariant rather than a marshalled argument, and
    // gives an empty list instead of being read.
    if (value.userType() != qMetaTypeId<QDBusArgument>())
        return paths;
    const QDBusArgument argument = value.value<QDBusArgument>();
    argument.beginArray();
    while (!argument.atEnd()) {
        QByteArray bytes;
        argument >> bytes;
        paths << bytePath(bytes);
    }
    argument.endArray();
    return paths;
}

QString objectPath(const QVariant &value)
{
    return value.value<QDBusObjectPath>().path();
}

// Properties that are absent fall back to zero, empty or false through the QVariant conversions,
// so a partial property map still yields a block.
UDisksBlock blockOf(const QString &path, const Interfaces &interfaces)
{
    const QVariantMap block = interfaces.value(udisks::kBlockInterface);
    UDisksBlock result;
    result.objectPath = path;
    result.device = bytePath(block.value(QStringLiteral("Device")).toByteArray());
    result.deviceNumber = block.value(QStringLiteral("DeviceNumber")).toULongLong();
    result.symlinks = bytePaths(block.value(QStringLiteral("Symlinks")));
    result.size = block.value(QStringLiteral("Size")).toULongLong();
    result.idType = block.value(QStringLiteral("IdType")).toString();
    result.idLabel = block.value(QStringLiteral("IdLabel")).toString();
    result.hintIgnore = block.value(QStringLiteral("HintIgnore")).toBool();
    result.hintSystem = block.value(QStringLiteral("HintSystem")).toBool();
    result.drive = objectPath(block.value(QStringLiteral("Drive")));
    // hasFilesystem separates an unmounted file system (flag set, no mount points) from a block
    // with no file system at all.
    if (interfaces.contains(udisks::kFilesystemInterface)) {
        result.hasFilesystem = true;
        result.mountPoints =
            bytePaths(interfaces.value(udisks::kFilesystemInterface).value(QStringLiteral("MountPoints")));
    }
    // Without a Swapspace interface the empty map gives false, so only a swap area in use sets the
    // flag.
    result.activeSwap = interfaces.value(udisks::kSwapspaceInterface).value(QStringLiteral("Active")).toBool();
    return result;
}

UDisksDrive driveOf(const QVariantMap &drive)
{
    return {drive.value(QStringLiteral("Removable")).toBool(), drive.value(QStringLiteral("MediaRemovable")).toBool(),
            drive.value(QStringLiteral("ConnectionBus")).toString()};
}

} // namespace

bool UDisksBlock::isNamedBy(const QString &path) const
{
    if (path.isEmpty())
        return false;
    // The path is compared as given with the device and its links, and once more after resolving
    // links, so a link that is not in Symlinks but leads to the device still matches.
    const QString canonical = QFileInfo(path).canonicalFilePath();
    return device == path || device == canonical || symlinks.contains(path);
}

UDisksObjects UDisksObjects::read(const QDBusConnection &bus)
{
    UDisksObjects objects;
    // A bus that is not connected gives an empty snapshot without any call being made.
    if (!bus.isConnected())
        return objects;
    const QDBusMessage call = QDBusMessage::createMethodCall(udisks::kService, udisks::kRootPath,
                                                             udisks::kObjectManagerInterface,
                                                             QStringLiteral("GetManagedObjects"));
    const QDBusMessage reply = bus.call(call, QDBus::Block, kReadTimeoutMs);
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty())
        return objects;
    // qdbus_cast unpacks the reply into nested maps: object path, then interface name, then
    // property map.
    const ManagedObjects managed = qdbus_cast<ManagedObjects>(reply.arguments().constFirst());
    for (auto it = managed.cbegin(); it != managed.cend(); ++it) {
        if (it->contains(udisks::kBlockInterface))
            objects.m_blocks.append(blockOf(it.key().path(), *it));
        if (it->contains(udisks::kDriveInterface))
            objects.m_drives.insert(it.key().path(), driveOf(it->value(udisks::kDriveInterface)));
    }
    return objects;
}

// The first match wins, in the order of the managed-objects map, which is sorted by object path.
const UDisksBlock *UDisksObjects::blockNamedBy(const QString &path) const
{
    for (const UDisksBlock &block : m_blocks) {
        if (block.isNamedBy(path))
            return &block;
    }
    return nullptr;
}

// Matched against DeviceNumber exactly as UDisks2 reports it; see mountedVolumes for how the
// number is formed.
const UDisksBlock *UDisksObjects::blockNumbered(std::uint64_t deviceNumber) const
{
    for (const UDisksBlock &block : m_blocks) {
        if (block.deviceNumber == deviceNumber)
            return &block;
    }
    return nullptr;
}

} // namespace th
