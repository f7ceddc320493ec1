#pragma once

#include <QDate>
#include <QString>

#include <array>
#include <cstdint>

namespace th {

// Means and range checks of one half-day of one sensor.
struct THalfDayEntry
{
    double tMean = 0;
    double rhMean = 0;
    std::uint8_t tResult = 0; // 0 none, 1 within range, 2 out of range
    std::uint8_t rhResult = 0;
    std::uint8_t tRange = 0; // temperature mask of the half-day's last reading
    std::uint8_t tRangeChanged = 0;
    std::uint8_t rhRange = 0; // humidity mask of the half-day's last reading
    std::uint8_t rhRangeChanged = 0;
    std::uint8_t hasData = 0;
};

// Result codes of a half-day entry.
constexpr std::uint8_t kResultNone = 0;
constexpr std::uint8_t kResultNormal = 1;
constexpr std::uint8_t kResultAlarm = 2;

constexpr int kHalfDayEntryCount = 65;
constexpr int kHalfDayMinutes = 720;

// Entry 2i holds 00:00-11:59 of day i of the period, entry 2i + 1 12:00-23:59.
using HalfDayTable = std::array<THalfDayEntry, kHalfDayEntryCount>;

// Fills the table with the half-day means of the days firstDay to lastDay (both
// included) from a database file, for the internal or the external sensor.
// False when the file cannot be positioned at the start of the period; a file
// that cannot be opened raises FileError.
bool computeHalfDayMeans(const QString &dbFileName, const QDate &firstDay, const QDate &lastDay, bool internalSensor,
                         HalfDayTable &table);

} // namespace th
