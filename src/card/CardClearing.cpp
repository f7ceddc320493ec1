#include "card/CardClearing.h"

#include "card/CardFileIo.h"
#include "card/CardFileLayout.h"
#include "card/CardVolume.h"
#include "card/DataFileHeaderProbe.h"
#include "card/FileHeader.h"
#include "card/FileParams.h"
#include "common/Errors.h"
#include "common/UserDialogs.h"

#include <QFile>

#include <algorithm>

namespace th {

namespace {

constexpr qint64 kClearedRuns = 128;
constexpr qint64 kUsedSectorBytes = 4;

void writeZeros(QFile &file, qint64 offset, qint64 count)
{
    cardfile::seekTo(file, offset);
    const QByteArray zeros(count, '\0');
    if (file.write(zeros) != count)
        throw FileError(QStringLiteral("Ошибка записи в файл \"%1\": %2").arg(file.fileName(), file.errorString()));
}

} // namespace

bool clearCardData(CardVolume &volume, const std::function<void(const QStringList &)> &infoLines)
{
    const auto entry = volume.selectedEntry();
    if (!entry) {
        volume.dialogs().error(QStringLiteral("Не выбран SD"));
        return false;
    }
    readFileParams(volume);
    infoLines(displayParams(volume));
    if (!volume.dialogs().confirm(QStringLiteral("Все данные будут стёрты! Продолжить?"), ConfirmButtons::OkCancel,
                                  MessageIcon::Question))
        return false;

    const QString path = data_file_header::dataFilePath(*entry);
    if (path.isEmpty())
        throw DeviceError(QStringLiteral("Карта %1 не смонтирована: файл %2 недоступен")
                              .arg(entry->device, data_file_header::kFileName));
    QFile file(path);
    cardfile::openCardFile(file, QIODevice::ReadWrite | QIODevice::ExistingOnly);
    // Only a card data file is cleared: any other file of that name keeps its bytes.
    if (!hasHeaderText(cardfile::readUpTo(file, cardfile::kSectorSize))) {
        throw FileError(QStringLiteral("Файл \"%1\" не является файлом данных карты: он не начинается с текста "
                                       "\"%2\". Файл не очищен")
                            .arg(path, QString::fromLatin1(cardfile::kHeaderText)));
    }
    // The file keeps its size: a short copy of a card is not lengthened.
    const qint64 start = cardfile::kLastUsedSectorOffset;
    const qint64 end = std::min(file.size(), start + kClearedRuns * cardfile::kSectorSize);
    if (end > start) {
        // The used-sector count reaches the card before any data is erased:
        // a clearing cut short leaves a card that reads as empty, never one
        // whose blocks have lost part of their data.
        writeZeros(file, start, std::min(kUsedSectorBytes, end - start));
        cardfile::flushToCard(file);
        writeZeros(file, start, end - start);
    }
    cardfile::flushToCard(file);
    // The card map built next shows the cleared count, not the one read before.
    volume.usedSectors = 0;
    return true;
}

} // namespace th
