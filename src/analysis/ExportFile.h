#pragma once

#include "analysis/ExportColumns.h"
#include "analysis/MinuteSpan.h"

#include <QString>

namespace th {

enum class ExportFormat { Csv, Xlsx };

// Excel for a name ending in ".xlsx" (in any case), CSV for any other.
ExportFormat exportFormatOf(const QString &path);

// Writes the readings of a span into a file in the given format; the file
// appears only when it is complete. Gives the number of reading rows.
// FileError when the database file cannot be read or the file written.
qint64 exportToFile(const QString &dbFileName, const QString &instrument, const MinuteSpan &span, SensorChoice sensors,
                    ExportFormat format, const QString &path, const ExportProgress &progress = {});

// What an export that wrote its file says.
QString exportDoneText(const QString &path, qint64 rows);

} // namespace th
