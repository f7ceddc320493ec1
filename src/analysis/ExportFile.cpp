/*
 * Chooses an export format from the file name and writes the span's readings to the file, passing
 * Excel to writeXlsx and CSV to writeCsv through a QSaveFile.
 */
#include "analysis/ExportFile.h"

#include "analysis/CsvExport.h"
#include "analysis/XlsxExport.h"
#include "common/Errors.h"

#include <QDir>
#include <QSaveFile>

namespace th {

ExportFormat exportFormatOf(const QString &path)
{
    // For example "Data.XLSX" gives Xlsx and "data.xls" gives Csv.
    return path.endsWith(QLatin1String(".xlsx"), Qt::CaseInsensitive) ? ExportFormat::Xlsx : ExportFormat::Csv;
}

qint64 exportToFile(const QString &dbFileName, const QString &instrument, const MinuteSpan &span, SensorChoice sensors,
                    ExportFormat format, const QString &path, const ExportProgress &progress)
{
    if (format == ExportFormat::Xlsx)
        return writeXlsx(dbFileName, instrument, span, sensors, path, progress);
    // QSaveFile writes to a temporary file and replaces the target only on commit, so a CSV export
    // that fails or throws leaves no partial file.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        throw FileError(QStringLiteral("Ошибка создания файла %1: %2").arg(path, file.errorString()));
    const qint64 rows = writeCsv(dbFileName, span, sensors, file, progress);
    if (!file.commit())
        throw FileError(QStringLiteral("Ошибка записи файла %1: %2").arg(path, file.errorString()));
    return rows;
}

QString exportDoneText(const QString &path, qint64 rows)
{
    return QStringLiteral("Показания записаны в файл %1 (строк: %2)").arg(QDir::toNativeSeparators(path)).arg(rows);
}

} // namespace th
