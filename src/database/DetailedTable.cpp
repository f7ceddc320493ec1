/*
 * Turns one day of a database file into text lines. buildTable seeks the reader to the later of
 * the day's first minute and the production minute, then walks the slots. An empty record opens a
 * gap, and each record with data adds a reading line, preceded by a gap line when a gap is open.
 * The walk stops once the minute counter reaches the next day's start. Lines pass through a
 * Batcher that hands them to the sink kBatchLines at a time, with a flush on stop, on error and at
 * the end. cells splits a reading line back into its columns.
 */
#include "database/DetailedTable.h"

#include "card/RangeMask.h"
#include "common/TimeBase.h"
#include "database/DbRecordReader.h"

#include <algorithm>

namespace th {

namespace {

// The width dateTime2str pads a date-time to.
constexpr qsizetype kDateTimeWidth = 18;

// The columns of a reading line, left to right.
struct Column
{
    // A pointer to member selects which reading field the column shows.
    std::int16_t MinuteRecord::*value;
    SensorSide side;
    RangeKind kind;
};

// The array order is the column order: external humidity, external temperature, internal humidity,
// internal temperature.
constexpr Column kColumns[] = {
    {&MinuteRecord::Rh_ext, SensorSide::External, RangeKind::Humidity},
    {&MinuteRecord::T_ext, SensorSide::External, RangeKind::Temperature},
    {&MinuteRecord::Rh_int, SensorSide::Internal, RangeKind::Humidity},
    {&MinuteRecord::T_Int, SensorSide::Internal, RangeKind::Temperature},
};

// Collects lines and hands them to the sink a batch at a time.
class Batcher
{
public:
    explicit Batcher(const DetailedTable::BatchSink &sink)
        : m_sink(sink)
    {
        m_lines.reserve(DetailedTable::kBatchLines);
    }

    void add(QString text, bool outOfRange = false)
    {
        m_lines.append({std::move(text), outOfRange});
        if (m_lines.size() >= DetailedTable::kBatchLines)
            flush();
    }

