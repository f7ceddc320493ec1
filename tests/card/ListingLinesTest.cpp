/*
 * Tests the ListingLines builders: value texts in tenths, reformat turning tabs into fixed
 * columns, and the reading, ranges, setting, other-word and block lines. The helper at pads text
 * to a 1-based column, so expectations spell out the column stops reformat uses: 23, 39, 55, 72,
 * 87, 104 and 118. Range texts are taken from getRangeString where the expected text isn't written
 * out.
 */
#include "card/ListingLines.h"
#include "card/RangeMask.h"

#include <gtest/gtest.h>

using namespace th;

namespace {

// The text laid out so that `next` starts at the given column (counted from 1).
QString at(const QString &before, int column, const QString &next)
{
    // leftJustified only pads and never cuts, so text already at or past the column gets next
    // appended directly, which is how reformat drops a late tab.
    return before.leftJustified(column - 1, u' ') + next;
}

DeviceMinute minuteOf(const QDate &date, int hour, int minute)
{
    return DeviceMinute((dayNumber(date) - kDeviceEpochDay) * kMinutesPerDay + hour * 60 + minute);
}

} // namespace

// addDataValue appends a tab and value/10 with one decimal. Values below 10 lose the leading zero
// (5 → ".5") and zero is padded to "  0.0".
TEST(ListingLines, ValueTextsInTenths)
{
    const struct
    {
        int value;
        const char *text;
    } cases[] = {
        {456, "\t45.6"}, {10, "\t1.0"}, {5, "\t.5"}, {0, "\t  0.0"}, {2047, "\t204.7"}, {1023, "\t102.3"},
    };
    for (const auto &c : cases) {
        QString line = QStringLiteral("x");
        addDataValue(c.value, line);
        EXPECT_EQ(line, QStringLiteral("x") + QString::fromUtf8(c.text)) << c.value;
    }
}

// "ab\t\tc" has "ab" at the start, the first tab removed, and "c" at column 23.
TEST(ListingLines, ReformatMovesTabsToColumns)
{
    const struct
    {
        const char *line;
        QString expected;
    } cases[] = {
        // The first tab goes without blanks, the second moves to column 23.
        {"ab\t\tc", at(QStringLiteral("ab"), 23, QStringLiteral("c"))},
        {"ab\tc\td", at(QStringLiteral("abc"), 23, QStringLiteral("d"))},
        // A tab at or past its column is dropped.
        {"0123456789012345678901234\t\tX\tY",
         at(QStringLiteral("0123456789012345678901234X"), 39, QStringLiteral("Y"))},
        {"no tabs", QStringLiteral("no tabs")},
    };
    for (const auto &c : cases)
        EXPECT_EQ(reformat(QString::fromUtf8(c.line)), c.expected) << c.line;

    // Eight tabs: the first is removed without blanks and the other seven fill the seven column
    // stops in order.
    QString many = QStringLiteral("a");
    for (int i = 0; i < 8; ++i)
        many += QStringLiteral("\tb");
    QString expected = QStringLiteral("ab");
    for (const int column : {23, 39, 55, 72, 87, 104, 118})
        expected = at(expected, column, QStringLiteral("b"));
    EXPECT_EQ(reformat(many), expected);
}

TEST(ListingLines, WorkedReadingAndRangesLines)
{
    const std::uint16_t ranges = 0x3164;
    const Measurement reading = decodeMeasurement({0x18, 0x63, 0x41, 0x63, 0x5D, 0xC8});
    const QString line = readingLine(minuteOf(QDate(2019, 2, 9), 10, 5), reading, ranges);
    // Six tabs: two after the time, then one before each of the other four values and one before
    // the yes/no column.
    EXPECT_EQ(line.count(u'\t'), 6);

    const QString temperature1 = getRangeString(RangeKind::Temperature, 1);
    QString expected = at(QStringLiteral("09.02.2019 10:05  "), 23, QStringLiteral("52.3 (30-50)"));
    expected = at(expected, 39, QStringLiteral("19.8 (") + temperature1 + u')');
    expected = at(expected, 55, QStringLiteral("45.6 (40-60)"));
    expected = at(expected, 72, QStringLiteral("21.5 (15-25)"));
    // The last column is the yes/no text, "Да" here and "Нет" in the next test.
    expected = at(expected, 87, QStringLiteral("     Да"));
    EXPECT_EQ(reformat(line), expected);

    const QString rangesText = rangesLine(ranges);
    EXPECT_EQ(rangesText.count(u'\t'), 5);
    QString expectedRanges = at(QStringLiteral("Диапазоны = 3164, "), 23, QStringLiteral("(30-50)"));
    expectedRanges = at(expectedRanges, 39, u'(' + temperature1 + u')');
    expectedRanges = at(expectedRanges, 55, QStringLiteral("(40-60)"));
    expectedRanges = at(expectedRanges, 72, QStringLiteral("(15-25)"));
    EXPECT_EQ(reformat(rangesText), expectedRanges);
}

TEST(ListingLines, ZeroValuesAndEmptyMasks)
{
    Measurement reading;
    reading.T_ext = 0x7FF;
    reading.Rh_int = 1023;
    // A mask of 0 gives "( 0-0 )" for every range. T_ext 0x7FF and Rh_int 1023 print as 204.7 and
    // 102.3.
    const QString line = readingLine(minuteOf(QDate(2020, 3, 1), 0, 0), reading, 0);
    EXPECT_EQ(line, QStringLiteral("01.03.2020 00:00  \t\t  0.0 ( 0-0 )\t204.7 ( 0-0 )\t102.3 ( 0-0 )\t  0.0 ( 0-0 )"
                                   "\t     Нет"));
    EXPECT_EQ(rangesLine(0), QStringLiteral("Диапазоны = 0000, \t\t( 0-0 )\t( 0-0 )\t( 0-0 )\t( 0-0 )"));
}

TEST(ListingLines, SettingLinesWithKindCodeAndResetMark)
{
    const DeviceMinute minute = minuteOf(QDate(2019, 1, 15), 12, 0);
    const ServiceWord time = serviceWordAt(kTimeSettingWord, minute, 0, false);
    const ServiceWord range = serviceWordAt(kRangeSettingWord, minute + 1, 0, false);
    EXPECT_EQ(settingLine(time, minute + 5), QStringLiteral("Установка времени 15.01.2019 12:00  , код 20"));
    // The mark is added only when the word's minute equals the second argument. The range word is
    // one minute off, so it has none.
    EXPECT_EQ(settingLine(time, minute),
              QStringLiteral("Установка времени 15.01.2019 12:00  , код 20 (сброс на дату изготовления)"));
    EXPECT_EQ(settingLine(range, minute), QStringLiteral("Установка диапазонов 15.01.2019 12:01  , код 30"));
}

TEST(ListingLines, OtherAndBlockLines)
{
    // otherLine prints the six bytes in upper-case hex after a fixed prefix.
    EXPECT_EQ(otherLine({0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}), QStringLiteral("Служебная запись   FF FF FF FF FF FF"));
    EXPECT_EQ(otherLine({0x4A, 0x0B, 0x00, 0x10, 0xC3, 0x01}), QStringLiteral("Служебная запись   4A 0B 00 10 C3 01"));
    EXPECT_EQ(blockLine(1, 18), QStringLiteral("Начальный сектор блока - 1, длина 18 секторов"));
}
