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
    // Flushed from the file's buffer here, so that a failure is this flag's own.
    if (file.write(sector) != sector.size() || !file.flush())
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

RecordedFlagWriter::RecordedFlagWriter(const QString &cardFileName)
    : m_file(cardFileName)
{
    // A card taken out must not leave a new empty file behind.
    openCardFile(m_file, QIODevice::ReadWrite | QIODevice::ExistingOnly);
}

void RecordedFlagWriter::set(qint64 headerSector)
{
    writeFlag(m_file, headerSector, true);
}

void RecordedFlagWriter::flush()
{
    cardfile::flushToCard(m_file);
}

} // namespace th
