#pragma once

#include "analysis/ExportColumns.h"
#include "analysis/MinuteSpan.h"

#include <QString>

namespace th {

// The most reading rows an Excel sheet holds below its heading row.
constexpr qint64 kXlsxMaxReadingRows = 1'048'575;

// Writes the readings of a span as an Excel workbook: one sheet named after
// the instrument, a heading row that stays in view, then one row per reading
// in time order with a date-time cell (dd.mm.yyyy hh:mm) and the chosen
// sensors' readings as numbers. The file appears only when it is complete:
// it is written beside `path` under another name and then renamed. Gives the
// number of reading rows. FileError when the database file cannot be read,
// the workbook cannot be written, or the readings do not fit in one sheet.
qint64 writeXlsx(const QString &dbFileName, const QString &instrument, const MinuteSpan &span, SensorChoice sensors,
                 const QString &path, const ExportProgress &progress = {});

// The sheet name Excel accepts for an instrument: each of the characters
// [ ] : * ? / \ becomes "_", apostrophes at either end are dropped, and the
// name keeps at most 31 characters.
QString xlsxSheetName(const QString &instrument);

} // namespace th
