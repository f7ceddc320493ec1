#pragma once

#include "analysis/ExportColumns.h"
#include "analysis/MinuteSpan.h"

#include <QString>

class QIODevice;

namespace th {

// Writes the readings of a span as CSV the way a Russian spreadsheet opens
// it: UTF-8 with a byte order mark, ";" between fields, a decimal comma,
// CR LF line ends; a heading row, then one row per reading in time order
// with the date (dd.MM.yyyy), the time (HH:mm) and the chosen sensors'
// readings. Gives the number of reading rows. FileError when the database
// file cannot be read or `out` cannot be written.
qint64 writeCsv(const QString &dbFileName, const MinuteSpan &span, SensorChoice sensors, QIODevice &out,
                const ExportProgress &progress = {});

} // namespace th
