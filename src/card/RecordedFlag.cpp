/*
 * Rewrites the recorded-flag byte of one block header in place. setDataBlockRecorded opens the
 * existing card file for reading and writing and checks through hasBlockMagic that the position
 * still holds a block header. It then writes the changed sector back over the old one through
 * writeFlushed.
 */
#include "card/RecordedFlag.h"

#include "card/BlockHeader.h"
#include "card/CardFileIo.h"
#include "card/CardFileLayout.h"
#include "common/Errors.h"

#include <QFile>

#include <unistd.h>

namespace th {

using namespace cardfile;

namespace {

void writeFlushed(QFile &file, const QByteArray &sector)
{
    // Success needs the whole sector written, Qt's buffer flushed, and fsync to push the data to
    // the card. If any one of these fails, a FileError is thrown with the file's error text.
    if (file.write(sector) != sector.size() || !file.flush() || ::fsync(file.handle()) != 0) {
        throw FileError(
            QStringLiteral("Ошибка записи файла \"%1\": %2").arg(file.fileName(), file.errorString()));
    }
}

} // namespace

void setDataBlockRecorded(const QString &sdFileName, qint64 headerSector, bool set)
{
    QFile file(sdFileName);
    // A card taken out must not leave a new empty file behind.
    openCardFile(file, QIODevice::ReadWrite | QIODevice::ExistingOnly);
    seekTo(file, headerSector);
    QByteArray sector = readUpTo(file, kSectorSize);
    if (!hasBlockMagic(sector)) {
        throw FileError(QStringLiteral("В файле \"%1\" нет заголовка блока данных в позиции %2: "
                                       "карта изменилась, обновите карту SD")
                            .arg(sdFileName)
                            .arg(headerSector));
    }
    sector[kRecordedFlagOffset] = set ? char(1) : char(0);
    // The read moved the position one sector on, so it is set back before writing.
    seekTo(file, headerSector);
    writeFlushed(file, sector);
}

} // namespace th
