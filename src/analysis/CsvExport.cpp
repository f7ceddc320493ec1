/*
 * writeCsv fills a CsvSink's buffer with the byte order mark and the heading row, then one row for
 * each record that forEachExportRow hands back. The sink writes the buffer out each time it
 * reaches 64 KiB and once at the end, throwing FileError on a short write. Times and readings are
 * formatted by hand straight into the buffer.
 */
#include "analysis/CsvExport.h"

#include "common/Errors.h"
#include "database/MinuteRecord.h"

#include <QFileDevice>
#include <QIODevice>

#include <cstdlib>

namespace th {

namespace {

constexpr char kByteOrderMark[] = "\xEF\xBB\xBF";
constexpr char kSeparator = ';';
constexpr char kDecimalComma = ',';
constexpr char kLineEnd[] = "\r\n";
constexpr qsizetype kChunk = qsizetype{64} * 1024;

// Writes whole chunks of rows to the device.
class CsvSink
{
public:
    explicit CsvSink(QIODevice &out)
        : m_out(out)
    {
        // The extra quarter leaves room for the row that takes the buffer past kChunk before
        // flushIfFull runs.
        m_buffer.reserve(kChunk + kChunk / 4);
    }

    QByteArray &buffer() { return m_buffer; }

    void flushIfFull()
    {
        if (m_buffer.size() >= kChunk)
            flush();
    }

    void flush()
    {
        // A short or failed write throws before the buffer is cleared.
        if (m_out.write(m_buffer) != m_buffer.size())
            throw FileError(QStringLiteral("Ошибка записи %1: %2").arg(targetName(), m_out.errorString()));
        m_buffer.clear();
    }

private:
    QString targetName() const
    {
        const auto *file = qobject_cast<const QFileDevice *>(&m_out);
        // The file's name when the device is a file that has one, otherwise a general wording.
        return file && !file->fileName().isEmpty() ? QStringLiteral("файла ") + file->fileName()
                                                   : QStringLiteral("данных CSV");
    }

    QIODevice &m_out;
    QByteArray m_buffer;
};

void appendTwoDigits(QByteArray &text, int value)
{
    // For values 0 to 99: 7 gives "07".
    text.append(static_cast<char>('0' + value / 10));
    text.append(static_cast<char>('0' + value % 10));
}

// A reading in tenths with one decimal after a comma: 215 gives 21,5, -5 gives -0,5.
void appendTenths(QByteArray &text, int tenths)
{
    // The sign is written apart because integer division loses it for -9 to -1: -5 / 10 is 0.
    if (tenths < 0)
        text.append('-');
    const int magnitude = std::abs(tenths);
    text.append(QByteArray::number(magnitude / 10));
    text.append(kDecimalComma);
    text.append(static_cast<char>('0' + magnitude % 10));
}

} // namespace

qint64 writeCsv(const QString &dbFileName, const MinuteSpan &span, SensorChoice sensors, QIODevice &out,
                const ExportProgress &progress)
{
    const std::vector<ExportColumn> columns = exportColumns(sensors);
    CsvSink sink(out);
    QByteArray &text = sink.buffer();
    text.append(kByteOrderMark);
    text.append(QStringLiteral("Дата;Время").toUtf8());
    for (const ExportColumn &column : columns)
        text.append(kSeparator).append(column.heading.toUtf8());
    text.append(kLineEnd);

    qint64 rows = 0;
    qint64 dateDay = -1;
    QByteArray dateText;
    forEachExportRow(dbFileName, span, progress, [&](DeviceMinute minute, const MinuteRecord &record) {
        // The date text is rebuilt only when the day changes; dateDay starts at -1, so the first
        // row always builds it. Minute 1500 gives day 1 and minute of day 60, written as 01:00.
        if (const qint64 day = minute / kMinutesPerDay; day != dateDay) {
            dateDay = day;
            dateText = minuteDay(minute).toString(QStringLiteral("dd.MM.yyyy")).toLatin1();
        }
        const int minuteOfDay = static_cast<int>(minute % kMinutesPerDay);
        text.append(dateText).append(kSeparator);
        appendTwoDigits(text, minuteOfDay / 60);
        text.append(':');
        appendTwoDigits(text, minuteOfDay % 60);
        for (const ExportColumn &column : columns) {
            text.append(kSeparator);
            appendTenths(text, record.reading(column.sensor, column.quantity));
        }
        text.append(kLineEnd);
        ++rows;
        // Checked after each whole row, so every written chunk ends on a row boundary.
        sink.flushIfFull();
    });
    sink.flush();
    return rows;
}

} // namespace th
