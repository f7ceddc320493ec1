#pragma once

#include <QString>

namespace th {

class Clock;

// File name prefixes of the two kinds of report.
inline const QString kLogbookPrefix = QStringLiteral("_Средние_");
inline const QString kGraphPrefix = QStringLiteral("_СутЗнач_");

// Today's date in the user's short date format, every blank, ".", "/" and ":" made "_".
QString dateStamp(const Clock &clock);

// The PDF folder and a prefix joined into the base of report file names.
QString reportBaseName(const QString &pdfDir, const QString &prefix);

// base + serial number + "_" + date stamp + ".pdf"; when that file exists,
// "(1)", "(2)", ... go before ".pdf", the first that names no file. The file is
// created (empty, exclusively) as the name is found, so that another window or
// program making a report at the same moment takes the next name; the report
// is saved into it. A "/", "\\" or control character of the serial number
// becomes "_", so the file stays in its folder.
QString uniquePdfName(const QString &base, const QString &serialNumber, const Clock &clock);

} // namespace th
