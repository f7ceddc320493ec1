/*
 * Reads the sector at headerSector from a card data file, checks that it holds a block data
 * header, and decodes it into an ActualHeader. The instrument number string, production minute,
 * block start time and recorded flag all come from that decoded header.
 */
#include "database/ActualHeader.h"

#include "card/CardFileIo.h"
#include "card/CardFileLayout.h"
#include "common/Errors.h"

#include <QFile>

namespace th {

using namespace cardfile;

ActualHeader processActualHeader(const QString &cardFileName, qint64 headerSector)
{
    QFile file(cardFileName);
    openCardFile(file, QIODevice::ReadOnly | QIODevice::Unbuffered); // one sector is read
    seekTo(file, headerSector * kSectorSize);
    const QByteArray sector = readUpTo(file, kSectorSize);
    // A sector without the block magic throws FileError naming the file and the sector, before
    // anything is decoded.
    if (!hasBlockMagic(sector)) {
        throw FileError(QStringLiteral("В файле \"%1\" в секторе %2 нет заголовка блока данных")
                            .arg(cardFileName)
                            .arg(headerSector));
    }
    ActualHeader actual;
    actual.headerSector = headerSector;
    actual.header = decodeBlockHeader(sector);
    actual.thNumberString = actual.header.instrument.numberString();
    actual.productionMinute = actual.header.instrument.productionMinute();
    actual.blockStartMinute = record2DateTime(actual.header.startTime);
    actual.blockMarkedAsRecorded = actual.header.hasRecordedBit();
    return actual;
}

} // namespace th
