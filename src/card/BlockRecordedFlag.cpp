#include "card/BlockRecordedFlag.h"

#include "card/BlockHeader.h"
#include "card/CardFileIo.h"
#include "card/CardFileLayout.h"
#include "common/Errors.h"

#include <QFile>

namespace th {

using namespace cardfile;

namespace {

void writeFlag(QFile &file, qint64 headerSector, bool set)
{
    const qint64 position = headerSector * kSectorSize;
    seekTo(file, position);
    QByteArray sector = readUpTo(file, kSectorSize);
    if (!hasBlockMagic(sector)) {
        throw FileError(QStringLiteral("В файле \"%1\" в секторе %2 нет заголовка блока данных")
                            .arg(file.fileName())
                            .arg(headerSector));
    }
    sector[kRecordedFlagOffset] = set ? 1 : 0;
    seekTo(file, position);
    if (file.write(sector) != sector.size())
        throw FileError(QStringLiteral("Ошибка записи в файл \"%1\": %2").arg(file.fileName(), file.errorString()));
}

} // namespace

void setDataBlockRecorded(const QString &cardFileName, qint64 headerSector, bool set)
{
    QFile file(cardFileName);
    // A card taken out must not leave a new empty file behind.
    openCardFile(file, QIODevice::ReadWrite | QIODevice::ExistingOnly);
    writeFlag(file, headerSector, set);
    cardfile::flushToCard(file);
}

void setDataBlocksRecorded(const QString &cardFileName, const QList<qint64> &headerSectors)
{
    QFile file(cardFileName);
    // A card taken out must not leave a new empty file behind.
    openCardFile(file, QIODevice::ReadWrite | QIODevice::ExistingOnly);
    for (const qint64 sector : headerSectors)
        writeFlag(file, sector, true);
    cardfile::flushToCard(file);
}

} // namespace th
