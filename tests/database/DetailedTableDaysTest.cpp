/*
 * Tests TableDays, which holds the first and last day of a file's readings and keeps the
 * previous-day and next-day buttons within them. It is checked both on a fixed pair of days and on
 * the days that ofFile reads from a database file.
 */
#include "DetailedTableTestFile.h"

#include "database/TableDays.h"

#include <gtest/gtest.h>

using namespace th;

namespace {

class DetailedTableDaysTest : public th::test::DetailedTableTestBase
{
};

} // namespace

TEST(DetailedTableDays, ButtonsStayWithinTheDaysWithData)
{
    const TableDays days{QDate(2024, 3, 10), QDate(2024, 3, 20)};
    struct Case
    {
        QDate day;
        QDate previous;
        QDate next;
    };
    // previousDay moves back only when the day is after first, and nextDay moves on only when the
    // day is before last. For example, 25.03 is after the last day, so next stays 25.03 while
    // previous gives 24.03.
    const Case cases[] = {
        {QDate(2024, 3, 10), QDate(2024, 3, 10), QDate(2024, 3, 11)}, // first day: back stays
        {QDate(2024, 3, 15), QDate(2024, 3, 14), QDate(2024, 3, 16)},
        {QDate(2024, 3, 20), QDate(2024, 3, 19), QDate(2024, 3, 20)}, // last day: on stays
        {QDate(2024, 3, 1), QDate(2024, 3, 1), QDate(2024, 3, 2)},    // picked before the first day
        {QDate(2024, 3, 25), QDate(2024, 3, 24), QDate(2024, 3, 25)}, // picked after the last day
    };
    for (const Case &c : cases) {
        EXPECT_EQ(days.previousDay(c.day), c.previous) << c.day.toString(Qt::ISODate).toStdString();
        EXPECT_EQ(days.nextDay(c.day), c.next) << c.day.toString(Qt::ISODate).toStdString();
    }
}

TEST_F(DetailedTableDaysTest, DaysOfAFileAreItsFirstAndLastReadingDays)
{
    const QDate production(2019, 3, 15);
    const DbFile file = createFile(minuteOf(production));
    // The three readings fall at 20.03 23:58, 23:59 and 21.03 00:00. The file's last slot is the
    // 25.03 reading, so last is 25.03 even though the days between hold no data.
    std::vector<MinuteRecord> records = normalReadings(minuteOf(QDate(2019, 3, 20), 23, 58), 3);
    records.push_back(normalReading(minuteOf(QDate(2019, 3, 25), 12, 0)));
    file.writeSlots(records, records.back().minute);

    const TableDays days = TableDays::ofFile(path);
    EXPECT_EQ(days.first, QDate(2019, 3, 20));
    EXPECT_EQ(days.last, QDate(2019, 3, 25));
}

TEST_F(DetailedTableDaysTest, NewFileHasTheDeviceEpochAsBothDays)
{
    // With no readings, both days come out as 01.01.2015, the day of device minute 0, rather than
    // the production day.
    createFile(minuteOf(kProductionDay));
    const TableDays days = TableDays::ofFile(path);
    EXPECT_EQ(days.first, QDate(2015, 1, 1));
    EXPECT_EQ(days.last, QDate(2015, 1, 1));
}
