#include "card/BlockRecordedFlag.h"

#include "card/BlockHeader.h"
#include "card/CardFileIo.h"
#include "card/CardFileLayout.h"
#include "common/Errors.h"

#include <QFile>

#include <unistd.h>

namespace th {

using namespace cardfile;

void setDataBlockRecorded(const QString &cardFileName, qint64 headerSector, bool set)
{
    QFile file(cardFileName);
    openCardFile(file, QIODevice::ReadWrite);
    const qint64 position = headerSector * kSectorSize;
    seekTo(file, position);
    QByteArray sector = readUpTo(file, kSectorSize);
    if (!hasBlockMagic(sector)) {
        throw FileError(QStringLiteral("В файле \"%1\" в секторе %2 нет заголовка блока данных")
                            .arg(cardFileName)
                            .arg(headerSector));
    }
    sector[kRecordedFlagOffset] = set ? 1 : 0;
    seekTo(file, position);
    if (file.write(sector) != sector.size() || !file.flush() || ::fsync(file.handle()) != 0) {
        throw FileError(QStringLiteral("Ошибка записи в файл \"%1\": %2").arg(cardFileName, file.errorString()));
    }
}

} // namespace th