    void flush()
    {
        if (m_lines.isEmpty())
            return;
        // The sink sees the batch before it is cleared, so it must copy whatever it keeps.
        m_sink(m_lines);
        m_lines.clear();
    }

private:
    // Held by reference: the sink must outlive the Batcher, which both do here within one
    // buildTable call.
    const DetailedTable::BatchSink &m_sink;
    TableLines m_lines;
};

} // namespace

DetailedTable::DetailedTable(QString path, bool excelFormat)
    : m_path(std::move(path))
    , m_excelFormat(excelFormat)
{
}

void DetailedTable::dataToStr(std::int16_t value, QString &text)
{
    text += QLatin1String("    ");
    // Zero is spelled out because the digit rule below would turn "0" into ".0".
    if (value == 0) {
        text += QLatin1String("  0.0");
        return;
    }
    QString digits = QString::number(value);
    // The dot goes before the last digit: 235 gives "23.5", 5 gives ".5", -5 gives "-.5".
    digits.insert(digits.size() - 1, QLatin1Char('.'));
    text += digits;
}

QString DetailedTable::readingLine(const MinuteRecord &record, bool excelFormat, bool *outOfRange)
{
    QString line = dateTime2str(min2date(record.minute));
    if (excelFormat)
        line += QLatin1Char('\t');
    bool outside = false;
    for (const Column &column : kColumns) {
        const std::int16_t value = record.*column.value;
        const int mask = rangeMask(record.rangeWord, column.side, column.kind);
        dataToStr(value, line);
        line += QLatin1String(" (") + getRangeString(column.kind, mask) + QLatin1Char(')');
        // Every column is formatted even after one is found outside its range; the flag only
        // collects the result.
        outside = outside || isOutOfRange(column.kind, mask, value);
    }
    // Only a check value of exactly 1 shows "Да"; any other value shows "Нет".
    line += record.rangeChecking == 1 ? QStringLiteral("     Да") : QStringLiteral("     Нет");
    if (outOfRange)
        *outOfRange = outside;
    return line;
}

QStringList DetailedTable::cells(const QString &line)
{
    // A reading line starts with a date-time and holds readings with their ranges, "(...)".
    if (line.isEmpty() || !line.at(0).isDigit() || !line.contains(QLatin1Char(')')))
        return {line};
    // The date-time is padded with blanks to a fixed width; a longer one ends at its first double blank.
    const qsizetype dateEnd = std::max<qsizetype>(kDateTimeWidth, line.indexOf(QLatin1String("  ")));
    QStringList cells{line.left(dateEnd)};
    qsizetype start = dateEnd;
    // In Excel format the TAB after the date-time is skipped, so no cell starts with it.
    if (line.mid(start, 1) == QLatin1String("\t"))
        ++start;
    // Each reading cell runs up to and including its ")", for example "    23.5 (...)"; what
    // follows the last ")" is the check column.
    for (qsizetype end = line.indexOf(QLatin1Char(')'), start); end >= 0; end = line.indexOf(QLatin1Char(')'), start)) {
        cells << line.mid(start, end + 1 - start);
        start = end + 1;
    }
    cells << line.mid(start);
    return cells;
}

QString DetailedTable::gapLine(DeviceMinute first, DeviceMinute last)
{
    return QStringLiteral("С ") + dateTime2str(min2date(first)) + QStringLiteral(" по ") + dateTime2str(min2date(last))
           + QStringLiteral(" данные отсутствуют");
}

bool DetailedTable::buildTable(const QDate &day, const BatchSink &sink, const bool *abortNow) const
{
    DbRecordReader reader(m_path);
    const DeviceMinute dayStart = date2min(toDateTime(day));
    const DeviceMinute nextDayStart = date2min(toDateTime(day.addDays(1)));
    // A day that begins before production starts at the production minute, since seekMinute gives
    // nothing for an earlier minute.
    const DeviceMinute start = std::max(dayStart, reader.productionMinute());
    reader.seekMinute(start);

    Batcher out(sink);
    // The counter moves one per empty slot and jumps to the minute of each record with data; it is
    // what ends the loop.
    DeviceMinute counter = dayStart;
    bool inGap = false;
    DeviceMinute lastShown = start;
    bool lineWritten = false;
    try {
        while (const auto record = reader.next()) {
            if (record->isEmpty()) {
                inGap = true;
                ++counter;
            } else {
                const DeviceMinute m = record->minute;
                if (inGap) {
                    inGap = false;
                    if (lineWritten)
                        out.add(QStringLiteral(" "));
                    // A gap runs from one past the last shown minute, or from start when nothing
                    // is shown yet, to one before the new record: last shown 100 and data at 105
                    // give "from 101 to 104". A gap with no data after it gets no line.
                    out.add(gapLine(lineWritten ? lastShown + 1 : start, m - 1));
                    out.add(QStringLiteral(" "));
                }
                counter = m;
                lastShown = m;
                bool outside = false;
                QString line = readingLine(*record, m_excelFormat, &outside);
                out.add(std::move(line), outside);
                lineWritten = true;
                // The flag is tested only after reading lines, and lines already made are handed
                // out before returning.
                if (abortNow && *abortNow) {
                    out.flush();
                    return false;
                }
            }
            // A record before the start (a stray one) ends the table too.
            if (counter >= nextDayStart || (!record->isEmpty() && record->minute < start))
                break;
        }
    } catch (...) {
        // Lines made before the error reach the sink before it propagates.
        out.flush();
        throw;
    }
    out.flush();
    return true;
}

TableLines DetailedTable::buildTable(const QDate &day) const
{
    TableLines lines;
    // No stop flag is given, so the build always runs to the end and its result can be ignored.
    buildTable(day, [&lines](const TableLines &batch) { lines += batch; });
    return lines;
}

} // namespace th
