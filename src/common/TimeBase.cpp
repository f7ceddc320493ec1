/*
 * Converts between day-count date-times, QDate/QDateTime, the device minute counter and BCD card
 * dates, and formats them as text. Date-time to device minute goes through whole days: the
 * fraction is dropped and the day offset from kDeviceEpochDay, times 1440, is the minute.
 * fromDateTime returns an invalid QDateTime outside the calendar, which the text functions turn
 * into an empty or blank text. Parsing and BCD decoding throw ConversionError on bad input.
 */
#include "common/TimeBase.h"

#include "common/Errors.h"

#include <QLocale>
#include <QStringList>

#include <cmath>

namespace th {

namespace {

// Day 0 of the date-time base, so dayNumber of 2015-01-01 is kDeviceEpochDay, 42005.
const QDate kDayZero(1899, 12, 30);

// Date-times from 01.01.0001 up to the end of 31.12.9999; the program reads
// others (a damaged file's bytes) as no date at all.
constexpr double kFirstDateTime = -693593.0;
constexpr double kEndDateTime = 2958466.0;
// Width of the date-and-time column of dateTime2str.
constexpr int kDateTimeColumn = 18;

// High nibble is tens, low nibble units: 0x12 gives 12.
int bcdByte(std::uint8_t b)
{
    return (b >> 4) * 10 + (b & 0x0F);
}

} // namespace

int dayNumber(const QDate &date)
{
    return static_cast<int>(kDayZero.daysTo(date));
}

QDate dateOfDayNumber(qint64 day)
{
    return kDayZero.addDays(day);
}

DateTime toDateTime(const QDate &date)
{
    return dayNumber(date);
}

DateTime toDateTime(const QDateTime &dateTime)
{
    const QTime t = dateTime.time();
    // The fraction is the share of the day gone: 06:00 is 21600000 / 86400000 = 0.25.
    return dayNumber(dateTime.date()) + static_cast<double>(t.msecsSinceStartOfDay()) / kMsecsPerDay;
}

// Invalid for a value outside the calendar, so the texts below show no date for it.
QDateTime fromDateTime(DateTime dateTime)
{
    if (!(dateTime >= kFirstDateTime && dateTime < kEndDateTime))
        return {};
    double day = std::floor(dateTime);
    // A fraction just under 1, such as 0.9999999999, rounds to 86400000 ms, which the next lines
    // carry into 00:00 of the following day.
    qint64 ms = std::llround((dateTime - day) * kMsecsPerDay);
    if (ms >= kMsecsPerDay) {
        day += 1;
        ms -= kMsecsPerDay;
    }
    return QDateTime(dateOfDayNumber(static_cast<qint64>(day)), QTime::fromMSecsSinceStartOfDay(static_cast<int>(ms)));
}

DeviceMinute date2min(DateTime d)
{
    // Example: 42006.75 gives 1 day past the epoch, so minute 1440; the 0.75 is lost.
    const qint64 days = static_cast<qint64>(std::trunc(d)) - kDeviceEpochDay;
    return static_cast<DeviceMinute>(days * kMinutesPerDay);
}

DateTime min2date(DeviceMinute m)
{
    // Example: minute 2880 is 2880 / 1440 + 42005 = 42007.0.
    return static_cast<double>(m) / kMinutesPerDay + kDeviceEpochDay;
}

QString min2str(DeviceMinute m)
{
    return dateTimeText(min2date(m));
}

qint64 dayStartMinute(const QDate &day)
{
    return (qint64(dayNumber(day)) - kDeviceEpochDay) * kMinutesPerDay;
}

QDate minuteDay(DeviceMinute m)
{
    // Integer division: minute 1500 is day 42005 + 1, and minuteDateTime adds the remainder 60 as
    // 01:00.
    return dateOfDayNumber(kDeviceEpochDay + m / kMinutesPerDay);
}

QDateTime minuteDateTime(DeviceMinute m)
{
    constexpr int kSecondsPerMinute = 60;
    return QDateTime(minuteDay(m), QTime(0, 0).addSecs(static_cast<int>(m % kMinutesPerDay) * kSecondsPerMinute));
}

QDate bcdToDate(const BcdDate &bcd)
{
    // The first two bytes form the year: 0x12, 0x34 give 12 * 100 + 34 = 1234.
    const int year = bcdByte(bcd[0]) * 100 + bcdByte(bcd[1]);
    return QDate(year, bcdByte(bcd[2]), bcdByte(bcd[3]));
}

DeviceMinute getProductionMin(const BcdDate &bcd)
{
    const QDate date = bcdToDate(bcd);
    if (!date.isValid()) {
        // Printing each raw byte as two hex digits shows a BCD byte as its own decimal digits, in
        // day/month/year order.
        throw ConversionError(QStringLiteral("Неверная дата изготовления: %1/%2/%3%4")
                                  .arg(bcd[3], 2, 16, QLatin1Char('0'))
                                  .arg(bcd[2], 2, 16, QLatin1Char('0'))
                                  .arg(bcd[0], 2, 16, QLatin1Char('0'))
                                  .arg(bcd[1], 2, 16, QLatin1Char('0'))
                                  .toUpper());
    }
    return static_cast<DeviceMinute>(
        std::llround(static_cast<double>(kMinutesPerDay) * (dayNumber(date) - kDeviceEpochDay)));
}

QDate str2time(const QString &text)
{
    constexpr int kMaxGroups = 8;
    QStringList groups{QString()};
    for (const QChar c : text) {
        // Every character below "0" (blank, ".", "/", "-") closes a group: "05.03.2021" gives
        // "05", "03", "2021", read as day 5, month 3. Text after the eighth group is ignored.
        if (c.unicode() < u'0') {
            if (groups.size() == kMaxGroups)
                break;
            groups.append(QString());
        } else {
            groups.last().append(c);
        }
    }
    const auto invalid = [&text] { return ConversionError(QStringLiteral("\"%1\" - неверная дата").arg(text)); };
    if (groups.size() < 3)
        throw invalid();
    int parts[3];
    for (int i = 0; i < 3; ++i) {
        bool ok = false;
        parts[i] = groups[i].toInt(&ok);
        if (!ok)
            throw invalid();
    }
    const QDate date(parts[2], parts[1], parts[0]);
    // Years below 1 are refused even where QDate would accept them.
    if (!date.isValid() || parts[2] < 1)
        throw invalid();
    return date;
}

QString shortDateText(const QDate &date)
{
    // QLocale() is the default applyProgramLocale sets.
    return QLocale().toString(date, QLocale::ShortFormat);
}

QString longTimeText(const QTime &time)
{
    return time.toString(QStringLiteral("H:mm:ss"));
}

QString dateTimeText(DateTime x)
{
    const QDateTime dt = fromDateTime(x);
    if (!dt.isValid())
        return {};
    QString text = shortDateText(dt.date());
    if (dt.time().msecsSinceStartOfDay() != 0)
        text += QLatin1Char(' ') + longTimeText(dt.time());
    return text;
}

QString dateTime2str(DateTime x)
{
    const QDateTime dt = fromDateTime(x);
    if (!dt.isValid())
        return QString(kDateTimeColumn, QLatin1Char(' '));
    QString time = longTimeText(dt.time());
    // "H:mm:ss" has 7 characters before 10:00; the added "0" makes "9:05:00" into "09:05:00", so
    // left(5) keeps "09:05".
    if (time.size() < 8)
        time.prepend(QLatin1Char('0'));
    QString text = shortDateText(dt.date()) + QLatin1Char(' ') + time.left(5);
    // Pads to 18 but never cuts a longer date text.
    return text.leftJustified(kDateTimeColumn, QLatin1Char(' '));
}

} // namespace th
