#pragma once

#include "database/MinuteRecord.h"
#include "database/TableLine.h"

#include <QDate>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <functional>

namespace th {

// The detailed table of one day of an instrument's database file: a line per
// recorded minute, one line per gap, and the reading at 00:00 of the next day
// when that slot holds data. The file is only read.
class DetailedTable
{
public:
    // Gets each batch of finished lines; the window appends them and lets
    // pending events run, which is where a stop request can arrive.
    using BatchSink = std::function<void(const TableLines &)>;
    static constexpr int kBatchLines = 256;

    // excelFormat keeps the TAB after the date-time column.
    DetailedTable(QString path, bool excelFormat);

    // Builds the table of day, handing the lines out in batches. The flag,
    // when given, is tested after every line; a set flag ends the table. Lines
    // finished before a read error are handed out before the error is thrown.
    // Gives false when the flag stopped the build.
    bool buildTable(const QDate &day, const BatchSink &sink, const bool *abortNow = nullptr) const;
    // The whole table at once.
    TableLines buildTable(const QDate &day) const;

    // Appends four blanks and the reading in tenths: "  0.0" for 0, otherwise
    // its digits with "." before the last one (235 -> 23.5, -5 -> -.5).
    static void dataToStr(std::int16_t value, QString &text);
    // The line of one reading; sets outOfRange when any reading lies outside its range.
    static QString readingLine(const MinuteRecord &record, bool excelFormat, bool *outOfRange = nullptr);
    // The columns of a table line: a reading line's date-time (its TAB goes),
    // then each reading with its range and the check; any other line is one cell.
    static QStringList cells(const QString &line);
    // The line that sums up the empty slots from first to last.
    static QString gapLine(DeviceMinute first, DeviceMinute last);

private:
    QString m_path;
    bool m_excelFormat;
};

} // namespace th
