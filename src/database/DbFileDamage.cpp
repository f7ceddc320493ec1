/*
 * Gives the text that reports a database file cut inside a record, or an empty string when the
 * file is not cut that way.
 */
#include "database/DbFileDamage.h"

#include "database/DbFileLayout.h"
#include "database/PosixFile.h"

namespace th {

QString dbFileDamageText(const QString &path)
{
    const qint64 size = PosixFile(path, PosixFile::Mode::Read).size();
    const qint64 tail = (size - dbfile::kHeaderSize) % dbfile::kRecordSize;
    if (size < dbfile::kHeaderSize || tail == 0)
        return {};
    // For example, a 520-byte file has a tail of 8, so the cut record starts at offset 512, shown
    // as 0x200.
    return QStringLiteral("Файл базы данных %1 повреждён: он обрывается посреди записи по адресу 0x%2; "
                          "эта запись не прочитана")
        .arg(path, QString::number(size - tail, 16).toUpper());
}

} // namespace th
