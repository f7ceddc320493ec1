/*
 * Tests the Linux drive listing: parsing mountinfo, the text of one drive entry, and DriveList
 * over a small sysfs and proc tree that FakeSystem builds in a temporary folder. DriveList gets
 * the paths of mountinfo, swaps, class/block and dev/block, so the tests never read the real
 * machine. The listing tests check which mounts are offered as card volumes and the number each
 * takes among all mounted block volumes, followed by named devices and card folders. diskInDrive
 * is tested for media that are present, empty or missing, and for malformed device IDs.
 */
#include "platform/DriveList.h"

#include "common/Errors.h"
#include "platform/MountInfo.h"

#include <QDir>
#include <QFile>
#include <QLocale>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace th {
namespace {

TEST(MountInfo, ReadsFieldsAndDecodesEscapedPaths)
{
    const QString text =
        QStringLiteral("27 1 254:0 / / rw,relatime - ext4 /dev/vda rw\n"
                       "45 27 8:17 / /media/user/MY\\040CARD rw,nosuid shared:7 master:2 - fuseblk /dev/sdb1 rw\n"
                       "21 27 0:20 / /proc rw - proc proc rw\n"
                       "garbage line\n"
                       "50 27 8:18 /sub /mnt/a\\134b rw - vfat /dev/sdb2 rw\n");

    // The garbage line is skipped, so five lines give four entries.
    const QList<MountEntry> mounts = parseMountInfo(text);

    ASSERT_EQ(mounts.size(), 4);
    EXPECT_EQ(mounts[1].major, 8);
    EXPECT_EQ(mounts[1].minor, 17);
    // The mountinfo escape \040 becomes a space, and on the fifth line \134 becomes a backslash.
    EXPECT_EQ(mounts[1].mountPoint, QStringLiteral("/media/user/MY CARD"));
    // The optional fields shared:7 and master:2 before the '-' separator do not move the
    // file-system type or the source.
    EXPECT_EQ(mounts[1].fsType, QStringLiteral("fuseblk"));
    EXPECT_EQ(mounts[1].source, QStringLiteral("/dev/sdb1"));
    EXPECT_TRUE(mounts[1].isBlockVolume());
    // The proc mount (0:20) is not a block volume.
    EXPECT_FALSE(mounts[2].isBlockVolume());
    EXPECT_EQ(mounts[3].root, QStringLiteral("/sub"));
    EXPECT_EQ(mounts[3].mountPoint, QStringLiteral("/mnt/a\\b"));
}

TEST(DriveEntry, TextHasTheSizeInGibWithOneDecimal)
{
    struct Case
    {
        std::uint64_t bytes;
        int position;
        const char *text;
    };
    // Sizes are in binary gigabytes with one decimal and a comma: 31,890,341,888 / 1,073,741,824 ≈
    // 29.70 gives 29,7; 2^30 - 1 bytes rounds up to 1,0; 3 << 40 is 3072,0; zero gives 0,0.
    const Case cases[] = {
        {31'890'341'888ull, 4, "/media/u/CARD 29,7 Gb, #4"},
        {0, 0, "/media/u/CARD 0,0 Gb, #0"},
        {(1ull << 30) - 1, 2, "/media/u/CARD 1,0 Gb, #2"},
        {3ull << 40, 12, "/media/u/CARD 3072,0 Gb, #12"},
    };
    for (const Case &c : cases) {
        const DriveEntry entry{DriveEntry::Kind::Volume, QStringLiteral("/media/u/CARD"), QStringLiteral("/dev/sdb1"),
                               c.bytes, c.position};
        EXPECT_EQ(entry.text().toStdString(), c.text);
    }
}

// A small sysfs and proc of a machine started from a USB disk (root as
// /dev/root), with swap on another removable disk, a USB stick, an SD slot, an
// internal eMMC, a card reader, a fixed data disk and a loop device.
class FakeSystem
{
public:
    FakeSystem()
    {
        // Partition sda2 is what /dev/root resolves to through dev/block/8:2 below, so sda is the
        // disk the machine started from, and its other partition sda3 shares that disk.
        addDisk("sda", "devices/pci0000:00/usb2/2-1/host2/block/sda", "1", {"sda2", "sda3"});
        // sdg1 is listed in the fake swaps file, so sdg is the disk that carries swap.
        addDisk("sdg", "devices/pci0000:00/ata5/block/sdg", "1", {"sdg1", "sdg2"});
        addDisk("sdb", "devices/pci0000:00/usb1/1-1/host6/block/sdb", "0", {"sdb1"});
        addDisk("mmcblk0", "devices/platform/mmc0/mmc_host/mmc0/mmc0:1/block/mmcblk0", "0", {"mmcblk0p1"}, "SD");
        addDisk("mmcblk1", "devices/platform/mmc1/mmc_host/mmc1/mmc1:1/block/mmcblk1", "0", {"mmcblk1p1"}, "MMC");
        addDisk("sdc", "devices/pci0000:00/ata2/block/sdc", "1", {"sdc1"});
        addDisk("sdd", "devices/pci0000:00/ata3/block/sdd", "0", {"sdd1"});
        // A removable disk of size 0 stands for a reader with no card in it.
        addDisk("sde", "devices/pci0000:00/ata4/block/sde", "1", {"sde1"}, {}, "0");
        addDisk("loop0", "devices/virtual/block/loop0", "0", {});

        const QStringList mounts = {
            "8:2 / / ext4 /dev/root",
            "8:17 / media/CARD\\040ONE fuseblk /dev/sdb1",
            "0:20 / /proc proc proc",
            "179:1 / media/sd vfat /dev/mmcblk0p1",
            "179:9 / media/emmc ext4 /dev/mmcblk1p1",
            "8:33 / media/reader exfat /dev/sdc1",
            "8:49 / media/data ext4 /dev/sdd1",
            "7:0 / media/loop fuseblk /dev/loop0",
            "8:17 /sub media/bind fuseblk /dev/sdb1",
            "8:3 / media/home ext4 /dev/sda3",
            "8:65 / media/empty vfat /dev/sde1",
            "8:98 / media/beside-swap vfat /dev/sdg2",
        };
        QString text;
        // Every mount line gets its own mount ID, counting up from 30.
        int id = 30;
        for (const QString &line : mounts) {
            QStringList f = line.split(u' ');
            // Relative mount points are placed inside the temporary folder so that they exist on
            // disk.
            if (!f[2].startsWith(u'/'))
                f[2] = mountPoint(f[2]);
            // Each line takes mountinfo's field layout, with the separator '-' before the
            // file-system type and the source.
            text += QStringLiteral("%1 1 %2 %3 %4 rw - %5 %6 rw\n").arg(id++).arg(f[0], f[1], f[2], f[3], f[4]);
        }
        write(QStringLiteral("mountinfo"), text);
        QDir().mkpath(path(QStringLiteral("dev/block")));
        // The root mount names /dev/root, which can only be tied to sda2 through this dev/block
        // link on the device numbers.
        EXPECT_TRUE(QFile::link(path(QStringLiteral("devices/pci0000:00/usb2/2-1/host2/block/sda/sda2")),
                                path(QStringLiteral("dev/block/8:2"))));
        write(QStringLiteral("swaps"),
              QStringLiteral("Filename Type Size Used Priority\n/dev/sdg1 partition 1000 0 -2\n"));
    }

    DriveList driveList() const
    {
        return DriveList({path(QStringLiteral("mountinfo")), path(QStringLiteral("swaps")),
                          path(QStringLiteral("class/block")), path(QStringLiteral("dev/block"))});
    }

    // A mount point as the fake mountinfo names it; escapes decoded, folder created.
    QString mountPoint(const QString &relative) const
    {
        // The escape is decoded to create the real folder and added back for the mountinfo text; a
        // space in the path would split the fields otherwise.
        const QString decoded = QString(relative).replace(QStringLiteral("\\040"), QStringLiteral(" "));
        const QString full = path(decoded);
        QDir().mkpath(full);
        return QString(full).replace(u' ', QStringLiteral("\\040"));
    }
    QString path(const QString &relative) const { return m_dir.filePath(relative); }

private:
    void addDisk(const QString &disk, const QString &devicePath, const QString &removable,
                 const QStringList &partitions, const QString &cardType = {},
                 const QString &size = QStringLiteral("62333952"))
    {
        // Each disk gets a folder under devices with its removable and size files, an optional
        // device/type card kind, and a class/block link named after the disk.
        const QString diskDir = path(devicePath);
        QDir().mkpath(diskDir);
        write(devicePath + QStringLiteral("/removable"), removable);
        write(devicePath + QStringLiteral("/size"), size);
        if (!cardType.isEmpty()) {
            QDir().mkpath(diskDir + QStringLiteral("/device"));
            write(devicePath + QStringLiteral("/device/type"), cardType + u'\n');
        }
        link(disk, diskDir);
        // Partitions live inside the disk's folder, each with a partition marker and the same size
        // as the disk.
        for (const QString &partition : partitions) {
            const QString partDir = devicePath + u'/' + partition;
            QDir().mkpath(path(partDir));
            write(partDir + QStringLiteral("/partition"), QStringLiteral("1"));
            write(partDir + QStringLiteral("/size"), size);
            link(partition, path(partDir));
        }
    }
    void link(const QString &name, const QString &target)
    {
        QDir().mkpath(path(QStringLiteral("class/block")));
        // Each name can be linked only once, since QFile::link fails when the link already exists.
        EXPECT_TRUE(QFile::link(target, path(QStringLiteral("class/block/") + name)));
    }
    void write(const QString &relative, const QString &text)
    {
        QFile file(path(relative));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(text.toUtf8());
    }

    QTemporaryDir m_dir;
};

struct Listed
{
    DriveEntry::Kind kind;
    QString root;
    int position;
};

void expectEntries(const QList<DriveEntry> &entries, const QList<Listed> &expected)
{
    ASSERT_EQ(entries.size(), expected.size());
    for (qsizetype i = 0; i < entries.size(); ++i) {
        SCOPED_TRACE(entries[i].text().toStdString());
        EXPECT_EQ(entries[i].kind, expected[i].kind);
        EXPECT_EQ(entries[i].root, expected[i].root);
        EXPECT_EQ(entries[i].position, expected[i].position);
        EXPECT_GT(entries[i].totalBytes, 0u);
        // The text must be the root, a size in GiB with one decimal after a comma, and the entry's
        // number, for example "/media/u/CARD 29,7 Gb, #4".
        const QRegularExpression shape(u'^' + QRegularExpression::escape(expected[i].root)
                                       + QStringLiteral(" \\d+,\\d Gb, #") + QString::number(expected[i].position)
                                       + u'$');
        EXPECT_TRUE(shape.match(entries[i].text()).hasMatch());
    }
}

TEST(DriveList, ListsMountedVolumesOfCardDisksNumberedAmongAllBlockVolumes)
{
    FakeSystem system;
    // Only mounts on removable or SD card disks are listed: the USB stick (#1), the SD slot (#2)
    // and the card reader (#4). The root disk, the eMMC, the fixed disk, the disk beside swap, the
    // reader with no card, the loop device and the second mount of sdb1 are all left out.
    const auto entries = system.driveList().entries({}, {});

    expectEntries(entries, {
                               {DriveEntry::Kind::Volume, system.path("media/CARD ONE"), 1},
                               {DriveEntry::Kind::Volume, system.path("media/sd"), 2},
                               {DriveEntry::Kind::Volume, system.path("media/reader"), 4},
                           });
    EXPECT_EQ(entries[0].device, QStringLiteral("/dev/sdb1"));
}

TEST(DriveList, NamedDevicesAndCardFoldersFollowTheVolumes)
{
    FakeSystem system;
    QTemporaryDir dir;
    const QString image = dir.filePath(QStringLiteral("card.img"));
    const QString emptyImage = dir.filePath(QStringLiteral("empty.img"));
    QFile file(image);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    ASSERT_TRUE(file.resize(64 << 20));
    QFile(emptyImage).open(QIODevice::WriteOnly);
    const QString cardFolder = dir.filePath(QStringLiteral("copy"));
    QDir().mkpath(cardFolder);

    // The loop device is mounted, so naming it adds its volume (#6). Of the named files only the
    // 64 MiB image is listed, and the folder that does not exist is dropped.
    const auto entries =
        system.driveList().entries({QStringLiteral("/dev/loop0"), image, emptyImage, QStringLiteral("relative.img")},
                                   {cardFolder, dir.filePath(QStringLiteral("missing"))});

    // 10 block volumes are mounted (#0-#9); the named ones and folders count on from there.
    expectEntries(entries, {
                               {DriveEntry::Kind::Volume, system.path("media/CARD ONE"), 1},
                               {DriveEntry::Kind::Volume, system.path("media/sd"), 2},
                               {DriveEntry::Kind::Volume, system.path("media/reader"), 4},
                               {DriveEntry::Kind::Volume, system.path("media/loop"), 6},
                               {DriveEntry::Kind::Device, image, 10},
                               {DriveEntry::Kind::CardFolder, cardFolder, 13},
                           });
    // A named device's size is the size of its file.
    EXPECT_EQ(entries[4].totalBytes, 64u << 20);
    // A card folder has no device path.
    EXPECT_TRUE(entries[5].device.isEmpty());
}

TEST(DriveList, MediumTest)
{
    FakeSystem system;
    const DriveList list = system.driveList();
    QTemporaryDir dir;
    const QString image = dir.filePath(QStringLiteral("card.img"));
    QFile file(image);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));

