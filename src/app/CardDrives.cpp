/*
 * Finds the cards that commands act on. cardDrives builds the offered list, adding the demo card
 * only when nothing else is found. cardEntry resolves a CARD argument: for a folder it looks for a
 * block volume mounted there in the mount table and otherwise treats it as a card folder; for a
 * file it prefers a volume entry over a plain device entry. cardDataFile and
 * requireInitialisedDataFile build on cardEntry to reach the card's data file and check its
 * header. preparedCardEntry is stricter and accepts only entries that have a raw volume.
 */
#include "app/CardDrives.h"

#include "app/Command.h"
#include "app/CommandLine.h"
#include "app/DemoCard.h"
#include "card/CardFileIo.h"
#include "card/CardSelection.h"
#include "card/DataFileHeaderProbe.h"
#include "card/FileHeader.h"
#include "common/Errors.h"
#include "platform/CardAccess.h"
#include "platform/MountInfo.h"

#include <QFile>
#include <QFileInfo>

#include <optional>

namespace th {

namespace {

// A missing path has no canonical form, so its absolute path is used; this keeps comparisons with
// drive-list paths in one form.
QString canonicalOrAbsolute(const QString &path)
{
    const QFileInfo info(path);
    const QString canonical = info.canonicalFilePath();
    return canonical.isEmpty() ? info.absoluteFilePath() : canonical;
}

// The device mounted at a folder, when a block volume is mounted there.
std::optional<QString> deviceMountedAt(const QString &folder)
{
    // An unreadable mount table gives no device, and cardEntry then falls back to a card-folder
    // entry.
    QFile file(DriveSources().mountInfoPath);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    std::optional<QString> device;
    for (const MountEntry &mount : parseMountInfo(QString::fromUtf8(file.readAll()))) {
        if (mount.isBlockVolume() && canonicalOrAbsolute(mount.mountPoint) == folder)
            device = mount.source; // the last mount on a folder is the one seen there
    }
    return device;
}

// An empty root or device means "any". The first entry of the wanted kind whose canonical paths
// match is returned.
std::optional<DriveEntry> findEntry(const QList<DriveEntry> &entries, DriveEntry::Kind kind, const QString &root,
                                    const QString &device)
{
    for (const DriveEntry &entry : entries) {
        const bool sameRoot = root.isEmpty() || canonicalOrAbsolute(entry.root) == root;
        const bool sameDevice = device.isEmpty() || canonicalOrAbsolute(entry.device) == device;
        if (entry.kind == kind && sameRoot && sameDevice)
            return entry;
    }
    return std::nullopt;
}

} // namespace

// The demo card is made only when --demo is given and no entry was found. The cards list is copied
// so the options stay unchanged.
QList<DriveEntry> cardDrives(const GlobalOptions &options, const Clock &clock)
{
    const DriveList drives = card_access::driveList();
    QList<DriveEntry> entries = drives.entries(options.devices, options.cards);
    if (options.demo && entries.isEmpty())
        entries = drives.entries(options.devices, QStringList(options.cards) << DemoCard::ensure(clock));
    return entries;
}

// A path that does not exist fails at once, before the drive list is built.
DriveEntry cardEntry(const QString &card)
{
    const QFileInfo info(card);
    if (!info.exists())
        throw FileError(QStringLiteral("Карта \"%1\" не найдена").arg(card));
    const QString path = canonicalOrAbsolute(card);
    const DriveList drives = card_access::driveList();
    std::optional<DriveEntry> entry;
    if (info.isDir()) {
        // A folder that is a mount point is looked up as a Volume of the device mounted there,
        // with the root matched as well.
        if (const auto device = deviceMountedAt(path))
            entry = findEntry(drives.entries({*device}, {}), DriveEntry::Kind::Volume, path, {});
        if (!entry)
            entry = findEntry(drives.entries({}, {path}), DriveEntry::Kind::CardFolder, path, {});
    } else {
        const QList<DriveEntry> entries = drives.entries({path}, {});
        // For a device or image file, a Volume entry of that device is taken in preference to a
        // bare Device entry.
        entry = findEntry(entries, DriveEntry::Kind::Volume, {}, path);
        if (!entry)
            entry = findEntry(entries, DriveEntry::Kind::Device, {}, path);
    }
    if (!entry)
        throw FileError(QStringLiteral("Карта \"%1\" не найдена среди устройств: нет носителя или не удаётся "
                                       "определить его размер")
                            .arg(card));
    return *entry;
}

// Only entries with a raw volume can be prepared. The wanted path may equal the entry's device or
// its canonical mount root; devices outside the removable list count only when passed in
// namedDevices.
DriveEntry preparedCardEntry(const QString &device, const QStringList &namedDevices)
{
    const QString wanted = canonicalOrAbsolute(device);
    for (const DriveEntry &entry : card_access::driveList().entries(namedDevices, {})) {
        if (entry.hasRawVolume() && (entry.device == wanted || canonicalOrAbsolute(entry.root) == wanted))
            return entry;
    }
    throw DeviceError(QStringLiteral("%1 - не съёмная карта из списка устройств; устройство, которое не "
                                     "значится съёмным, подготавливается, только если названо ключом --device")
                          .arg(device));
}

QString cardDataFile(const QString &card)
{
    const DriveEntry entry = cardEntry(card);
    // An empty path means the entry's volume is not mounted, so no file system gives access to the
    // data file.
    QString path = data_file_header::dataFilePath(entry);
    if (path.isEmpty())
        throw FileError(QStringLiteral("Карта %1 не смонтирована: файл %2 недоступен")
                            .arg(entry.device, data_file_header::kFileName));
    return path;
}

// Only the first sector is read, at most, and it must hold the header text. A missing file and a
// file without the header both give NotInitialisedError.
void requireInitialisedDataFile(const QString &dataFile)
{
    if (!QFileInfo::exists(dataFile))
        throw NotInitialisedError(notInitialisedText());
    QFile file(dataFile);
    cardfile::openCardFile(file, QIODevice::ReadOnly);
    if (!hasHeaderText(cardfile::readUpTo(file, cardfile::kSectorSize)))
        throw NotInitialisedError(notInitialisedText());
}

} // namespace th
