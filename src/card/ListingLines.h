#pragma once

#include "card/CardWord.h"

#include <QString>
#include <QStringList>

#include <cstdint>

// The text lines of a block listing: one per reading, per clock or range
// setting (with its ranges line) and per word of any other kind.
namespace th {

// Minute counter bounds of a listing: words are listed only while the counter
// lies between 42005 and the device minute of 2165-01-01 00:00.
constexpr DeviceMinute kListingFirstMinute = 42005;
constexpr DeviceMinute kListingLastMinute = 78893280;
// A setting with a later day number (after 2050-01-17) is passed over.
constexpr std::uint16_t kListingLastDay = 12800;

// Appends a tab and the value in tenths: 456 gives 45.6, 5 gives .5, 0 gives "  0.0".
void addDataValue(int value, QString &line);

// Lays a tabbed line out in fixed columns: the first tab goes, every further tab
// becomes the blanks up to the next column (23, 39, 55, 72, 87, 104, 118).
QString reformat(const QString &line);
// The columns of a tabbed line: the pieces between its tabs, where the first
// tab only separates (the empty piece after it goes). A line without tabs is one cell.
QStringList listingCells(const QString &line);

QString blockLine(qint64 headerSector, std::int32_t blockLength);
// A reading at the given device minute with the range word in force (tabbed form).
QString readingLine(DeviceMinute minute, const Measurement &reading, std::uint16_t ranges);
// "Установка времени ..." or "Установка диапазонов ..."; marks the reset to the production date.
QString settingLine(const ServiceWord &setting, std::int64_t resetMinute);
// The four ranges of a range word (tabbed form).
QString rangesLine(std::uint16_t ranges);
// A word of another kind with its six bytes.
QString otherLine(const Word48 &word);

} // namespace th