    // A file of zero bytes counts as no disk in the drive; once it grows to 512 bytes it counts as
    // one.
    EXPECT_FALSE(list.diskInDrive(image)) << "empty image";
    ASSERT_TRUE(file.resize(512));
    EXPECT_TRUE(list.diskInDrive(image));
    EXPECT_TRUE(list.diskInDrive(QStringLiteral("/dev/sdb1")));
    // sde1 exists, but its disk's size is 0.
    EXPECT_FALSE(list.diskInDrive(QStringLiteral("/dev/sde1"))) << "reader without a card";
    EXPECT_FALSE(list.diskInDrive(dir.filePath(QStringLiteral("nothing"))));
    // An empty ID, a bare partition name or a lone letter is not an ID at all, and raises
    // ConversionError instead of returning false.
    for (const QString &bad : {QString(), QStringLiteral("sdb1"), QStringLiteral("E")}) {
        try {
            list.diskInDrive(bad);
            ADD_FAILURE() << "no error for " << bad.toStdString();
        } catch (const ConversionError &error) {
            EXPECT_EQ(error.message(), QStringLiteral("Неверное ID устройства"));
        }
    }
}

// The only mount is the root, and the swaps, block and dev paths do not exist; the listing is then
// empty rather than an error.
TEST(DriveList, MachineWithoutCardsGivesAnEmptyList)
{
    QTemporaryDir dir;
    QFile mountinfo(dir.filePath(QStringLiteral("mountinfo")));
    ASSERT_TRUE(mountinfo.open(QIODevice::WriteOnly));
    mountinfo.write("27 1 254:0 / / rw - ext4 /dev/vda rw\n");
    mountinfo.close();
    const DriveList list({mountinfo.fileName(), dir.filePath(QStringLiteral("swaps")),
                          dir.filePath(QStringLiteral("block")), dir.filePath(QStringLiteral("dev"))});
    EXPECT_TRUE(list.entries({}, {}).isEmpty());
}

} // namespace
} // namespace th
