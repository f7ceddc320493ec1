/*
 * Builds a text view of a database file without changing it: the header fields with their control
 * characters made printable, a second copy of the production date, the last write time and the
 * size, then a start line and an end line for each run of consecutive non-empty records.
 * addHeaderLines reads the header through DbFile. showFileStruct then walks every slot from the
 * end of the header with DbRecordReader. It keeps whether it is inside a run, plus the last filled
 * record and its offset, so a run's end line can name that record once an empty slot or the end of
 * the file is reached.
 */
#include "database/FileStructure.h"

#include "common/PrintableText.h"
#include "common/TimeBase.h"
#include "database/DbFile.h"
#include "database/DbFileLayout.h"
#include "database/DbRecordReader.h"

namespace th {

namespace {

constexpr int kAddressDigits = 8;
const QString kBlank = QStringLiteral(" ");

// A line that names a record by its slot's minute, its stored minute and its address.
QString recordLine(const QString &label, DeviceMinute logical, DeviceMinute physical, qint64 offset)
{
    // Example: a record at offset 528 gives the address text "00000210", in upper-case hex padded
    // to eight digits.
    return label + QLatin1Char('\t') + QStringLiteral("логическое ") + dateTime2str(min2date(logical))
           + QStringLiteral("физическое ") + dateTime2str(min2date(physical))
           + QStringLiteral(", адрес в файле БД - 0x")
           + QString::number(offset, 16).toUpper().rightJustified(kAddressDigits, QLatin1Char('0'));
}

void addHeaderLines(const DbFile &file, QStringList &lines)
{
    using namespace dbfile;
    // The indexing below needs every dbfile line index to be present in h.
    QStringList h = file.readHeaderLines();
    // The file may hold control characters in its lines.
    for (QString &line : h)
        line = printableText(line);
    // This minute is read separately from the header text, so the line can show it beside the
    // header's own date text.
    const DeviceMinute production = file.readProductionMinute();
    lines << QStringLiteral("Номер ТГ - ") + h[NumberLine]
          << QStringLiteral("Дата выпуска ТГ - ") + h[ProductionDateLine] + QStringLiteral(", ")
                 + QStringLiteral("копия даты - ") + min2str(production)
          << kBlank << QStringLiteral("Месторасположение Термогигрометра ") + h[LocationLine]
          << QStringLiteral("Организация ") + h[CompanyLine] << QStringLiteral("Ответственное лицо ") + h[PersonLine]
          << kBlank << QStringLiteral("Внутренний датчик")
          << QStringLiteral("Номер датчика -  ") + h[InternalSensorNumberLine]
          << QStringLiteral("Дата выпуска датчика -  ") + h[InternalSensorDateLine] << kBlank
          << QStringLiteral("Внешний датчик") << QStringLiteral("Номер датчика -  ") + h[ExternalSensorNumberLine]
          << QStringLiteral("Дата выпуска датчика -  ") + h[ExternalSensorDateLine] << kBlank
          << QStringLiteral("Последний доступ для записи - ") + dateTime2str(file.readLastWriteTime())
          << QStringLiteral("Размер файла (байт) -  ") + QString::number(file.size()) << kBlank;
}

} // namespace

void FileStructure::showFileStruct(const QString &fileName, QStringList &lines)
{
    const DbFile file(fileName);
    addHeaderLines(file, lines);

    DbRecordReader reader(fileName);
    // The logical minute follows the slot position: the production minute at
    // offset 512, one more for every record after it.
    const DeviceMinute production = reader.productionMinute();
    // Example with 16-byte records: offset 512 gives the production minute, and offset 544 gives
    // the production minute + 2.
    const auto logicalAt = [production](qint64 offset) {
        return production + static_cast<DeviceMinute>((offset - dbfile::kHeaderSize) / dbfile::kRecordSize);
    };
    // Skips the header, so the first offset read is the first slot.
    reader.seek(dbfile::kHeaderSize);
    bool inRun = false;
    MinuteRecord last;
    qint64 lastOffset = 0;
    // Only the end of the records stops the loop. The end-of-run check comes before the break, so
    // a run that reaches the end of the file still gets its end line.
    for (;;) {
        const qint64 offset = reader.position();
        const auto record = reader.next();
        // A missing record, at the end of the file, counts as empty and closes an open run.
        const bool filled = record && !record->isEmpty();
        if (filled && !inRun) {
            lines << recordLine(QStringLiteral("Время начала блока - "), logicalAt(offset), record->minute, offset);
            inRun = true;
        }
        if (!filled && inRun) {
            // The current slot is empty, so the end line names the last filled record and its
            // offset.
            lines << recordLine(QStringLiteral("Время конца блока - "), logicalAt(lastOffset), last.minute, lastOffset)
                  << kBlank;
            inRun = false;
        }
        if (!record)
            break;
        if (filled) {
            last = *record;
            lastOffset = offset;
        }
    }
}

// Collects the lines into a new list. A FileError thrown by the appending overload propagates from
// here too.
QStringList FileStructure::showFileStruct(const QString &fileName)
{
    QStringList lines;
    showFileStruct(fileName, lines);
    return lines;
}

} // namespace th
