#include "card/CardSelection.h"

#include "card/CardVolume.h"
#include "card/DataFileHeaderProbe.h"
#include "card/MarkerSector.h"
#include "common/UserDialogs.h"

#include <QFileInfo>

namespace th {

namespace {

QString selectedLine(const DriveEntry &entry)
{
    return QStringLiteral("Выбрано <") + entry.text() + u'>';
}

QStringList sectorLines(const CardVolume &volume)
{
    return {QStringLiteral("Начальный сектор файла - ") + QString::number(volume.fileFirstSector),
            QStringLiteral("Последний сектор файла - ") + QString::number(volume.fileLastSector),
            QStringLiteral("Занято секторов - ") + QString::number(volume.usedSectors)};
}

void reportNotInitialised(CardVolume &volume, CardSelection &result)
{
    volume.dialogs().error(notInitialisedText());
    result.memoLines << notInitialisedText();
    result.notInitialised = true;
}

// A card folder has no volume: its data file is read through the file system
// and only what works on the file is enabled.
CardSelection selectCardFolder(CardVolume &volume, const DriveEntry &entry)
{
    CardSelection result;
    result.clearMemo = true;
    result.memoLines << selectedLine(entry);
    volume.openDiskDirectAccessHandle(); // remembers the entry; the file is read below
    volume.closeVolume();
    const QString path = data_file_header::dataFilePath(entry);
    const auto header = data_file_header::readHeaderSector(path);
    if (!header || !data_file_header::startsWithHeaderText(*header)) {
        reportNotInitialised(volume, result);
        return result;
    }
    volume.fileFirstSector = 0;
    volume.fileLastSector = std::uint32_t(QFileInfo(path).size() / qint64(kSectorSize));
    volume.usedSectors = data_file_header::lastUsedSector(*header);
    result.buttons.clearFile = true;
    result.buttons.browse = true;
    result.memoLines << sectorLines(volume);
    return result;
}

// The card data file exists through the file system and the sector the marker
// names starts with its header text. A failed read counts as a mismatch.
bool dataFileMatches(CardVolume &volume, const DriveEntry &entry, std::uint32_t firstSector)
{
    const QString path = data_file_header::dataFilePath(entry);
    if (path.isEmpty() || !QFileInfo::exists(path))
        return false;
    return volume.readSector(firstSector) && data_file_header::startsWithHeaderText(volume.buffer);
}

} // namespace

QString notInitialisedText()
{
    return QStringLiteral("SD карта не инициализирована");
}

CardSelection selectCard(CardVolume &volume)
{
    if (!volume.selectedEntry())
        return {};
    const DriveEntry entry = *volume.selectedEntry();
    if (!entry.hasRawVolume())
        return selectCardFolder(volume, entry);

    CardSelection result;
    result.clearMemo = true;
    if (!volume.openDiskDirectAccessHandle()) {
        result.memoLines << u'<' + entry.text() + QStringLiteral("> ошибка доступа");
        if (const auto reason = volume.lastOpenFailureReason())
            result.memoLines << *reason;
        volume.closeVolume();
        return result;
    }
    result.memoLines << selectedLine(entry);

    volume.DiskGeometry = volume.requestGeometry();
    if (!volume.DiskGeometry) {
        volume.dialogs().error(QStringLiteral("Ошибка доступа к устройству"));
        volume.closeVolume();
        return result;
    }
    result.buttons.iniSD = true;

    // A failed read leaves an older sector in the buffer: it must not pass for this card's marker.
    if (volume.readSector(MarkerSector::kSector) && MarkerSector::isValid(volume.buffer)) {
        const MarkerSector marker = MarkerSector::decode(volume.buffer);
        if (dataFileMatches(volume, entry, marker.firstSector)) {
            volume.fileFirstSector = marker.firstSector;
            volume.fileLastSector = marker.endSector;
            volume.usedSectors = data_file_header::lastUsedSector(volume.buffer);
            result.buttons = {true, true, true, true};
            result.memoLines << sectorLines(volume);
            volume.closeVolume();
            return result;
        }
    }
    reportNotInitialised(volume, result);
    volume.closeVolume();
    return result;
}

} // namespace th
