#include "analysis/ExportFile.h"

#include "analysis/CsvExport.h"
#include "analysis/XlsxExport.h"
#include "common/Errors.h"

#include <QSaveFile>

namespace th {

ExportFormat exportFormatOf(const QString &path)
{
    return path.endsWith(QLatin1String(".xlsx"), Qt::CaseInsensitive) ? ExportFormat::Xlsx : ExportFormat::Csv;
}

qint64 exportToFile(const QString &dbFileName, const QString &instrument, const MinuteSpan &span,
                    ExportSensors sensors, ExportFormat format, const QString &path, const ExportProgress &progress)
{
    if (format == ExportFormat::Xlsx)
        return writeXlsx(dbFileName, instrument, span, sensors, path, progress);
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        throw FileError(QStringLiteral("Ошибка создания файла %1: %2").arg(path, file.errorString()));
    const qint64 rows = writeCsv(dbFileName, span, sensors, file, progress);
    if (!file.commit())
        throw FileError(QStringLiteral("Ошибка записи файла %1: %2").arg(path, file.errorString()));
    return rows;
}

} // namespace th
