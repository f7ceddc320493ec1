#pragma once

#include <QDate>
#include <QDateTime>
#include <QString>

#include <array>
#include <cstdint>

// The program's time base. A date-time is a day count from 1899-12-30 with the
// time of day as the fraction (the base the database files and settings use);
// a device minute is an unsigned 32-bit count of minutes from 2015-01-01 00:00,
// the instrument's own clock. All arithmetic between them lives here.
namespace th {

using DateTime = double;
using DeviceMinute = std::uint32_t;

constexpr int kDeviceEpochDay = 42005; // 2015-01-01 as a date-time day number
constexpr int kMinutesPerDay = 1440;
constexpr qint64 kMsecsPerDay = 86'400'000;

// Four BCD bytes of a card descriptor date: century, year of the century, month, day.
using BcdDate = std::array<std::uint8_t, 4>;

int dayNumber(const QDate &date);
QDate dateOfDayNumber(qint64 day);
DateTime toDateTime(const QDateTime &dateTime);
DateTime toDateTime(const QDate &date);
// Rounded to the millisecond; a fraction that rounds up to a whole day moves to the next day.
QDateTime fromDateTime(DateTime dateTime);

// Device minute of 00:00 on the day of d; the time of day is dropped.
DeviceMinute date2min(DateTime d);
DateTime min2date(DeviceMinute m);
// The date-and-time text of min2date(m).
QString min2str(DeviceMinute m);
// Device minute of 00:00 on a day, in 64 bits: negative before 2015-01-01 and
// beyond the 32-bit clock after about the year 10180, for callers to check.
qint64 dayStartMinute(const QDate &day);
// The day and the date and time of a device minute, in whole-number arithmetic.
QDate minuteDay(DeviceMinute m);
QDateTime minuteDateTime(DeviceMinute m);
// Device minute of 00:00 on a BCD date; ConversionError when it is no calendar date.
DeviceMinute getProductionMin(const BcdDate &bcd);
// The calendar date of BCD bytes (each byte read as two decimal digits); invalid QDate when none.
QDate bcdToDate(const BcdDate &bcd);
// Reads a DD/MM/YYYY-like text (groups cut at every character below "0");
// ConversionError when it gives no valid date.
QDate str2time(const QString &text);
// Short date, a blank and HH:MM, padded with blanks to at least 18 characters.
QString dateTime2str(DateTime x);

// The user's short date text.
QString shortDateText(const QDate &date);
// Time of day as H:mm:ss.
QString longTimeText(const QTime &time);
// Short date, a blank and the H:mm:ss time; the time is left out at exactly midnight.
QString dateTimeText(DateTime x);

} // namespace th
