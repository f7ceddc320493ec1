/*
 * Builds the text lines of a block listing. Each builder appends its fields separated by tabs.
 * Values pass through addDataValue, which writes tenths with a decimal point, and ranges pass
 * through getRangeString on the mask taken from the range word. reformat later lays such a tabbed
 * line out in fixed columns, while listingCells splits the same line into cells, so both work from
 * one tabbed form.
 */
#include "card/ListingLines.h"

#include "card/RangeMask.h"

#include <array>

namespace th {

namespace {

constexpr QChar kTab = u'\t';
constexpr std::array<int, 7> kColumns{23, 39, 55, 72, 87, 104, 118};

QString valueText(int value)
{
    // Zero gets its own text, because inserting a point before the last digit of "0" would give
    // ".0".
    if (value == 0)
        return QStringLiteral("  0.0");
    QString digits = QString::number(value);
    // The point goes before the last digit: 456 gives 45.6 and -5 gives -.5.
    digits.insert(digits.size() - 1, QLatin1Char('.'));
    return digits;
}

QString hexText(std::uint32_t value, int digits)
{
    // Upper-case hex, padded on the left with zeros to the given width; a wider value is kept
    // whole.
    return QString::number(value, 16).toUpper().rightJustified(digits, QLatin1Char('0'));
}

QString rangeText(std::uint16_t ranges, SensorSide side, RangeKind kind)
{
    return getRangeString(kind, rangeMask(ranges, side, kind));
}

void addValueWithRange(int value, std::uint16_t ranges, SensorSide side, RangeKind kind, QString &line)
{
    addDataValue(value, line);
    line += QStringLiteral(" (") + rangeText(ranges, side, kind) + QLatin1Char(')');
}

} // namespace

void addDataValue(int value, QString &line)
{
    line += kTab;
    line += valueText(value);
}

QString reformat(const QString &line)
{
    QString out;
    out.reserve(line.size() + 64);
    std::size_t tabs = 0;
    for (const QChar c : line) {
        if (c != kTab) {
            out += c;
            continue;
        }
        // The first tab only separates; the next ones move to the following column.
        if (tabs > 0 && tabs <= kColumns.size()) {
            const int column = kColumns[tabs - 1];
            // Columns count from 1. With 10 characters written, column 23 needs 12 blanks so that
            // the next character lands in it. Text already past the column gets no blanks, so it
            // runs on unseparated.
            const qsizetype nextColumn = out.size() + 1;
            if (nextColumn < column)
                out += QString(column - nextColumn, QLatin1Char(' '));
        }
        ++tabs;
    }
    return out;
}

QStringList listingCells(const QString &line)
{
    QStringList cells = line.split(kTab);
    // readingLine and rangesLine put two tabs in a row after their first field. That leaves an
    // empty second cell, which is dropped here.
    if (cells.size() > 2 && cells.at(1).isEmpty())
        cells.removeAt(1);
    return cells;
}

QString blockLine(qint64 headerSector, std::int32_t blockLength)
{
    return QStringLiteral("Начальный сектор блока - %1, длина %2 секторов").arg(headerSector).arg(blockLength);
}

QString readingLine(DeviceMinute minute, const Measurement &reading, std::uint16_t ranges)
{
    QString line = dateTime2str(min2date(minute));
    line += kTab;
    addValueWithRange(reading.Rh_ext, ranges, SensorSide::External, RangeKind::Humidity, line);
    addValueWithRange(reading.T_ext, ranges, SensorSide::External, RangeKind::Temperature, line);
    addValueWithRange(reading.Rh_int, ranges, SensorSide::Internal, RangeKind::Humidity, line);
    addValueWithRange(reading.T_Int, ranges, SensorSide::Internal, RangeKind::Temperature, line);
    line += kTab;
    line += reading.RangeChecking ? QStringLiteral("     Да") : QStringLiteral("     Нет");
    return line;
}

QString settingLine(const ServiceWord &setting, std::int64_t resetMinute)
{
    const DeviceMinute minute = setting.deviceMinute();
    QString line = setting.Flags == kTimeSettingWord ? QStringLiteral("Установка времени ")
                                                     : QStringLiteral("Установка диапазонов ");
    line += dateTime2str(min2date(minute));
    // The flags are shifted up one hex digit before printing, so Flags 0x5 shows as 50.
    line += QStringLiteral(", код ") + hexText(std::uint32_t(setting.Flags) << 4, 2);
    if (std::int64_t(minute) == resetMinute)
        line += QStringLiteral(" (сброс на дату изготовления)");
    return line;
}

QString rangesLine(std::uint16_t ranges)
{
    QString line = QStringLiteral("Диапазоны = ") + hexText(ranges, 4) + QStringLiteral(", ");
    line += kTab;
    const auto addRange = [&](SensorSide side, RangeKind kind) {
        line += kTab;
        line += QLatin1Char('(') + rangeText(ranges, side, kind) + QLatin1Char(')');
    };
    addRange(SensorSide::External, RangeKind::Humidity);
    addRange(SensorSide::External, RangeKind::Temperature);
    addRange(SensorSide::Internal, RangeKind::Humidity);
    addRange(SensorSide::Internal, RangeKind::Temperature);
    return line;
}

QString otherLine(const Word48 &word)
{
    QString line = QStringLiteral("Служебная запись  ");
    // Each of the word's bytes is written as two hex digits after a blank.
    for (const std::uint8_t byte : word)
        line += QLatin1Char(' ') + hexText(byte, 2);
    return line;
}

} // namespace th
