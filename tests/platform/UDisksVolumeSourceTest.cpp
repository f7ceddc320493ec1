/*
 * Tests UDisksVolumeSource on a made-up machine, described by fixed UDisks2 block and drive
 * objects and a mountinfo file written to a temporary folder. The first test builds one block and
 * one mount line per Volume so that both views agree on device numbers, then adds a swap block and
 * extra mount lines. It expects mountedVolumes() to list volumes in mount-line order, each marked
 * as card or not. The second test checks deviceSize lookups by device path, by symlink and for a
 * plain file. The last checks the refusal, dismissal, busy and text results UDisksFailure gives
 * for various UDisks2 and D-Bus error names.
 */
#include "platform/UDisksFailure.h"
#include "platform/UDisksVolumeSource.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/sysmacros.h>

namespace th {
namespace {

// One mounted volume of a made-up machine: its mount line and what UDisks2 says of it.
struct Volume
{
    int major;
    int minor;
    const char *device;
    const char *mountPoint;
    const char *drive; // "/" for none
    bool hintSystem = false;
    bool hintIgnore = false;
    bool activeSwap = false;
};

TEST(UDisksVolumeSource, CardsAreFileSystemsOfRemovableDrivesNumberedInMountOrder)
{
    // Each drive's third field is "usb", "sdio" or empty. In this table, only drives with "usb" or
    // "sdio" end up holding cards, and then only when nothing else rules them out.
    const QMap<QString, UDisksDrive> drives{
        {QStringLiteral("/d/vda"), {false, false, QString()}},
        {QStringLiteral("/d/usbreader"), {false, true, QStringLiteral("usb")}},
        {QStringLiteral("/d/sdslot"), {true, true, QStringLiteral("sdio")}},
        {QStringLiteral("/d/emmc"), {false, false, QStringLiteral("sdio")}},
        {QStringLiteral("/d/usbdisk"), {false, false, QStringLiteral("usb")}},
        {QStringLiteral("/d/bootstick"), {true, false, QStringLiteral("usb")}},
        {QStringLiteral("/d/sata"), {false, false, QString()}},
    };
    const Volume volumes[] = {
        {254, 0, "/dev/vda", "/", "/d/vda", true},
        {8, 17, "/dev/sdb1", "/media/u/CARD", "/d/usbreader"},
        {179, 1, "/dev/mmcblk0p1", "/media/u/SD", "/d/sdslot"},
        {179, 9, "/dev/mmcblk1p1", "/media/u/EMMC", "/d/emmc", true},
        {8, 33, "/dev/sdc1", "/media/u/HIDDEN", "/d/usbdisk", false, true},
        {8, 49, "/dev/sdd1", "/media/u/STICK", "/d/bootstick"},
        {7, 0, "/dev/loop0", "/media/u/IMAGE", "/"},
        {8, 65, "/dev/sde1", "/media/data", "/d/sata"},
        {8, 81, "/dev/sdf1", "/media/u/DISK", "/d/usbdisk"},
    };
    QList<UDisksBlock> blocks;
    QString mountInfo;
    // Mount ids start at 30 and rise by one per line. The lines follow the Linux mountinfo layout:
    // id, parent, major:minor, root, mount point, options, "-", file system type and source.
    int id = 30;
    for (const Volume &v : volumes) {
        UDisksBlock block;
        block.device = QString::fromLatin1(v.device);
        // Using the same major and minor as the mount line ties each block to its line.
        block.deviceNumber = ::makedev(unsigned(v.major), unsigned(v.minor));
        block.drive = QString::fromLatin1(v.drive);
        block.hintSystem = v.hintSystem;
        block.hintIgnore = v.hintIgnore;
        block.hasFilesystem = true;
        block.mountPoints = {QString::fromLatin1(v.mountPoint)};
        blocks << block;
        mountInfo += QStringLiteral("%1 1 %2:%3 / %4 rw - ext4 %5 rw\n")
                         .arg(id++)
                         .arg(v.major)
                         .arg(v.minor)
                         .arg(QString::fromLatin1(v.mountPoint), block.device);
    }
    // The boot stick's swap, and a mount UDisks2 knows nothing of; a second mount of the card.
    UDisksBlock swap;
    swap.device = QStringLiteral("/dev/sdd2");
    swap.drive = QStringLiteral("/d/bootstick");
    swap.activeSwap = true;
    blocks << swap;
    // 8:97 has no block object, yet it still appears as a non-card. 8:17 is a second mount of the
    // card reader's volume and /proc is a pseudo file system, and neither appears in the result.
    mountInfo += QStringLiteral("60 1 8:97 / /media/u/OTHER rw - vfat /dev/sdg1 rw\n"
                                "61 1 8:17 / /mnt/again rw - fuseblk /dev/sdb1 rw\n"
                                "62 1 0:20 / /proc rw - proc proc rw\n");
    QTemporaryDir dir;
    QFile file(dir.filePath(QStringLiteral("mountinfo")));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(mountInfo.toUtf8());
    file.close();

    const UDisksVolumeSource source(UDisksObjects(blocks, drives), file.fileName());
    const QList<MountedVolume> mounted = source.mountedVolumes();
    struct Expected
    {
        const char *device;
        const char *mountPoint;
        bool card;
    };
    const Expected expected[] = {
        {"/dev/vda", "/", false},
        {"/dev/sdb1", "/media/u/CARD", true},       // USB card reader
        {"/dev/mmcblk0p1", "/media/u/SD", true},    // SD slot
        {"/dev/mmcblk1p1", "/media/u/EMMC", false}, // built-in memory: the system's
        {"/dev/sdc1", "/media/u/HIDDEN", false},    // hidden by UDisks2
        {"/dev/sdd1", "/media/u/STICK", false},     // its drive holds active swap
        {"/dev/loop0", "/media/u/IMAGE", false},    // no drive: listed only when named
        {"/dev/sde1", "/media/data", false},        // fixed disk
        {"/dev/sdf1", "/media/u/DISK", true},       // USB disk
        {"/dev/sdg1", "/media/u/OTHER", false},     // unknown to UDisks2
    };
    // Nine Volume rows plus /dev/sdg1 give ten entries. The size is asserted first so that the
    // indexing below stays in range.
    ASSERT_EQ(mounted.size(), std::size(expected));
    for (qsizetype i = 0; i < mounted.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(mounted[i].device.toStdString(), expected[i].device);
        EXPECT_EQ(mounted[i].mountPoint.toStdString(), expected[i].mountPoint);
        EXPECT_EQ(mounted[i].card, expected[i].card);
    }
}

TEST(UDisksVolumeSource, SizesBlocksUDisksKnowsAndImageFiles)
{
    UDisksBlock card;
    card.device = QStringLiteral("/dev/sdb1");
    card.symlinks = {QStringLiteral("/dev/disk/by-label/TornvelSD")};
    card.size = 31'914'983'424;
    const UDisksVolumeSource source(UDisksObjects({card}, {}));
    EXPECT_EQ(source.deviceSize(QStringLiteral("/dev/sdb1")), card.size);
    // The symlink leads to the same block, so the size is found through either name; an unknown
    // device yields no value.
    EXPECT_EQ(source.deviceSize(QStringLiteral("/dev/disk/by-label/TornvelSD")), card.size);
    EXPECT_FALSE(source.deviceSize(QStringLiteral("/dev/sdz1")));

    QTemporaryDir dir;
    QFile image(dir.filePath(QStringLiteral("card.img")));
    ASSERT_TRUE(image.open(QIODevice::WriteOnly));
    ASSERT_TRUE(image.resize(1 << 20));
    // A path that is not a UDisks2 block but a regular file is sized by its length, here 1 MiB.
    EXPECT_EQ(source.deviceSize(image.fileName()), 1u << 20);
}

TEST(UDisksFailure, RefusalsAndOtherErrorsReadAsTheUserNeeds)
{
    const QString card = QStringLiteral("/dev/sdb1 (TornvelSD)");
    struct Case
    {
        const char *name;
        bool refused;
        bool dismissed;
        const char *text;
    };
    // Both NotAuthorized variants and D-Bus AccessDenied count as refusals and share one text.
    // Only NotAuthorizedDismissed also counts as dismissed, and any other name gives the generic
    // text ending with the error message.
    const Case cases[] = {
        {"org.freedesktop.UDisks2.Error.NotAuthorized", true, false,
         "Система не разрешила доступ к карте /dev/sdb1 (TornvelSD) (служба UDisks2, polkit). "
         "Разрешение даёт администратор компьютера."},
        {"org.freedesktop.UDisks2.Error.NotAuthorizedCanObtain", true, false,
         "Система не разрешила доступ к карте /dev/sdb1 (TornvelSD) (служба UDisks2, polkit). "
         "Разрешение даёт администратор компьютера."},
        {"org.freedesktop.UDisks2.Error.NotAuthorizedDismissed", true, true,
         "Запрос разрешения на доступ к карте /dev/sdb1 (TornvelSD) отменён."},
        {"org.freedesktop.DBus.Error.AccessDenied", true, false,
         "Система не разрешила доступ к карте /dev/sdb1 (TornvelSD) (служба UDisks2, polkit). "
         "Разрешение даёт администратор компьютера."},
        {"org.freedesktop.UDisks2.Error.Failed", false, false,
         "Ошибка службы UDisks2 (доступ к карте /dev/sdb1 (TornvelSD)): Error opening /dev/sdb1"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const UDisksFailure failure{QString::fromLatin1(c.name), QStringLiteral("Error opening /dev/sdb1")};
        EXPECT_EQ(failure.refused(), c.refused);
        EXPECT_EQ(failure.dismissed(), c.dismissed);
        EXPECT_EQ(failure.text(UDisksAction::Access, card).toStdString(), c.text);
    }
    // A name that merely ends in "Dismissed" is not taken as a dismissal, and an empty message
    // leaves the text ending in ": ".
    const UDisksFailure other{QStringLiteral("x.Dismissed"), {}};
    EXPECT_EQ(other.text(UDisksAction::Format, card).toStdString(),
              "Ошибка службы UDisks2 (форматирование карты /dev/sdb1 (TornvelSD)): ");
    // busy() is true for a generic failure whose message reports "Device or resource busy".
    EXPECT_TRUE((UDisksFailure{QStringLiteral("org.freedesktop.UDisks2.Error.Failed"),
                               QStringLiteral("Error formatting: Device or resource busy")}
                     .busy()));
}

} // namespace
} // namespace th
