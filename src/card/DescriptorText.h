#pragma once

#include "card/CardFileLayout.h"
#include "common/TimeBase.h"

#include <QString>

#include <array>
#include <cstdint>

// Texts made of the descriptor fields of a block header: the number string
// that names an instrument or a sensor, the UID text and the date text.
namespace th {

using NumberField = std::array<std::uint8_t, cardfile::kNumberFieldSize>;
using Uid = std::array<std::uint8_t, cardfile::kUidSize>;

// Year shift of getDataString: the production date, or the next re-check two years on.
constexpr int kProductionYearShift = 0;
constexpr int kRecheckYearShift = 2;

// Ten name characters (blanks and the missing tail as "_") and six serial
// characters; every character is the byte's own code, U+0000 to U+00FF.
QString getNumberString(const NumberField &field);
// Twenty-four upper-case hexadecimal digits.
QString getUIDString(const Uid &uid);
// DD/MM/YYYY from BCD bytes; a year that is not BCD reads as -1 before the shift.
QString getDataString(const BcdDate &date, int yearShift);

// The number field whose number string is the given text: the name's trailing
// "_" and blanks become zero bytes, serial digits become the values 0 to 9.
NumberField encodeNumberField(const QString &numberString);
// BCD bytes of a calendar date.
BcdDate encodeBcdDate(const QDate &date);

} // namespace th
