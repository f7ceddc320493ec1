/*
 * Turns a command's CARD argument into a drive entry. It first tries the mounted volumes and
 * devices of the drive list, matching a folder by its canonical root and anything else by its
 * device path. Failing that, a folder that holds the card data file becomes a card-folder entry.
 * Anything else is a FileError. cardDataFile then maps an entry to its data file path.
 */
#include "app/CardArgument.h"

#include "card/DataFileHeaderProbe.h"
#include "common/Errors.h"
#include "platform/DriveList.h"

#include <QDir>
#include <QFileInfo>

namespace th {

namespace {

// A path that does not exist has an empty canonical path, so the absolute path is compared
// instead; this keeps both sides of a comparison in the same form.
QString canonicalOrAbsolute(const QString &path)
{
    const QFileInfo info(path);
    const QString canonical = info.canonicalFilePath();
    return canonical.isEmpty() ? info.absoluteFilePath() : canonical;
}

} // namespace

DriveEntry resolveCardArgument(const QString &card, const QStringList &namedDevices)
{
    const QString path = canonicalOrAbsolute(card);
    const bool folder = QFileInfo(path).isDir();
    QStringList devices = namedDevices;
    // A file or device path is added to the devices asked for, so the drive list reports it even
    // when it was not named with --device.
    if (!folder)
        devices << path;
    // Only the named devices are passed, with no card folders, so a folder can match only a
    // mounted volume's root here.
    for (const DriveEntry &entry : DriveList().entries(devices, {})) {
        if ((folder && canonicalOrAbsolute(entry.root) == path) || (!folder && entry.device == path))
            return entry;
    }
    // Reached only when no drive-list entry matched; the folder entry carries an empty device text
    // and two zero values.
    if (folder && QFileInfo(QDir(path).filePath(data_file_header::kFileName)).isFile())
        return {DriveEntry::Kind::CardFolder, path, QString(), 0, 0};
    throw FileError(QStringLiteral("\"%1\" - не карта: ни смонтированная карта, ни устройство, ни папка с файлом %2")
                        .arg(card, data_file_header::kFileName));
}

QString cardDataFile(const DriveEntry &entry)
{
    const QString path = data_file_header::dataFilePath(entry);
    if (path.isEmpty())
        throw FileError(QStringLiteral("Карта %1 не смонтирована: файл %2 недоступен")
                            .arg(entry.device, data_file_header::kFileName));
    return path;
}

} // namespace th
