#pragma once

#include <QDBusConnection>
#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>

#include <cstdint>

namespace th {

// A block device as UDisks2 reports it.
struct UDisksBlock
{
    QString objectPath;
    QString device;                 // "/dev/sdb1"
    std::uint64_t deviceNumber = 0; // major and minor as the kernel's dev_t
    QStringList symlinks;
    std::uint64_t size = 0;
    QString idType;  // "exfat"
    QString idLabel; // "TornvelSD"
    bool hintIgnore = false;
    bool hintSystem = false;
    QString drive; // object path of its drive; "/" when it has none (loop devices)
    bool hasFilesystem = false;
    QStringList mountPoints;
    bool activeSwap = false;

    // Whether a path names this device: the device itself or one of its links.
    bool isNamedBy(const QString &path) const;
};

// A drive (a card reader, a USB stick) as UDisks2 reports it.
struct UDisksDrive
{
    bool removable = false;      // Removable: the drive itself can be unplugged
    bool mediaRemovable = false; // MediaRemovable: it takes cards or discs
    QString connectionBus;       // "usb", "sdio", "ieee1394" or empty
};

// What the UDisks2 object manager reports at one moment.
class UDisksObjects
{
public:
    UDisksObjects() = default;
    UDisksObjects(QList<UDisksBlock> blocks, QMap<QString, UDisksDrive> drives)
        : m_blocks(std::move(blocks))
        , m_drives(std::move(drives))
    {
    }

    // Reads all objects; empty when UDisks2 does not answer.
    static UDisksObjects read(const QDBusConnection &bus);

    const QList<UDisksBlock> &blocks() const { return m_blocks; }
    // The block that a device path (or one of its links) names; null when none.
    const UDisksBlock *blockNamedBy(const QString &path) const;
    // The block of a device number; null when none.
    const UDisksBlock *blockNumbered(std::uint64_t deviceNumber) const;
    // The drive at an object path; a default (not removable) drive when none.
    UDisksDrive drive(const QString &objectPath) const { return m_drives.value(objectPath); }

private:
    QList<UDisksBlock> m_blocks;
    QMap<QString, UDisksDrive> m_drives;
};

} // namespace th
